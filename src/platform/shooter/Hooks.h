#pragma once
// Listener lists for the kit's events, and the two that the game connects: an enemy died (the
// level's kill counter) and the on-foot character died (the level's fail panel). A listener from
// another object connects and keeps the connection, which removes it when the listener goes. A
// listener may remove itself or others while it is being called; listeners added meanwhile wait
// for the next call.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Connection.h"
#include "platform/engine/Statics.h"

namespace shooter {

template <class... Args>
class Hook {
public:
    using Fn = std::function<void(Args...)>;
    using Id = int;

    Hook() = default;
    /// A copy has the same listeners but a list of its own (connections stay with the original).
    Hook(const Hook& o) : state_(std::make_shared<State>(*o.state_)) {}
    Hook& operator=(const Hook& o) {
        if (this != &o) state_ = std::make_shared<State>(*o.state_);
        return *this;
    }

    /// Adds a listener for the life of the returned connection.
    [[nodiscard]] engine::Connection Connect(Fn fn) {
        const Id id = Add(std::move(fn));
        return engine::Connection([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }
    /// Adds a listener for as long as the hook lives (for a listener on its own object's hook).
    Id Add(Fn fn) {
        const Id id = ++state_->last;
        if (fn) state_->list.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(Id id) { state_->Remove(id); }
    void Clear() { state_->list.clear(); }
    size_t size() const { return state_->list.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = state_->list;  // events are rare; a copy keeps removal during the call safe
        for (const auto& e : snapshot)
            if (state_->Contains(e.first)) e.second(args...);
    }

private:
    struct State {
        std::vector<std::pair<Id, Fn>> list;
        Id last = 0;
        void Remove(Id id) {
            list.erase(
                std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; }),
                list.end());
        }
        bool Contains(Id id) const {
            return std::any_of(list.begin(), list.end(), [id](const auto& e) { return e.first == id; });
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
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
