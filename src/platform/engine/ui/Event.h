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
        // Added during a dispatch: kept aside, so the list being run neither moves nor grows.
        if (fn) (depth_ > 0 ? pending_ : slots_).push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto* list : {&slots_, &pending_})
            for (auto& s : *list)
                if (s.id == id) Drop(s);
        Tidy();
    }
    void RemoveAllListeners() {
        for (auto* list : {&slots_, &pending_})
            for (auto& s : *list) Drop(s);
        Tidy();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto* list : {&slots_, &pending_})
            for (const auto& s : *list) n += s.live ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        // Listeners are called in place: one removed meanwhile is only marked (its callable lives
        // until the dispatch ends), so no copy of each callable is made per call.
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            if (owner_ && !owner_->Alive()) break;
            if (!slots_[i].live) continue;
            slots_[i].fn(args...);
        }
        --depth_;
        Tidy();
    }

private:
    struct Slot {
        ListenerId id;
        Listener fn;
        bool live = true;
    };
    void Drop(Slot& s) {
        s.live = false;
        dirty_ = true;
    }
    void Tidy() {
        if (depth_ > 0) return;
        if (dirty_) {
            dirty_ = false;
            std::erase_if(slots_, [](const Slot& s) { return !s.live; });
            std::erase_if(pending_, [](const Slot& s) { return !s.live; });
        }
        if (!pending_.empty()) {
            for (Slot& s : pending_) slots_.push_back(std::move(s));
            pending_.clear();
        }
    }

    const Entity* owner_;
    std::vector<Slot> slots_, pending_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine::ui
