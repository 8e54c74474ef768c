#include "platform/desktop/IconFields.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine/ui/Icons.h"

namespace desktop {

namespace {

using Fields = std::vector<std::vector<uint8_t>>;

Fields DrawAll(int size) {
    const size_t count = engine::ui::IconNames().size();
    Fields out(count);
    // The icons share nothing: a few workers take them one at a time.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) out[i] = engine::ui::IconField(static_cast<int>(i), size);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(std::min(cores, 8u) - 1, count);
    std::vector<std::thread> workers;
    workers.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) workers.emplace_back(work);
    work();
    for (auto& w : workers) w.join();
    return out;
}

std::mutex preparedMutex;
std::map<int, std::shared_future<Fields>> prepared;

std::shared_future<Fields> Prepared(int size) {
    std::lock_guard lock(preparedMutex);
    auto it = prepared.find(size);
    if (it == prepared.end())
        it = prepared.emplace(size, std::async(std::launch::async, [size] { return DrawAll(size); }).share()).first;
    return it->second;
}

}  // namespace

void PrepareIconFields(int size) { Prepared(std::clamp(size, 1, 1024)); }

const Fields& IconFields(int size) {
    // The shared state lives in the map for the process, so the reference stays valid.
    return Prepared(std::clamp(size, 1, 1024)).get();
}

}  // namespace desktop
