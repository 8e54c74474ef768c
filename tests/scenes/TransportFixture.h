#pragma once
// The real transport scene in a fresh harness, started on a chosen level, with a scripted driver
// that plays it the way a player would: the intro's buttons, the vehicle's pedals and steering
// toward the next route point, the on-foot gun aimed at each enemy and, on a forklift level with a
// pallet to move, the fork buttons held with a finger.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/GameObject.h"
#include "scenes/TransportLevels.h"

namespace shooter {
class EnemyAI;
class FpsCharacter;
}  // namespace shooter
namespace nav {
class NavMesh;
}

namespace velmorin::testing {

/// Where the driver is in a forklift level's lift, in order.
enum class LiftStep { None, Approach, SlideIn, Lift, Carry, SetDown, BackOff, Done };

struct TransportRun {
    harness::Harness h;
    TransportTable table = LoadTransportLevels();
    int level = 0;
    /// Called once per step of the scripted play (tools use it to take pictures along the way).
    std::function<void()> onStep;
    /// The lift's progress on a forklift level (None on other levels).
    LiftStep liftStep = LiftStep::None;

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
    /// `gentle` eases on and off the pedals, as a driver with a load on the forks does.
    bool DriveToward(const engine::Vec3& target, float cruiseKmh, bool gentle = false);
    /// Shoots every live enemy of the on-foot part with the character's own gun, walking the
    /// arena's navigation mesh round its cover to find the ones out of sight; with `standStill`
    /// it fights from where it stands, shooting whoever comes into sight.
    bool ClearOnFoot(double maxSeconds, bool standStill = false);
    /// Frames in which the on-foot character walked a path of the navigation mesh.
    int meshSteps() const { return meshSteps_; }
    /// Drives the jeep of a two-vehicle level into its bay; true once the police car has taken over.
    bool ParkFirstVehicle(double maxSeconds);
    /// Walks the on-foot character to `point` (round the cover, on the arena's mesh).
    bool WalkTo(const engine::Vec3& point, double maxSeconds);
    /// The level's cargo pallet, or null.
    engine::GameObject* CargoPallet() const;
    /// Puts a finger on the forklift's on-screen button `name` ("LiftUp", "LiftDown", "Spread",
    /// "Squeez") and keeps it there until LetGoFork; false when the button is not there to press.
    bool HoldFork(const std::string& name);
    void LetGoFork(const std::string& name);
    /// One frame of the lift: forks, pedals and steering for the current step; advances liftStep.
    ::testing::AssertionResult LiftFrame();
    /// Plays the level to the success panel; records failures with context.
    ::testing::AssertionResult PlayToSuccess(double maxSeconds);
    /// Plays the level until the driver has stepped out at the first on-foot marker.
    ::testing::AssertionResult PlayToOnFoot(double maxSeconds);
    /// The on-foot character (its object is FPSMain/Player).
    shooter::FpsCharacter* Character() const;
    /// Takes the car's camera off the car and puts it `height` metres up, 60 m behind the start,
    /// looking 90 m ahead along the start's heading, with the HUD out of the way: the same view
    /// of every level's map.
    void ViewFromAbove(float height);

private:
    /// Index of the route point that ends the route segment nearest to `p`.
    size_t NearestSegment(const engine::Vec3& p) const;
    ::testing::AssertionResult Play(double maxSeconds, bool stopOnFoot);
    bool InSight(const shooter::FpsCharacter& c, const shooter::EnemyAI& enemy) const;
    /// The next corner of the way from `from` to `goal` on the arena's mesh (`goal` without one).
    engine::Vec3 StepAlongMesh(const engine::Vec3& from, const engine::Vec3& goal);
    std::shared_ptr<const nav::NavMesh> navMesh_;
    std::vector<engine::Vec3> walkPath_;
    size_t walkCorner_ = 0;
    engine::Vec3 walkGoal_{0.f};
    double pathAge_ = 0;
    int meshSteps_ = 0;
    std::map<std::string, int> fingers_;
    size_t carryNext_ = 1;
    double stepTime_ = 0;
    engine::Vec3 stepStart_{0.f};
};

}  // namespace velmorin::testing
