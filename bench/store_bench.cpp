// Preference store costs: a read is a memory lookup, a write is one committed SQLite statement
// on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/PrefStore.h"

namespace {

class BenchStore {
public:
    BenchStore() {
        std::string tmpl = "/tmp/velmorin-store-bench-XXXXXX";
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        store_ = engine::PrefStore::Open(dir_ / "prefs.db");
        // A store about the size of a played-through game.
        for (int i = 0; i < 200; ++i) store_->SetInt("ItemPurchasebyvideo" + std::to_string(i), i);
        store_->SetInt("Cash", 100);
        store_->SetString("LastRewarded", "638400000000000000");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::PrefStore& operator*() { return *store_; }
    engine::PrefStore* operator->() { return store_.get(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::PrefStore> store_;
};

void BM_ReadInt(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Cash"));
}
BENCHMARK(BM_ReadInt);

void BM_ReadString(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("LastRewarded"));
}
BENCHMARK(BM_ReadString);

void BM_WriteInt(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state)
        if (!store->SetInt("Cash", ++value)) state.SkipWithError("write refused");
    if (store->GetInt("Cash") != value) state.SkipWithError("value lost");
}
BENCHMARK(BM_WriteInt)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
