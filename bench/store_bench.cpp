// Preference store costs: a read is a memory lookup, a write is one committed SQLite statement
// on a real file. BM_SlowestFrameWithASave is the frame-time view: frames that each save twice,
// with the WAL checkpoints in the committing call (SQLite's default, inline:1) or on the store's
// worker thread (the game's, inline:0).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/PrefStore.h"

namespace {

class BenchStore {
public:
    explicit BenchStore(bool checkpointInWrite = false) {
        std::string tmpl = "/tmp/velmorin-store-bench-XXXXXX";
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        store_ = engine::PrefStore::Open(dir_ / "prefs.db");
        store_->SetCheckpointOnWriteForTest(checkpointInWrite);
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
    std::uintmax_t WalBytes() const {
        std::error_code ec;
        const auto n = std::filesystem::file_size(dir_ / "prefs.db-wal", ec);
        return ec ? 0 : n;
    }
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

// range(0): checkpoints in the writing call (1) or on the worker (0). range(1): microseconds between
// frames, not timed: 0 saves without a pause (the worst case), 1000 a save every millisecond,
// 16667 a save in every frame at 60 frames a second (a volume slider dragged for 25 s, the most the
// game saves).
void BM_SlowestFrameWithASave(benchmark::State& state) {
    const int kFrames = state.range(1) == 0 ? 20000 : state.range(1) <= 1000 ? 5000 : 1500;
    std::vector<double> frameUs;
    for (auto _ : state) {
        BenchStore store(state.range(0) == 1);
        frameUs.clear();
        frameUs.reserve(kFrames);
        for (int f = 0; f < kFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            // A frame that pays coins: the balance and the running total, each committed at once.
            if (!store->SetInt("Cash", f) || !store->SetInt("coinsreward", f)) state.SkipWithError("write refused");
            frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            if (state.range(1) > 0) std::this_thread::sleep_for(std::chrono::microseconds(state.range(1)));
        }
        // The WAL stays small: the worker keeps folding it in, and SQLite starts it over.
        state.counters["wal_kb"] = static_cast<double>(store.WalBytes()) / 1024.0;
    }
    std::sort(frameUs.begin(), frameUs.end());
    const auto at = [&](double q) { return frameUs[static_cast<std::size_t>(q * (frameUs.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = frameUs.back();
}
BENCHMARK(BM_SlowestFrameWithASave)
    ->ArgNames({"inline", "pause_us"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1000})
    ->Args({0, 1000})
    ->Args({1, 16667})
    ->Args({0, 16667})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
