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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The whole process, as a player starts the game: from launching `velmorin` (beside this bench) to
// its log naming the first frame on screen, seen from outside, so the dynamic loading and static
// set-up before main count too. logged_ms: the same frame as the game itself times it (from its
// static set-up). A fresh process and data folder each run, sound on as in play.
void BM_ColdStartProcess(benchmark::State& state) {
    if (!NeedDisplay(state)) return;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "velmorin";
    if (ec || !std::filesystem::exists(exe)) {
        state.SkipWithError("no velmorin beside the bench");
        return;
    }
    std::vector<double> ms, logged;
    int run = 0;
    for (auto _ : state) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("velmorin-coldstart-" + std::to_string(getpid()) + "-" + std::to_string(run++));
        std::filesystem::create_directories(dir);
        const std::string exeText = exe.string(), dirText = dir.string();
        std::vector<char*> argv = {const_cast<char*>(exeText.c_str()), const_cast<char*>("--frames"),
                                   const_cast<char*>("2"), const_cast<char*>("--data-dir"),
                                   const_cast<char*>(dirText.c_str()), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const auto t0 = Clock::now();
        const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            state.SkipWithError("cannot start velmorin");
            return;
        }
        // The log is written line by line: look for the line as soon as it is there.
        const std::string marker = "frame 1 on screen ";
        double seen = -1, own = -1;
        int status = 0;
        bool exited = false;
        while (seen < 0 && !exited) {
            std::ifstream log(dir / "velmorin.log");
            const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            if (const auto at = text.find(marker); at != std::string::npos && text.find('\n', at) != std::string::npos) {
                seen = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                own = std::atof(text.c_str() + at + marker.size());
                break;
            }
            exited = waitpid(child, &status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!exited) waitpid(child, &status, 0);
        std::filesystem::remove_all(dir, ec);
        if (seen < 0) {
            state.SkipWithError("velmorin ended without a frame on screen");
            return;
        }
        ms.push_back(seen);
        logged.push_back(own);
    }
    std::sort(logged.begin(), logged.end());
    state.counters["logged_ms"] = logged[logged.size() / 2];
    Percentiles(state, ms);
}
BENCHMARK(BM_ColdStartProcess)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sounds alone, synthesized at start-up.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (engine::GeneratedSound s : engine::kGeneratedSounds) benchmark::DoNotOptimize(engine::Synthesize(s));
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
