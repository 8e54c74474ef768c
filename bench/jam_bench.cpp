// Headless play of the biggest parking-jam lot (the table's last level) from the first swipe to the
// win screen, with the solver's swipes; "x_realtime" is game time played per second of wall time.
#include <benchmark/benchmark.h>

#include <chrono>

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

}  // namespace

BENCHMARK_MAIN();
