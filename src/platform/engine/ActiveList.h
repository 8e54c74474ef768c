#pragma once
// The components a subsystem steps each frame: only those with something to do (a playing sound, a
// running clip, live particles), so idle ones cost nothing. Adding and removing are O(1); a removal
// leaves a hole that is closed after the next pass, so removals during a pass are safe. Items added
// during a pass wait for the next one.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ActiveList {
public:
    // Room for the usual number of busy items up front: a first effect mid-game allocates nothing.
    ActiveList() { items_.reserve(64); }
    /// `slot` lives in the item and holds its place here (-1 when not listed).
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back({item, &slot});
        ++live_;
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        Entry& e = items_[static_cast<size_t>(slot)];
        e.item = nullptr;
        e.slot = nullptr;
        slot = -1;
        --live_;
        dirty_ = true;
    }
    template <class F>
    void ForEach(F&& step) {
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* item = items_[i].item) step(*item);
        Compact();
    }
    /// Every listed item, without stepping or compacting (readers such as a renderer).
    template <class F>
    void ForEachListed(F&& visit) const {
        for (const Entry& e : items_)
            if (e.item) visit(*e.item);
    }
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

private:
    struct Entry {
        T* item;
        int* slot;
    };
    void Compact() {
        if (!dirty_) return;
        dirty_ = false;
        size_t w = 0;
        for (size_t r = 0; r < items_.size(); ++r) {
            if (!items_[r].item) continue;
            items_[w] = items_[r];
            *items_[w].slot = static_cast<int>(w);
            ++w;
        }
        items_.resize(w);
    }

    std::vector<Entry> items_;
    size_t live_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
