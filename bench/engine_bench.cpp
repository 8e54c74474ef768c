// Engine overhead: per-frame dispatch against a plain loop of virtual calls, idle timed calls,
// and the cost of a routine from start to finish.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
    void Noop() {}
    engine::Routine OneFrame() { co_await engine::NextFrame{}; }
};

struct World {
    engine::Engine e;
    std::vector<Spinner*> spinners;
    explicit World(int n) : e(Config()) {
        for (int i = 0; i < n; ++i) spinners.push_back(&e.CreateObject("S").AddComponent<Spinner>());
        e.Step(1.0 / 60);  // starts everything
    }
    static engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.echoConsole = false;
        return c;
    }
};

constexpr int kComponents = 10000;

void BM_PlainVirtualLoop(benchmark::State& state) {
    World w(kComponents);
    std::vector<engine::Component*> comps(w.spinners.begin(), w.spinners.end());
    for (auto _ : state) {
        for (engine::Component* c : comps) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_EngineFrameDispatch(benchmark::State& state) {
    World w(kComponents);
    for (auto _ : state) {
        w.e.Step(1.0 / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrameDispatch);

void BM_EmptyFrame(benchmark::State& state) {
    World w(0);
    for (auto _ : state) w.e.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

// 10,000 timed calls pending far in the future: a frame should cost the same as an empty one.
void BM_FrameWithPendingTimers(benchmark::State& state) {
    World w(1);
    Spinner* s = w.spinners[0];
    for (int i = 0; i < kComponents; ++i) s->Invoke(&Spinner::Noop, 1e6f);
    w.e.time().SetTimeScale(1);
    for (auto _ : state) w.e.Step(1.0 / 60);
    state.counters["pending"] = static_cast<double>(w.e.pendingTimerCount());
}
BENCHMARK(BM_FrameWithPendingTimers);

void BM_RoutineStartToFinish(benchmark::State& state) {
    World w(1);
    Spinner* s = w.spinners[0];
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) s->StartRoutine(s->OneFrame());
        w.e.Step(1.0 / 60);  // each resumes once and ends
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RoutineStartToFinish);

}  // namespace

BENCHMARK_MAIN();
