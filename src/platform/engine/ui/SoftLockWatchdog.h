#pragma once
// Finds the states a player cannot leave: the game stopped (time scale 0) while no control on the
// screen can be pressed, because none is shown or every one is covered or off the screen. After
// `limitSeconds` of real time in such a state it logs one error naming the scene and what covers
// the middle of the screen. Debug builds, the tests and the monkey turn it on.
#include <cstdint>
#include <string>

#include "platform/engine/System.h"

namespace engine::ui {

class Selectable;

class SoftLockWatchdog final : public System {
public:
    explicit SoftLockWatchdog(Engine& engine) : System(engine) {}

    /// Real seconds the game may stay stopped with nothing to press before it is reported: longer
    /// than the longest wait the game shows on purpose (the video loading panel, up to 10 s).
    double limitSeconds = 12.0;

    void OnFrameEnd() override;
    void OnSceneLoaded() override { stuckFor_ = 0; reported_ = false; }

    /// Soft locks reported so far in this run.
    std::int64_t reports() const { return reports_; }
    /// Whether the last frame that was looked at had a control a pointer can press.
    bool lastFrameHadWayOut() const { return wayOut_; }

    /// A control a press on the screen would reach, or null. Looks at the centre of each live,
    /// interactable control (clipped to the screen) and asks the event system what takes a press
    /// there.
    static Selectable* FindReachableControl(Engine& engine);
    /// What covers the middle of the screen, for the report.
    static std::string DescribeScreen(Engine& engine);

private:
    double stuckFor_ = 0;
    double sinceCheck_ = 0;
    bool reported_ = false;
    bool wayOut_ = true;
    std::int64_t reports_ = 0;
};

}  // namespace engine::ui
