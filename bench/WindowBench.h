#pragma once
// Frames of a scene drawn in the desktop window (under xvfb-run here, software GL), shared by the
// benchmarks of every mode: the frame time's median, 99th percentile and worst, heap allocations per
// frame, processor time per frame of the main thread and of the whole process (the software
// rasterizer's workers), where the main thread's time went (engine step with the 3D drawing,
// interface, swap), and what the scene renderer drew. Include in the one source file of a benchmark
// program: it brings the counting allocator.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "harness/CountingAllocator.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/SceneRenderer.h"

namespace windowbench {

inline double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Processor time of the whole process (every thread, so the software rasterizer's workers too).
inline double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

/// Processor time of the calling thread.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

/// Opens the window without sound or v-sync; false (and the benchmark skipped) without a display.
inline bool Start(benchmark::State& state, desktop::DesktopGame& game) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the windowed figures");
        return false;
    }
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    if (!game.Start(cfg, &error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return false;
    }
    return true;
}

/// Times `frame` (one drawn frame; it returns false to stop the benchmark) once per iteration and
/// sets the counters. Call it after the scene has settled.
template <class Frame>
void Measure(benchmark::State& state, desktop::DesktopGame& game, Frame frame) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms, step, ui, swap, mainCpu;
    const size_t n = static_cast<size_t>(state.max_iterations);
    for (auto* v : {&ms, &step, &ui, &swap, &mainCpu}) v->reserve(n);
    const bool counted = counting::enabled;
    counting::enabled = true;
    const long long allocs0 = counting::allocations.load();
    const double cpu0 = ProcessCpuMs();
    double drawCalls = 0, triangles = 0, casters = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        if (!frame()) break;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        mainCpu.push_back(ThreadCpuMs() - c0);
        const desktop::FrameStats& s = game.stats();
        step.push_back(s.stepSeconds * 1e3);
        ui.push_back(s.uiSeconds * 1e3);
        swap.push_back(s.swapSeconds * 1e3);
        const desktop::RenderStats& rs = game.sceneRenderer().stats();
        drawCalls += rs.drawCalls;
        triangles += rs.triangles;
        casters += rs.shadowCasters;
    }
    const double frames = std::max<double>(1, static_cast<double>(ms.size()));
    state.counters["allocs_per_frame"] = static_cast<double>(counting::allocations.load() - allocs0) / frames;
    counting::enabled = counted;
    // Work per frame on every processor: steadier than the frame times while others load the machine.
    state.counters["cpu_ms_per_frame"] = (ProcessCpuMs() - cpu0) / frames;
    state.counters["main_cpu_ms"] = Median(mainCpu);
    state.counters["step_ms"] = Median(step);
    state.counters["ui_ms"] = Median(ui);
    state.counters["swap_ms"] = Median(swap);
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["shadow_casters"] = casters / frames;
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

}  // namespace windowbench
