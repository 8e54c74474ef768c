// The zigzag runner played by its bot through real input, headless: the cost of one frame at
// steady state after 10 simulated minutes, and the live object count and resident memory over a
// simulated hour. Speed-ups are switched off for these runs (levelUpSpeedIncrease 0), so the car
// keeps the speed of its last model swap and a run can last an hour; everything else is the scene
// as shipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "platform/desktop/DesktopGame.h"

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "runner/KRTGameController.h"
#include "runner/KRTPlayer.h"
#include "runner/RunnerFixture.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

/// A started run with speed-ups off.
void Begin(runnertest::RunnerWorld& w) {
    w.LoadAndStart();
    w.Controller().levelUpSpeedIncrease = 0;
}

/// One bot frame; true while the car lives. `timed` gets the seconds the frame took; with a
/// `window` the frame is also drawn.
bool Step(runnertest::RunnerWorld& w, double& timed, desktop::DesktopGame* window = nullptr) {
    using Clock = std::chrono::steady_clock;
    if (!w.Player()) return false;
    engine::Input& in = engine::Input::Get();
    const bool turn = w.WantsTurn();
    if (turn) {
        in.QueueMouseMove({640, 300});
        in.QueueMouseButton(engine::MouseButton::Left, true);
    }
    const auto t0 = Clock::now();
    if (window)
        window->RunFrame(1.0 / 60.0);
    else
        w.h.Frame();
    timed = std::chrono::duration<double>(Clock::now() - t0).count();
    if (turn) in.QueueMouseButton(engine::MouseButton::Left, false);
    return true;
}

/// A started run played for ten simulated minutes; false (and the benchmark skipped) if the bot
/// lost the car on the way.
bool TenMinutesIn(runnertest::RunnerWorld& w, benchmark::State& state) {
    Begin(w);
    double t = 0;
    for (int i = 0; i < 10 * kFramesPerMinute; ++i)
        if (!Step(w, t)) {
            state.SkipWithError("the bot lost the car during the first ten minutes");
            return false;
        }
    return true;
}

void BM_RunnerFrameAfterTenMinutes(benchmark::State& state) {
    runnertest::RunnerWorld w;
    double t = 0;
    if (!TenMinutesIn(w, state)) return;
    for (auto _ : state) {
        if (!Step(w, t)) {
            state.SkipWithError("the bot lost the car");
            return;
        }
        state.SetIterationTime(t);
    }
    state.counters["objects"] = static_cast<double>(w.h.engine().AllObjects().size());
    state.counters["score"] = w.Controller().score;
}
BENCHMARK(BM_RunnerFrameAfterTenMinutes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The same steady state drawn in the desktop window at 1280x720 (software rendering here).
void BM_RunnerWindowedAfterTenMinutes(benchmark::State& state) {
    runnertest::RunnerWorld w;
    double t = 0;
    if (!TenMinutesIn(w, state)) return;
    desktop::DesktopGame game(w.h.engine());
    if (!windowbench::Start(state, game)) return;
    for (int i = 0; i < 60; ++i)  // warm up: first uploads, shader builds
        if (!Step(w, t, &game)) break;
    bool lost = false;
    windowbench::Measure(state, game, [&] {
        if (Step(w, t, &game)) return true;
        lost = true;
        return false;
    });
    if (lost) state.SkipWithError("the bot lost the car");
}
BENCHMARK(BM_RunnerWindowedAfterTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

void BM_RunnerOneHour(benchmark::State& state) {
    for (auto _ : state) {
        runnertest::RunnerWorld w;
        Begin(w);
        double t = 0, total = 0;
        long frames = 0;
        for (int minute = 1; minute <= 60; ++minute) {
            for (int i = 0; i < kFramesPerMinute; ++i) {
                if (!Step(w, t)) {
                    state.SkipWithError(("the bot lost the car in minute " + std::to_string(minute)).c_str());
                    return;
                }
                total += t;
                ++frames;
            }
            if (minute % 10 == 0 || minute == 1) {
                const std::string at = "min" + std::to_string(minute);
                state.counters["objects_" + at] = static_cast<double>(w.h.engine().AllObjects().size());
                state.counters["rss_kb_" + at] = static_cast<double>(ResidentKb());
            }
        }
        state.counters["frame_us_mean"] = total / static_cast<double>(frames) * 1e6;
        state.counters["score"] = w.Controller().score;
    }
}
BENCHMARK(BM_RunnerOneHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
