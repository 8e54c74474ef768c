// Frame time of the offroad levels: every level headless while the 4x4 drives its course (the
// real-time factor), the scene's build, and the heaviest level (the largest heightfield with the
// most props) and a few others in the desktop window when a display is available (e.g. under
// xvfb-run): median and 99th-percentile frame, heap allocations, processor time of the whole
// process and of the main thread per frame, and how often the ground's chunks changed mesh.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "harness/CountingAllocator.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/OffroadFixture.h"
#include "scenes/OffroadScene.h"
#include "scenes/OffroadTerrain.h"

namespace {

using velmorin::testing::OffroadRun;
using Clock = std::chrono::steady_clock;

/// Long Trail Pro: a 616 m square of ground, three crossings, gates, rocks and boulders.
constexpr int kHeaviestLevel = 18;
constexpr double kFrame = 1.0 / 60;

const bool kCounting = (counting::enabled = true);

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

// Processor time of the whole process (the software rasterizer's workers too) and of this thread
// alone (the game, the draw calls and the driver's vertex work).
using windowbench::ProcessCpuMs;
using windowbench::ThreadCpuMs;

// The car circles at full lock near its start: the level's whole ground, physics and HUD run, and
// nothing of the driver's own work is counted.
void Circle(vehicle::VehicleController* ctl) {
    if (ctl) {
        ctl->throttleInput = ctl->forwardSpeed() < 20.f ? 1.f : 0.f;
        ctl->brakeInput = 0;
        ctl->steerInput = 1.f;
    }
}

// Every level headless with the scripted driver on its course (its own work and allocations, path
// look-ups each frame, included); x_real_time is game seconds per wall second.
void BM_OffroadLevelHeadless(benchmark::State& state) {
    OffroadRun run(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) run.DriveFrame();
    const long long allocs0 = counting::allocations.load();
    for (auto _ : state) {
        if (run.Shown("OffroadHud/CompletePanel")) {
            state.SkipWithError("the level ended before the measurement did");
            break;
        }
        run.DriveFrame();
    }
    state.counters["x_real_time"] =
        benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(counting::allocations.load() - allocs0) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(run.h.engine().AllObjects().size());
}
BENCHMARK(BM_OffroadLevelHeadless)->DenseRange(0, 19)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// Loading the scene on the heaviest level: the table, the ground's heights, mesh and collider.
void BM_HeaviestLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        OffroadRun run(kHeaviestLevel);
        benchmark::DoNotOptimize(run.Car());
    }
}
BENCHMARK(BM_HeaviestLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr auto OpenWindow = windowbench::Start;

// 300 frames of each level measured in the window (the argument): the heaviest first, then others
// of each size of ground.
void WindowLevels(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
    for (int level : {kHeaviestLevel, 8, 14, 7, 0}) b->Arg(level);
}

// Runs frames in the window until the level is being played (the chase camera and the driving
// controls shown: the start's fade and the level's opening are over), at most ten seconds.
bool WaitForPlay(benchmark::State& state, OffroadRun& run, desktop::DesktopGame& game) {
    for (int i = 0; i < 600 && !(run.Shown("CarCamera") && run.Shown("CarController")); ++i) game.RunFrame(kFrame);
    if (run.Shown("CarCamera") && run.Shown("CarController")) return true;
    state.SkipWithError("the level never showed the chase camera and the controls");
    return false;
}

// The level was built before the window opened: its ground's meshes go up now, as they do while a
// level starts in the game.
velmorin::offroadterrain::GroundDetail* WarmGround(OffroadRun& run) {
    auto* ground = run.h.FindPath("Levels")->GetComponentInChildren<velmorin::offroadterrain::GroundDetail>();
    if (ground) ground->Warm();
    return ground;
}

// The measured frames, each run by `frame`: times, heap allocations, processor time, triangles
// and draw calls of the 3D passes, and how often the ground's chunks changed mesh.
template <class Frame>
void MeasureFrames(benchmark::State& state, desktop::DesktopGame& game,
                   velmorin::offroadterrain::GroundDetail* ground, Frame frame) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    const long long allocs0 = counting::allocations.load();
    const double cpu0 = ProcessCpuMs(), main0 = ThreadCpuMs();
    const long long changes0 = ground ? ground->changes : 0;
    double triangles = 0, drawCalls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        triangles += game.stats().triangles;
        drawCalls += game.stats().drawCalls;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["triangles_per_frame"] = triangles / frames;
    state.counters["draw_calls_per_frame"] = drawCalls / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(counting::allocations.load() - allocs0) / frames;
    if (ground) state.counters["ground_mesh_changes"] = static_cast<double>(ground->changes - changes0);
    state.counters["cpu_ms_per_frame"] = (ProcessCpuMs() - cpu0) / frames;
    state.counters["main_cpu_ms_per_frame"] = (ThreadCpuMs() - main0) / frames;
    Percentiles(state, ms);
}

