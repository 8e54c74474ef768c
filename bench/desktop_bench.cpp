// The desktop window's budgets: frame time of a 3D scene of about 2,000 objects at 1280x720 with
// software rendering (median and 99th percentile over the run), with and without the interface on
// top, the game's menu screens, and cold start to the first frame on screen. Needs an X display; without DISPLAY it starts
// its own Xvfb. Run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's llvmpipe (the bench sets it too).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../app/EngineCheck.cpp"  // the engine-check scene the velmorin command opens with
#include "../tests/platform/desktop/XDisplay.cpp"
#include "harness/Harness.h"
#include "platform/desktop/DemoScenes.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/audio/SoundSynth.h"
#include "platform/desktop/Window.h"
#include "platform/engine/audio/Audio.h"
#include "scenes/GameScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

bool NeedDisplay(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return true;
    auto& x = desktoptest::XDisplay::Shared();
    if (!x.ok()) {
        state.SkipWithError(("no X display: " + x.problem()).c_str());
        return false;
    }
    return true;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

/// A 1280x720 window on the harness's engine, without v-sync or sound; null (the bench skipped) when
/// it cannot open.
std::unique_ptr<desktop::DesktopGame> StartWindow(harness::Harness& h, benchmark::State& state) {
    auto game = std::make_unique<desktop::DesktopGame>(h.engine());
    desktop::DesktopConfig cfg;
    cfg.vsync = false;
    cfg.audio = false;
    std::string error;
    if (!game->Start(cfg, &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return game;
}

// One frame of the yard: events, engine step with physics and the 3D pass, interface, swap.
void BM_YardFrame(benchmark::State& state) {
    if (!NeedDisplay(state)) return;
    const bool withInterface = state.range(1) != 0;
    harness::Harness h;
    desktop::demo::Yard yard;
    if (state.range(0) >= 0) yard = desktop::demo::BuildYard(h.engine(), static_cast<int>(state.range(0)));
    desktop::demo::InterfaceScreen screen;
    if (withInterface) desktop::demo::BuildInterfaceScreen(h.engine(), screen, true);
    auto game = StartWindow(h, state);
    if (!game) return;
    for (int i = 0; i < 30; ++i) game->RunFrame(1.0 / 60.0);  // warm caches, smoke and glyphs
    glFinish();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    double step = 0, ui = 0, swap = 0;
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game->RunFrame(1.0 / 60.0);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        step += game->stats().stepSeconds;
        ui += game->stats().uiSeconds;
        swap += game->stats().swapSeconds;
    }
    // Where the time goes: the engine step (with the 3D pass), the interface, the swap.
    const double n = static_cast<double>(ms.size());
    state.counters["step_ms"] = step * 1000 / n;
    state.counters["ui_ms"] = ui * 1000 / n;
    state.counters["swap_ms"] = swap * 1000 / n;
    // Work of every thread (the rasterizer's included) per frame: steadier than wall time on a busy machine.
    state.counters["cpu_all_threads_ms"] = (ProcessCpuSeconds() - cpu0) * 1000 / n;
    state.counters["objects"] = yard.renderers;
    state.counters["draw_calls"] = game->stats().drawCalls + game->stats().uiDrawCalls;
    state.counters["drawn"] = game->stats().itemsDrawn;
    state.counters["triangles"] = game->stats().triangles;
    state.counters["width"] = game->window().drawableWidth();
    Percentiles(state, ms);
    game.reset();
}
// Arguments: extra props (1990 makes about 2,000 mesh renderers in all; 0 the bare yard; -1 no scene
// at all, which leaves the clear and the buffer swap), and whether the interface is drawn on top.
BENCHMARK(BM_YardFrame)->Args({1990, 0})->Args({1990, 1})->Args({0, 0})->Args({-1, 0})->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of a front-end screen of the game at 1280x720: 0 the main menu with the daily reward
// panel over it (the most widgets), 1 the mode cards, 2 the outfit screen.
void BM_MenuFrame(benchmark::State& state) {
    if (!NeedDisplay(state)) return;
    harness::Harness h;
    velmorin::RegisterScenes(h.engine());
    const char* scenes[] = {"MainMenuVelmorin", "SelectionVelmorin", "Player_selection"};
    auto game = StartWindow(h, state);
    if (!game) return;
    h.engine().scenes().LoadScene(scenes[state.range(0)]);
    for (int i = 0; i < 90; ++i) game->RunFrame(1.0 / 60.0);  // panels in, glyphs in the atlas
    glFinish();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    double ui = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game->RunFrame(1.0 / 60.0);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ui += game->stats().uiSeconds;
    }
    state.counters["ui_ms"] = ui * 1000 / static_cast<double>(ms.size());
    state.counters["ui_draw_calls"] = game->stats().uiDrawCalls;
    state.counters["glyphs"] = game->stats().glyphs;
    Percentiles(state, ms);
    game.reset();
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();


// From nothing to the first frame on screen, as `velmorin` starts: engine and save store, the
// generated sounds, window and GL set-up, the engine-check scene and its first frame.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    if (!NeedDisplay(state)) return;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            harness::Harness h;
            engine::RegisterGeneratedClips(h.engine().GetSystem<engine::Audio>());
            velmorin::app::RegisterEngineCheck(h.engine());
            h.engine().scenes().LoadScene(0);
            desktop::DesktopGame game(h.engine());
            desktop::DesktopConfig cfg;
            cfg.vsync = false;
            cfg.audio = false;
            std::string error;
            if (!game.Start(cfg, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            game.RunFrame(1.0 / 60.0);  // the scene is built at the end of this frame
            game.RunFrame(1.0 / 60.0);  // and drawn in this one
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    Percentiles(state, ms);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sounds alone, synthesized at start-up.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (engine::GeneratedSound s : engine::kGeneratedSounds) benchmark::DoNotOptimize(engine::Synthesize(s));
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
