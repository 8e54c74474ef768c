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
    Hook(const Hook& o) : state_(std::make_shared<State>(o.state_->Copy())) {}
    Hook& operator=(const Hook& o) {
        if (this != &o) state_ = std::make_shared<State>(o.state_->Copy());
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
        if (fn) (state_->depth > 0 ? state_->pending : state_->list).push_back({id, std::move(fn)});
        return id;
    }
    void Remove(Id id) { state_->Remove(id); }
    void Clear() { state_->Clear(); }
    size_t size() const {
        size_t n = 0;
        for (const auto* l : {&state_->list, &state_->pending})
            for (const Entry& e : *l) n += e.live ? 1 : 0;
        return n;
    }

    // Listeners are called in place, without a copy of the list: one removed during the call is
    // only marked (its callable lives until the outermost call ends), one added waits aside.
    void Invoke(Args... args) const {
        const std::shared_ptr<State> s = state_;  // the hook may go with its owner during a call
        ++s->depth;
        const size_t n = s->list.size();
        for (size_t i = 0; i < n; ++i)
            if (s->list[i].live) s->list[i].fn(args...);
        --s->depth;
        s->Tidy();
    }

private:
    struct Entry {
        Id id;
        Fn fn;
        bool live = true;
    };
    struct State {
        std::vector<Entry> list, pending;
        Id last = 0;
        int depth = 0;
        bool dirty = false;
        State Copy() const {
            State c;
            for (const auto* l : {&list, &pending})
                for (const Entry& e : *l)
                    if (e.live) c.list.push_back(e);
            c.last = last;
            return c;
        }
        void Remove(Id id) {
            for (auto* l : {&list, &pending})
                for (Entry& e : *l)
                    if (e.id == id) e.live = false, dirty = true;
            Tidy();
        }
        void Clear() {
            for (auto* l : {&list, &pending})
                for (Entry& e : *l) e.live = false;
            dirty = true;
            Tidy();
        }
        void Tidy() {
            if (depth > 0) return;
            if (dirty) {
                dirty = false;
                for (auto* l : {&list, &pending}) std::erase_if(*l, [](const Entry& e) { return !e.live; });
            }
            for (Entry& e : pending) list.push_back(std::move(e));
            pending.clear();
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
