// Frame time of the parking and taxi levels while the scripted driver plays them, headless (every
// level) and in the desktop window for the heaviest level when a display is available (e.g. under
// xvfb-run): median and 99th-percentile frame time, allocations and processor time per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ParkingTaxiFixture.h"
#include "WindowBench.h"
#include "platform/desktop/DesktopGame.h"

namespace {

using velmorin::testing::ParkingRun;
using Clock = std::chrono::steady_clock;

// Level 24: the longest route, four opponents, the most props.
constexpr int kHeaviestLevel = 24;

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// One frame of the level played by the driver; a finished level starts again.
void BM_ParkingLevelHeadless(benchmark::State& state) {
    auto run = std::make_unique<ParkingRun>(static_cast<int>(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        run->DriveFrame();
        run->h.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (run->Shown("ParkingHud/CompletePanel") || run->Shown("ParkingHud/FailPanel")) {
            state.PauseTiming();
            run.reset();
            run = std::make_unique<ParkingRun>(static_cast<int>(state.range(0)));
            state.ResumeTiming();
        }
    }
    Percentiles(state, ms);
    state.counters["objects"] = static_cast<double>(run->h.engine().AllObjects().size());
}
BENCHMARK(BM_ParkingLevelHeadless)->DenseRange(0, 24)->Unit(benchmark::kMicrosecond);

// The heaviest level drawn in the window while the driver plays it: update and render per frame.
void BM_ParkingHeaviestLevelWindowed(benchmark::State& state) {
    ParkingRun run(kHeaviestLevel);
    desktop::DesktopGame game(run.h.engine());
    if (!windowbench::Start(state, game)) return;
    for (int i = 0; i < 60; ++i) {  // warm up: first uploads, shader builds
        run.DriveFrame();
        game.RunFrame(1.0 / 60);
    }
    windowbench::Measure(state, game, [&] {
        run.DriveFrame();
        return game.RunFrame(1.0 / 60);
    });
}
BENCHMARK(BM_ParkingHeaviestLevelWindowed)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
