#pragma once
// The real offroad scene in a fresh harness on a chosen level and environment, with a scripted
// driver that plays it as a player would: while the on-screen controls are shown it steers toward
// a point a little ahead on the level's driving line and works the pedals, slows for crossings,
// bridges and seesaws, backs off when stuck and taps the reset button when the car lies on its
// side. It never moves the car itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "scenes/OffroadLevels.h"

namespace vehicle {
class VehicleController;
}

namespace velmorin::testing {

struct OffroadRun {
    harness::Harness h;
    OffroadTable table = LoadOffroadTable();
    int level = 0;
    /// Called once per frame of the scripted play (tools take pictures along the way).
    std::function<void()> onStep;
    /// Runs one frame of the play: the harness's when empty (a benchmark sets a window's).
    std::function<void()> runFrame;

    /// Stores the level, the environment choice ("modeselect") and loads the scene.
    explicit OffroadRun(int levelIndex, int environment = 2, harness::Options options = {});

    const OffroadLevel& L() const { return table.levels[static_cast<size_t>(level)]; }
    engine::GameObject* Car() const;
    vehicle::VehicleController* Controller() const;
    bool Shown(const char* path) const;
    /// One frame of the driver (inputs only while the controls are shown) and the frame itself.
    void DriveFrame();
    /// Plays until the complete panel shows; fails with where and why when the fail panel shows or
    /// time runs out.
    ::testing::AssertionResult PlayToComplete(double maxSeconds);
    /// Plays until `done` holds (or the level ends); true when it held.
    bool PlayUntil(const std::function<bool()>& done, double maxSeconds);

private:
    /// Metres along the driving line of the car's nearest point.
    float Progress(const engine::Vec3& p);
    engine::Vec3 Ahead(float along) const;
    std::vector<engine::Vec3> line_;
    std::vector<float> at_;
    size_t segment_ = 0;
    double stuck_ = 0, reversing_ = 0, flipped_ = 0;
};

}  // namespace velmorin::testing
