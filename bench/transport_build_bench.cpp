// The cost of building the transport scene and bringing up one level: the whole table of 21
// levels against a table that holds only the played level. Each run starts from a fresh harness
// (not timed), loads the scene and steps the two frames the level controller needs to switch the
// played level on.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "harness/Harness.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportScene.h"

namespace {

using velmorin::TransportTable;

constexpr int kPlayedLevel = 0;

void BuildAndLoad(benchmark::State& state, bool wholeTable) {
    const TransportTable full = velmorin::LoadTransportLevels();
    TransportTable table = full;
    if (!wholeTable) table.levels = {full.levels[kPlayedLevel]};
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<harness::Harness>();
        h->store().SetInt("SelectedLevelIndex", kPlayedLevel);
        h->store().SetInt("Mode_Select", 1);
        h->engine().scenes().Register("TransportBench",
                                      [&table](engine::Engine& e) { velmorin::BuildTransportSceneFrom(e, table); });
        h->engine().scenes().Register("GP_Parking_Taxi", [](engine::Engine& e) { e.CreateObject("ParkingRoot"); });
        state.ResumeTiming();
        h->engine().scenes().LoadScene("TransportBench");
        h->Frames(2);
        state.PauseTiming();
        objects = h->engine().AllObjects().size();
        h.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

void BM_BuildTransport21Levels(benchmark::State& state) { BuildAndLoad(state, true); }
void BM_BuildTransportOneLevel(benchmark::State& state) { BuildAndLoad(state, false); }
BENCHMARK(BM_BuildTransport21Levels)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildTransportOneLevel)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
