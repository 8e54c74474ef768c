#pragma once
// A listener's hold on an event list: it disconnects the listener when it goes (or on
// Disconnect()), so nobody keeps listener ids to remove by hand. Outliving the event is harmless.
// `Listening` keeps connections for as long as its object lives.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class Connection {
public:
    Connection() = default;
    /// `off` removes the listener; it is called at most once.
    explicit Connection(std::function<void()> off) : off_(std::move(off)) {}
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : off_(std::exchange(o.off_, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            off_ = std::exchange(o.off_, nullptr);
        }
        return *this;
    }

    void Disconnect() {
        if (auto off = std::exchange(off_, nullptr)) off();
    }
    bool connected() const { return static_cast<bool>(off_); }

private:
    std::function<void()> off_;
};

/// Holds an object's connections: they disconnect when the object is destroyed.
class Listening : public Component {
public:
    void Keep(Connection c) { held_.push_back(std::move(c)); }
    size_t count() const { return held_.size(); }
    void OnDestroy() override { held_.clear(); }

private:
    std::vector<Connection> held_;
};

}  // namespace engine
