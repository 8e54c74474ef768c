// Frame time of every interface screen in the desktop window (run under xvfb-run or on a display):
// each row of the table is a scene with the panel a player opens on it, left to settle, then drawn
// for 300 frames. Median, 99th-percentile and slowest frame, heap allocations per frame, the
// interface's own time and draw calls per frame, and processor time per frame (main thread alone
// and the whole process, whose software rasterizer runs on every core).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenuScreens.h"
#include "TransportFixture.h"
#include "WindowBench.h"
#include "harness/CountingAllocator.h"
#include "harness/UiDriver.h"
#include "platform/desktop/DesktopGame.h"
#include "scenes/GameScenes.h"
#include "scenes/ParkingJamScene.h"
#include "scenes/ParkingTaxiScene.h"
#include "scenes/RunnerScene.h"

namespace {

using velmorin::testing::Show;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

// Every heap allocation of the process is counted (the figure per frame is the point).
const bool kCounting = (counting::enabled = true);

using windowbench::ProcessCpuMs;
using windowbench::ThreadCpuMs;
constexpr auto StartWindow = windowbench::Start;

void WindowFrames(benchmark::State& state, engine::Engine& engine, std::string label) {
    desktop::DesktopGame game(engine);
    if (!StartWindow(state, game)) return;
    for (int i = 0; i < 60; ++i) game.RunFrame(kFrame);  // first uploads, shader builds, glyphs
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    const long long allocs0 = counting::allocations.load();
    const double cpu0 = ProcessCpuMs(), thread0 = ThreadCpuMs();
    double uiMs = 0, drawCalls = 0, sceneDraws = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.RunFrame(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        uiMs += game.stats().uiSeconds * 1e3;
        drawCalls += game.stats().uiDrawCalls;
        sceneDraws += game.stats().drawCalls;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(counting::allocations.load() - allocs0) / n;
    state.counters["main_cpu_ms"] = (ThreadCpuMs() - thread0) / n;
    state.counters["cpu_ms_per_frame"] = (ProcessCpuMs() - cpu0) / n;
    state.counters["ui_ms"] = uiMs / n;
    state.counters["ui_draws"] = drawCalls / n;
    state.counters["scene_draws"] = sceneDraws / n;
    // VELMORIN_SHOTS=DIR keeps one more frame of each screen as a picture, to compare renderers.
    if (const char* dir = std::getenv("VELMORIN_SHOTS")) {
        game.SetCaptureFrames(true);
        game.RunFrame(kFrame);
        std::replace_if(label.begin(), label.end(), [](char ch) { return ch == '/' || ch == ':' || ch == ',' || ch == ' '; }, '_');
        std::string error;
        if (!game.SaveScreenshot(std::string(dir) + "/" + label + ".png", &error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

void BM_Screen(benchmark::State& state) {
    const velmorin::testing::MenuScreen& s = velmorin::testing::MenuScreens()[static_cast<size_t>(state.range(0))];
    state.SetLabel(s.label);
    harness::Harness h;
    if (!velmorin::testing::OpenMenuScreen(h, s)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    WindowFrames(state, h.engine(), s.label);
}
BENCHMARK(BM_Screen)
    ->DenseRange(0, static_cast<int>(velmorin::testing::MenuScreens().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

// The game's HUDs and the panels over them, in the first level of each mode.
struct Playing {
    const char* label;
    std::function<std::unique_ptr<harness::Harness>()> start;
    const char* panel = nullptr;  // shown over the HUD; "pause" presses Escape
};

std::unique_ptr<harness::Harness> LoadMode(const std::string& scene) {
    auto h = std::make_unique<harness::Harness>();
    velmorin::RegisterScenes(h->engine());
    h->engine().scenes().LoadScene(scene);
    h->Frames(180);
    return h;
}

const std::vector<Playing>& PlayingScreens() {
    static const std::vector<Playing> screens = {
        {"parking HUD", [] { return LoadMode(velmorin::kParkingTaxiSceneName); }},
        {"parking, paused", [] { return LoadMode(velmorin::kParkingTaxiSceneName); }, "pause"},
        {"parking, complete", [] { return LoadMode(velmorin::kParkingTaxiSceneName); }, "CompletePanel"},
        {"parking, failed", [] { return LoadMode(velmorin::kParkingTaxiSceneName); }, "FailPanel"},
        {"jam HUD", [] { return LoadMode(velmorin::kJamSceneName); }},
        {"jam, paused", [] { return LoadMode(velmorin::kJamSceneName); }, "pause"},
        {"runner HUD", [] { return LoadMode(std::string(velmorin::kRunnerSceneName)); }},
    };
    return screens;
}

void BM_Playing(benchmark::State& state) {
    const Playing& p = PlayingScreens()[static_cast<size_t>(state.range(0))];
    state.SetLabel(p.label);
    auto h = p.start();
    if (p.panel) {
        const bool shown = std::string(p.panel) == "pause" ? (harness::PressKey(*h, engine::Key::Escape), true)
                                                            : Show(*h, p.panel);
        if (!shown) {
            state.SkipWithError("the panel did not open");
            return;
        }
        h->Frames(90);
    }
    WindowFrames(state, h->engine(), p.label);
}
BENCHMARK(BM_Playing)
    ->DenseRange(0, static_cast<int>(PlayingScreens().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

// A transport level while the car stands at its start: the driving HUD, and the panels over it.
void BM_TransportPanels(benchmark::State& state) {
    static const char* const kPanels[] = {"", "pause", "CompletePanel", "FailPanel"};
    const char* panel = kPanels[state.range(0)];
    const std::string label = *panel ? std::string("transport, ") + panel : std::string("transport HUD");
    state.SetLabel(label);
    velmorin::testing::TransportRun run(0, 0);
    run.PassIntro();
    if (*panel) {
        if (std::string(panel) == "pause")
            harness::PressKey(run.h, engine::Key::Escape);
        else if (!Show(run.h, panel)) {
            state.SkipWithError("the panel did not open");
            return;
        }
        run.h.Frames(90);
    }
    WindowFrames(state, run.h.engine(), label);
}
BENCHMARK(BM_TransportPanels)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
