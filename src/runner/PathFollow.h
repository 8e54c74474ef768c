#pragma once
// The runner's scripted intro on the intro car: it drives a fixed path, turns at the two marked
// corners (trigger volumes tagged "waypoint", the first named "Left") while tap hints show what a tap
// does, upgrades its model twice, then the screen fades to black and the real game takes over. A skip
// button shows after 4 seconds.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/anim/ParticleSystem.h"

namespace velmorin {

class PathFollow final : public engine::Component {
public:
    /// The path's points in order; their local positions are used.
    std::vector<engine::Ref<engine::GameObject>> path;
    std::vector<engine::Vec3> waypoints;
    /// The intro car's three models, shown one after the other.
    engine::Ref<engine::GameObject> car1, car2, car3;
    engine::Ref<engine::ParticleSystem> upgrade;
    engine::Ref<engine::GameObject> leftTap, rightTap;
    /// The playable car that takes over.
    engine::Ref<engine::GameObject> activeCar;
    /// The object tagged "GameController", found at start.
    engine::Ref<engine::GameObject> gameController;
    /// Full-screen image of the fade to black.
    engine::Ref<engine::GameObject> transition;
    /// The game's objects, switched on at the hand-over.
    std::vector<engine::Ref<engine::GameObject>> enableObjects;
    engine::Ref<engine::GameObject> skip;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void StartGame();
    void EnableSkip();
    void Skip();
    engine::Routine ChangeCars();
    engine::Routine ActiveTap(engine::Ref<engine::GameObject> hint, float delay);

    /// Whether the game has taken over.
    bool handedOver() const { return handedOver_; }

private:
    void HandOver();
    bool handedOver_ = false;
};

}  // namespace velmorin
