#pragma once
// The real parking and taxi scene in a fresh harness, started on a chosen level, with a scripted
// driver that plays it as a player would: pedals and steering along the level's driving line while
// the driving controls are on screen, a stop before a barrier arm that is down, and hands off the
// controls while the level itself drives (a stop, a loading, a race start).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "scenes/ParkingTaxiLevels.h"

namespace velmorin {
class Ui_Parking_Taxi;
}

namespace velmorin::testing {

struct ParkingRun {
    harness::Harness h;
    ParkingTaxiTable table = LoadParkingTaxiLevels();
    int level = 0;
    /// Called once per frame of the scripted play.
    std::function<void()> onStep;

    /// Stores the level (and the highest unlocked one, when given) and loads the scene.
    explicit ParkingRun(int levelIndex, int unlocked = -1, harness::Options options = {});

    const ParkingTaxiLevel& L() const { return table.levels[static_cast<size_t>(level)]; }
    Ui_Parking_Taxi* Hud() const;
    /// The vehicle the player drives now (the package's active vehicle), or null.
    engine::GameObject* Driven() const;
    engine::GameObject* Vehicle0() const;
    bool Shown(const char* path) const;
    bool Controls() const { return Shown("CarController"); }

    /// One frame of pedals and steering toward `target` at up to `kmh`.
    void DriveToward(const engine::Vec3& target, float kmh);
    /// One frame of the scripted driver; false once there is nothing left for it to do.
    void DriveFrame();
    /// Plays until the complete panel shows (true) or the fail panel or `maxSeconds` (false).
    ::testing::AssertionResult PlayToComplete(double maxSeconds);
    /// Runs frames until `pred` or `maxSeconds`; the driver drives meanwhile when `drive`.
    template <class Pred>
    bool Until(Pred pred, double maxSeconds, bool drive = true) {
        for (double t = 0; t < maxSeconds; t += 1.0 / 60.0) {
            if (pred()) return true;
            if (drive) DriveFrame();
            if (onStep) onStep();
            h.Frame();
        }
        return pred();
    }

private:
    std::map<const engine::GameObject*, size_t> next_;
    bool hadControls_ = false;
};

}  // namespace velmorin::testing
