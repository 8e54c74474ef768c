// Frame time of the heaviest transport level (the finale, level index 20) while the car drives:
// headless, and in the desktop window when a display is available (e.g. under xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TransportFixture.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/device/Device.h"

namespace {

using velmorin::testing::TransportRun;

constexpr int kHeaviestLevel = 20;

std::unique_ptr<TransportRun> StartDriving() {
    auto run = std::make_unique<TransportRun>(kHeaviestLevel, kHeaviestLevel);
    run->PassIntro();
    return run;
}

void DriveOneFrame(TransportRun& run) {
    const auto& route = run.L().route;
    run.DriveToward(route[std::min<size_t>(2, route.size() - 1)], 45.f);
}

void BM_HeaviestLevelHeadless(benchmark::State& state) {
    auto run = StartDriving();
    for (auto _ : state) {
        DriveOneFrame(*run);
        run->h.Frame();
    }
    state.counters["objects"] = static_cast<double>(run->h.engine().AllObjects().size());
}
BENCHMARK(BM_HeaviestLevelHeadless)->Unit(benchmark::kMicrosecond);

// The argument is the quality level (engine::Device's table); -1 keeps the game's own choice.
// Besides the mean, the counters give the median and the 99th percentile of the frame times.
void BM_HeaviestLevelWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the windowed figure");
        return;
    }
    auto run = StartDriving();
    desktop::DesktopGame game(run->h.engine());
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    if (!game.Start(cfg, &error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    if (state.range(0) >= 0) engine::Device::SetQualityLevel(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 30; ++i) {  // warm up: first uploads, shader builds
        DriveOneFrame(*run);
        game.RunFrame(1.0 / 60);
    }
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        DriveOneFrame(*run);
        game.RunFrame(1.0 / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
    state.counters["quality"] = engine::Device::GetQualityLevel();
}
BENCHMARK(BM_HeaviestLevelWindowed)->Unit(benchmark::kMillisecond)->Iterations(600)->Arg(-1)->DenseRange(0, 5);

}  // namespace

BENCHMARK_MAIN();
