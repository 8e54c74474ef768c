#include "platform/desktop/IconFields.h"

#include <algorithm>
#include <future>
#include <map>
#include <mutex>

#include "platform/engine/ui/Icons.h"

namespace desktop {

namespace {

using Fields = std::vector<std::vector<uint8_t>>;

Fields DrawAll(int size) {
    // One thread is enough: the fields take a fraction of the time the window and context take to
    // open, and more threads would only compete with that on a busy machine.
    const size_t count = engine::ui::IconNames().size();
    Fields out(count);
    for (size_t i = 0; i < count; ++i) out[i] = engine::ui::IconField(static_cast<int>(i), size);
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
