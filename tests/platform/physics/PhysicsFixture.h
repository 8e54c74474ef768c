#pragma once
// Small scene helpers for physics tests: a real engine (harness, 60 Hz frames, 50 Hz physics) and
// a component that writes down every contact it hears about.
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"

namespace phystest {

/// Records contacts as "Enter:Other", "Exit:Other" ... and can run an action inside one.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> log;
    int stays = 0;
    std::vector<engine::Collision> collisions;  // copies of the enter records
    std::function<void(const char* what, engine::Collider& other)> onEvent;

    void OnTriggerEnter(engine::Collider& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider& o) override {
        ++stays;
        if (onEvent) onEvent("TriggerStay", o);
    }
    void OnTriggerExit(engine::Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", *c.collider);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        ++stays;
        if (onEvent) onEvent("CollisionStay", *c.collider);
    }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", *c.collider); }

    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& l : log) n += l == entry;
        return n;
    }
    std::string Joined() const {
        std::string s;
        for (const auto& l : log) s += (s.empty() ? "" : " ") + l;
        return s;
    }

private:
    void Note(const char* what, engine::Collider& o) {
        log.push_back(std::string(what) + ":" + o.gameObject().name);
        if (onEvent) onEvent(what, o);
    }
};

struct World {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::Physics& physics = e.GetSystem<engine::Physics>();

    /// A box; mass 0 makes it static scenery.
    engine::GameObject& Box(const std::string& name, engine::Vec3 pos, engine::Vec3 size, float mass = 0,
                            bool trigger = false, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = e.CreateObject(name, parent);
        o.transform().localPosition = pos;
        if (mass > 0) o.AddComponent<engine::Rigidbody>(mass);
        o.AddComponent<engine::BoxCollider>(size).SetTrigger(trigger);
        return o;
    }
    engine::GameObject& Ground(float size = 100) {
        return Box("Ground", {0, -0.5f, 0}, {size, 1, size});
    }
    ContactLog& Log(engine::GameObject& o) { return o.AddComponent<ContactLog>(); }
    void Steps(int n) {
        // Frames of 1/50 s would be one step each; the harness runs 60 Hz frames, so count steps.
        const int64_t target = physics.stepCount() + n;
        while (physics.stepCount() < target) h.Frame();
    }
};

}  // namespace phystest
