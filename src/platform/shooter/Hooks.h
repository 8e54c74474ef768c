#pragma once
// Listener lists for the kit's events, and the two that the game connects: an enemy died (the
// level's kill counter) and the on-foot character died (the level's fail panel). A listener may
// remove itself or others while it is being called; listeners added meanwhile wait for the next call.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Statics.h"

namespace shooter {

template <class... Args>
class Hook {
public:
    using Fn = std::function<void(Args...)>;
    using Id = int;

    Id Add(Fn fn) {
        const Id id = ++last_;
        if (fn) list_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(Id id) {
        list_.erase(std::remove_if(list_.begin(), list_.end(), [id](const auto& e) { return e.first == id; }),
                    list_.end());
    }
    void Clear() { list_.clear(); }
    size_t size() const { return list_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = list_;  // events are rare; a copy keeps removal during the call safe
        for (const auto& e : snapshot)
            if (Contains(e.first)) e.second(args...);
    }

private:
    bool Contains(Id id) const {
        return std::any_of(list_.begin(), list_.end(), [id](const auto& e) { return e.first == id; });
    }
    std::vector<std::pair<Id, Fn>> list_;
    Id last_ = 0;
};

class EnemyAI;
class FpsCharacter;

/// The kit's run-wide events (emptied at the start of every run).
class ShooterHooks {
public:
    /// Once per enemy, when it dies.
    static Hook<EnemyAI&>& enemyDied() { return enemyDied_.Get(); }
    /// Once per death of the on-foot character.
    static Hook<FpsCharacter&>& characterDied() { return characterDied_.Get(); }

    /// Asked every step: while it says the game is paused, no one walks, shoots or turns, and no
    /// damage is done. The game connects its pause flag; unset, the fight never pauses.
    static void SetPausedWhen(std::function<bool()> paused) { pausedWhen_.Get() = std::move(paused); }
    static bool Paused() {
        const auto& f = pausedWhen_.Get();
        return f && f();
    }

private:
    static inline engine::RunStatic<std::function<bool()>> pausedWhen_{};
    static inline engine::RunStatic<Hook<EnemyAI&>> enemyDied_{};
    static inline engine::RunStatic<Hook<FpsCharacter&>> characterDied_{};
};

}  // namespace shooter
