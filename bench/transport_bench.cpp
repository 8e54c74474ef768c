// Frame time of the transport levels while the car drives, headless (every level, with the
// real-time factor), and of the game's scenes in the desktop window when a display is available
// (e.g. under xvfb-run): median and 99th-percentile frame and heap allocations per frame. The
// interface screens have their own benchmark (menu_bench).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TransportFixture.h"
#include "WindowBench.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/device/Device.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using velmorin::testing::TransportRun;

constexpr int kHeaviestLevel = 20;
constexpr double kFrame = 1.0 / 60;

// Every heap allocation of the process is counted (the figure per frame is the point).
const bool kCounting = (counting::enabled = true);

std::unique_ptr<TransportRun> StartDriving(int level) {
    auto run = std::make_unique<TransportRun>(level, level);
    run->PassIntro();
    return run;
}

// The car circles at full lock near its start: the level's whole scene, physics and HUD run, and
// the driver's own work (finding the car by path) stays out of the figure.
struct Circling {
    vehicle::VehicleController* ctl = nullptr;
    explicit Circling(TransportRun& run) {
        if (engine::GameObject* car = run.Driven()) ctl = car->GetComponent<vehicle::VehicleController>();
    }
    void Input() const {
        if (!ctl) return;
        ctl->throttleInput = ctl->forwardSpeed() < 15.f ? 1.f : 0.f;
        ctl->brakeInput = 0;
        ctl->steerInput = 1.f;
    }
};

// Every level headless; x_real_time is game seconds per wall second (1000 is the budget).
void BM_TransportLevelHeadless(benchmark::State& state) {
    auto run = StartDriving(static_cast<int>(state.range(0)));
    Circling driver(*run);
    for (int i = 0; i < 120; ++i) {
        driver.Input();
        run->h.Frame();
    }
    const long long allocs0 = counting::allocations.load();
    for (auto _ : state) {
        driver.Input();
        run->h.Frame();
    }
    state.counters["x_real_time"] = benchmark::Counter(kFrame * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(counting::allocations.load() - allocs0) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(run->h.engine().AllObjects().size());
}
BENCHMARK(BM_TransportLevelHeadless)->DenseRange(0, 20)->Unit(benchmark::kMicrosecond);

// The heaviest level with the scripted driver steering along its route (driver work included).
void BM_HeaviestLevelHeadless(benchmark::State& state) {
    auto run = StartDriving(kHeaviestLevel);
    const auto& route = run->L().route;
    for (auto _ : state) {
        run->DriveToward(route[std::min<size_t>(2, route.size() - 1)], 45.f);
        run->h.Frame();
    }
    state.counters["objects"] = static_cast<double>(run->h.engine().AllObjects().size());
}
BENCHMARK(BM_HeaviestLevelHeadless)->Unit(benchmark::kMicrosecond);

// Frames in the window after a settling second. `quality` is a level of engine::Device's table;
// -1 keeps the game's own choice.
template <class Before>
void WindowFrames(benchmark::State& state, engine::Engine& engine, int quality, Before before) {
    desktop::DesktopGame game(engine);
    if (!windowbench::Start(state, game)) return;
    if (quality >= 0) engine::Device::SetQualityLevel(quality, true);
    for (int i = 0; i < 60; ++i) {  // warm up: first uploads, shader builds
        before();
        game.RunFrame(kFrame);
    }
    windowbench::Measure(state, game, [&] {
        before();
        return game.RunFrame(kFrame);
    });
    state.counters["quality"] = engine::Device::GetQualityLevel();
}

// The argument is the quality level (-1: the game's own choice).
void BM_HeaviestLevelWindowed(benchmark::State& state) {
    auto run = StartDriving(kHeaviestLevel);
    Circling driver(*run);
    WindowFrames(state, run->h.engine(), static_cast<int>(state.range(0)), [&] { driver.Input(); });
}
BENCHMARK(BM_HeaviestLevelWindowed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime()
    ->Arg(-1)
    ->DenseRange(0, 5);

}  // namespace

BENCHMARK_MAIN();
