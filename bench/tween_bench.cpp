// Tween cost: 5,000 tweens running at once against a plain loop that eases the same 5,000 positions,
// and the cost of starting and finishing tweens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr int kTweens = 5000;
constexpr float kDt = 1.f / 60.f;

engine::EngineConfig Quiet() {
    engine::EngineConfig c;
    c.echoConsole = false;
    return c;
}

struct World {
    engine::Engine e{Quiet()};
    std::vector<engine::GameObject*> objects;
    World() {
        objects.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i) objects.push_back(&e.CreateObject("O"));
    }
    engine::Vec3 Target(int i) const { return engine::Vec3(float(i % 100), 1.f, float(i / 100)); }
};

// Every object moves back and forth for ever, so nothing ends during the measurement.
void BM_Tweens5000(benchmark::State& state) {
    World w;
    for (int i = 0; i < kTweens; ++i)
        tween::MoveLocal(*w.objects[i], w.Target(i), 2.f).Loops(-1, tween::LoopMode::PingPong);
    auto& sys = tween::TweenSystem::Current();
    sys.OnAnimate(kDt, kDt);  // first step captures the start values
    for (auto _ : state) {
        sys.OnAnimate(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["active"] = sys.activeCount();
}
BENCHMARK(BM_Tweens5000);

// The same motion written by hand: per value a clock, the back-and-forth, the curve and the write.
void BM_PlainLoop5000(benchmark::State& state) {
    World w;
    struct Plain {
        engine::Transform* t;
        engine::Vec3 from, to;
        double elapsed;
        long pass;
    };
    std::vector<Plain> values;
    for (int i = 0; i < kTweens; ++i)
        values.push_back({&w.objects[i]->transform(), engine::Vec3(0.f), w.Target(i), 0.0, 0});
    const double duration = 2.0;
    for (auto _ : state) {
        for (Plain& v : values) {
            v.elapsed += kDt;
            if (v.elapsed >= duration) {
                v.elapsed -= duration;
                ++v.pass;
            }
            const float t = static_cast<float>(v.elapsed / duration);
            const float p = tween::Evaluate(tween::kDefaultEase, (v.pass & 1) ? 1.f - t : t);
            v.t->localPosition = v.from + (v.to - v.from) * p;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainLoop5000);

// A whole engine frame with the 5,000 tweens (frame overhead included).
void BM_EngineFrameWithTweens5000(benchmark::State& state) {
    World w;
    for (int i = 0; i < kTweens; ++i)
        tween::MoveLocal(*w.objects[i], w.Target(i), 2.f).Loops(-1, tween::LoopMode::PingPong);
    w.e.Step(kDt);
    for (auto _ : state) w.e.Step(kDt);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_EngineFrameWithTweens5000);

// Starting 5,000 short tweens and running them to their end, with a completion callback each.
void BM_StartAndFinish5000(benchmark::State& state) {
    World w;
    auto& sys = tween::TweenSystem::Current();
    int finished = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            tween::Scale(*w.objects[i], 2.f, 0.01f).OnDone([&finished] { ++finished; });
        sys.OnAnimate(kDt, kDt);
    }
    benchmark::DoNotOptimize(finished);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_StartAndFinish5000);

}  // namespace

BENCHMARK_MAIN();
