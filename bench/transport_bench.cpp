// Frame time of the heaviest transport level (the finale, level index 20) while the car drives:
// headless, and in the desktop window when a display is available (e.g. under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TransportFixture.h"
#include "platform/desktop/DesktopGame.h"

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
    for (auto _ : state) {
        DriveOneFrame(*run);
        game.RunFrame(1.0 / 60);
    }
}
BENCHMARK(BM_HeaviestLevelWindowed)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
