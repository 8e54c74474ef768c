#pragma once
// Every screen of the front end as a player reaches it: a scene from a fresh install and the
// buttons pressed on it (or the panel the game shows at its moment), left to settle. For the
// windowed benchmarks and the tests that check each screen draws without allocating.
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"

namespace velmorin::testing {

struct MenuScreen {
    const char* label;
    const char* scene;
    /// Run once the scene has settled; false when a control or panel it needs is not there.
    std::function<bool(harness::Harness&)> open;
    /// Keep the daily reward that greets a fresh install (the other screens close it first).
    bool rewardDue = false;
};

const std::vector<MenuScreen>& MenuScreens();

/// Presses the active control of this name as a player would; false (with a line on stderr) when
/// it is not there or cannot be pressed.
bool Press(harness::Harness& h, const char* name);
/// Shows a hidden object the way the game does when its moment comes (a level won or lost).
bool Show(harness::Harness& h, const char* name);

/// Loads the screen's scene in `h` (scenes registered here) and opens it; scenes that move on by
/// themselves (the start-up screen) stay. False when the screen could not be opened.
bool OpenMenuScreen(harness::Harness& h, const MenuScreen& screen);

}  // namespace velmorin::testing