// The car circling near its start. A whole circle first, so every chunk the camera sweeps past has
// been drawn once (its first sight uploads it) and the frames measured are the steady state.
void BM_HeaviestLevelWindowed(benchmark::State& state) {
    OffroadRun run(static_cast<int>(state.range(0)));
    desktop::DesktopGame game(run.h.engine());
    if (!OpenWindow(state, game)) return;
    if (!WaitForPlay(state, run, game)) return;
    vehicle::VehicleController* ctl = run.Controller();
    auto* ground = WarmGround(run);
    for (int i = 0; i < 400; ++i) {
        Circle(ctl);
        game.RunFrame(kFrame);
    }
    MeasureFrames(state, game, ground, [&] {
        Circle(ctl);
        game.RunFrame(kFrame);
    });
}
// The chase camera on a fixed tour instead of behind the car: a circle of 120 m round the level's
// middle, 4 m over the ground, looking along it and a little down, once round in the frames
// measured (and once before them). The same views whatever the car does, so two builds compare
// frame for frame.
void BM_GroundTourWindowed(benchmark::State& state) {
    OffroadRun run(static_cast<int>(state.range(0)));
    desktop::DesktopGame game(run.h.engine());
    if (!OpenWindow(state, game) || !WaitForPlay(state, run, game)) return;
    engine::GameObject* eye = run.h.FindPath("CarCamera");
    if (!eye) {
        state.SkipWithError("no car camera");
        return;
    }
    if (auto* chase = eye->GetComponent<vehicle::ChaseCamera>()) chase->SetEnabled(false);
    const velmorin::OffroadGround& g = run.L().ground;
    const int frames = static_cast<int>(state.max_iterations);
    int step = 0;
    auto place = [&] {
        const float a = 6.2831853f * float(step++ % frames) / float(frames);
        const float x = g.centerX + 120.f * std::cos(a), z = g.centerZ + 120.f * std::sin(a);
        const float y = velmorin::offroadterrain::Surface(run.L(), x, z) + 4.f;
        eye->transform().SetPosition({x, y, z});
        eye->transform().LookAt({x - 40.f * std::sin(a), y - 6.f, z + 40.f * std::cos(a)});
    };
    auto* ground = WarmGround(run);
    for (int i = 0; i < frames; ++i) {
        place();
        game.RunFrame(kFrame);
    }
    MeasureFrames(state, game, ground, [&] {
        place();
        game.RunFrame(kFrame);
    });
    // With SHOT=PREFIX, six pictures round the tour afterwards: PREFIX<level>_<k>.png.
    if (const char* shot = std::getenv("SHOT")) {
        for (int k = 0; k < 6; ++k) {
            step = frames * k / 6;
            place();
            game.SetCaptureFrames(true);
            game.RunFrame(kFrame);
            game.RunFrame(kFrame);
            std::string err;
            game.SaveScreenshot(std::string(shot) + std::to_string(state.range(0)) + "_" + std::to_string(k) + ".png", &err);
        }
    }
}
BENCHMARK(BM_GroundTourWindowed)->Apply(WindowLevels);

BENCHMARK(BM_HeaviestLevelWindowed)->Apply(WindowLevels);

// The scripted driver playing the heaviest level from its start for fifteen seconds: new ground
// comes into view all the time (first sights included). The driver's own work and allocations
// (its look-ups along the driving line) are in the figures.
void BM_HeaviestLevelPlayedWindowed(benchmark::State& state) {
    OffroadRun run(kHeaviestLevel);
    desktop::DesktopGame game(run.h.engine());
    if (!OpenWindow(state, game) || !WaitForPlay(state, run, game)) return;
    run.runFrame = [&] { game.RunFrame(kFrame); };
    auto* ground = WarmGround(run);
    for (int i = 0; i < 10; ++i) run.DriveFrame();
    MeasureFrames(state, game, ground, [&] { run.DriveFrame(); });
    if (run.Shown("OffroadHud/FailPanel") || run.Shown("OffroadHud/CompletePanel"))
        state.SkipWithError("the level ended before the measurement did");
}
BENCHMARK(BM_HeaviestLevelPlayedWindowed)->Unit(benchmark::kMillisecond)->Iterations(900)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
