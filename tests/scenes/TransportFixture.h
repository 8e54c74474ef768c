#pragma once
// The real transport scene in a fresh harness, started on a chosen level, with a scripted driver
// that plays it the way a player would: the intro's buttons, the vehicle's pedals and steering
// toward the next route point, and the on-foot gun aimed at each enemy.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/GameObject.h"
#include "scenes/TransportLevels.h"

namespace velmorin::testing {

struct TransportRun {
    harness::Harness h;
    TransportTable table = LoadTransportLevels();
    int level = 0;
    /// Called once per step of the scripted play (tools use it to take pictures along the way).
    std::function<void()> onStep;

    /// Stores the level (and a clean progress state) and loads the scene.
    explicit TransportRun(int levelIndex, int unlocked = -1);

    const TransportLevel& L() const { return table.levels[static_cast<size_t>(level)]; }
    /// The level's own vehicle (the one that goes onto the truck).
    engine::GameObject* Vehicle() const;
    /// The jeep of a two-vehicle level (null on other levels).
    engine::GameObject* FirstVehicle() const;
    /// The vehicle the player drives now.
    engine::GameObject* Driven() const;
    bool Shown(const char* path) const;

    /// Types through the intro and presses OK and the engine start; true once the intro is gone.
    bool PassIntro();
    /// Closes the all-enemies-down message when it shows; true when it did.
    bool DismissMessage();
    /// One frame of steering and pedals toward `target`; false when there is no car to drive.
    bool DriveToward(const engine::Vec3& target, float cruiseKmh);
    /// Shoots every live enemy of the on-foot part with the character's own gun.
    bool ClearOnFoot(double maxSeconds);
    /// Drives the jeep of a two-vehicle level into its bay; true once the police car has taken over.
    bool ParkFirstVehicle(double maxSeconds);
    /// Walks the on-foot character to `point`.
    bool WalkTo(const engine::Vec3& point, double maxSeconds);
    /// Plays the level to the success panel; records failures with context.
    ::testing::AssertionResult PlayToSuccess(double maxSeconds);
};

}  // namespace velmorin::testing
