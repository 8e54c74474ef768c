#pragma once
// A list of callbacks for widget events (a button's click, a slider's change). Scene builders add
// listeners; the widget invokes them. Dispatch survives listeners that remove themselves or others,
// add new ones (those wait for the next invocation), or destroy the widget that owns the event (the
// remaining listeners are skipped once the owner is gone).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Handles.h"

namespace engine::ui {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint32_t;

    /// `owner` is the component the event belongs to; dispatch stops when it is destroyed.
    explicit Event(const Entity* owner = nullptr) : owner_(owner) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Listener fn) {
        const ListenerId id = ++lastId_;
        if (fn) slots_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& s : slots_)
            if (s.id == id) Drop(s);
        Tidy();
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) Drop(s);
        Tidy();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& s : slots_) n += s.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            if (owner_ && !owner_->Alive()) break;
            if (i >= slots_.size() || !slots_[i].fn) continue;
            // A copy, so a listener that removes itself does not destroy the callable it runs in.
            Listener fn = slots_[i].fn;
            fn(args...);
        }
        --depth_;
        Tidy();
    }

private:
    struct Slot {
        ListenerId id;
        Listener fn;
    };
    void Drop(Slot& s) {
        s.fn = nullptr;
        dirty_ = true;
    }
    void Tidy() {
        if (depth_ > 0 || !dirty_) return;
        dirty_ = false;
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }

    const Entity* owner_;
    std::vector<Slot> slots_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine::ui
