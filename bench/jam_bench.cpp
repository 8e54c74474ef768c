// Headless play of the biggest parking-jam lot (the table's last level) from the first swipe to the
// win screen, with the solver's swipes; "x_realtime" is game time played per second of wall time.
// The same lot drawn in the desktop window (under xvfb-run) while the solver's swipes play it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "WindowBench.h"
#include "platform/engine/input/Input.h"

#include "jam/JamFixture.h"
#include "jam/JamSolver.h"

namespace {

using velmorin::jam::testing::JamRun;

void BM_JamLastLevelToTheWin(benchmark::State& state) {
    const velmorin::jam::JamTable table = velmorin::jam::LoadJamTable();
    const int last = table.totalLevels - 1;
    const auto solution = velmorin::jam::testing::Solve(table.levels[static_cast<size_t>(last)]);
    double played = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<JamRun>(last, last);
        run->Play();
        const double t0 = run->h.engine().time().timeAsDouble();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const auto& m : solution->moves) {
            run->Swipe(m.car, m.direction);
            run->h.RunUntil([&] { return !run->CarAt(m.car)->play; }, 4.0);
        }
        run->h.RunUntil([&] { return run->Shown("Canvas/levelWinScreen"); }, 60.0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played += run->h.engine().time().timeAsDouble() - t0;
        state.PauseTiming();
        if (!run->Shown("Canvas/levelWinScreen")) state.SkipWithError("the level was not won");
        run.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = wall > 0 ? played / wall : 0;
    state.counters["game_s"] = played / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JamLastLevelToTheWin)->Unit(benchmark::kMillisecond)->Iterations(5);

// The last lot in the window: each of the solver's moves is a press on the car, a swipe over six
// frames and a release, then frames until the car has left or stopped; after the win the panel
// stays up and is drawn as it is.
void BM_JamLastLevelWindowed(benchmark::State& state) {
    const velmorin::jam::JamTable table = velmorin::jam::LoadJamTable();
    const int last = table.totalLevels - 1;
    const auto solution = velmorin::jam::testing::Solve(table.levels[static_cast<size_t>(last)]);
    if (!solution) {
        state.SkipWithError("the last level has no solution");
        return;
    }
    JamRun run(last, last);
    run.Play();
    desktop::DesktopGame game(run.h.engine());
    if (!windowbench::Start(state, game)) return;
    for (int i = 0; i < 60; ++i) game.RunFrame(1.0 / 60);  // warm up: first uploads, shader builds
    size_t move = 0;
    int phase = 0;
    constexpr int kSwipeFrames = 6;
    engine::Vec2 from{0.f}, to{0.f};
    auto swipe = [&] {
        engine::Input& in = engine::Input::Get();
        if (move >= solution->moves.size()) return;
        const auto& m = solution->moves[move];
        if (phase == 0) {
            engine::GameObject* car = run.CarObject(m.car);
            if (!car) {
                ++move;
                return;
            }
            from = run.ScreenOf(*car);
            const bool horizontal = run.CarAt(m.car)->horizontal;
            to = from + (horizontal ? engine::Vec2(float(m.direction), 0) : engine::Vec2(0, float(m.direction))) * 160.f;
            in.QueueMouseMove(from);
            in.QueueMouseButton(engine::MouseButton::Left, true);
        } else if (phase <= kSwipeFrames) {
            in.QueueMouseMove(from + (to - from) * (float(phase) / kSwipeFrames));
        } else if (phase == kSwipeFrames + 1) {
            in.QueueMouseButton(engine::MouseButton::Left, false);
        } else if (!run.CarAt(m.car)->play || phase > kSwipeFrames + 240) {
            ++move;
            phase = 0;
            return;
        }
        ++phase;
    };
    windowbench::Measure(state, game, [&] {
        swipe();
        return game.RunFrame(1.0 / 60);
    });
    state.counters["moves_played"] = static_cast<double>(move);
}
BENCHMARK(BM_JamLastLevelWindowed)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
