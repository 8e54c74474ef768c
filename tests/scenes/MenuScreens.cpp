/*
 * Brings a harness to a chosen front-end screen and supplies the table of those screens. A table
 * entry pairs a scene with an optional step, built by small factories on top of the by-name press
 * and show helpers. Opening an entry registers the scenes, loads the right one, lets it settle,
 * clears the daily reward unless wanted, runs the step and settles again. A failure at any stage
 * comes back as false.
 */
#include "MenuScreens.h"

#include <cstdio>

#include "frontend/Sceneload.h"
#include "harness/UiDriver.h"
#include "scenes/FirstScene.h"
#include "scenes/GameScenes.h"

namespace velmorin::testing {

bool Press(harness::Harness& h, const char* name) {
    engine::GameObject* o = h.engine().Find(name);
    if (!o) {
        std::fprintf(stderr, "no active '%s'\n", name);
        return false;
    }
    const ::testing::AssertionResult clicked = harness::Click(h, harness::PathOf(*o));
    if (!clicked) std::fprintf(stderr, "%s\n", clicked.message());
    return clicked;
}

// Searches all objects rather than using Find, which yields active ones, and switches on the first
// match.
bool Show(harness::Harness& h, const char* name) {
    for (engine::GameObject* o : h.engine().AllObjects())
        if (o->name == name) {
            o->SetActive(true);
            return true;
        }
    std::fprintf(stderr, "no '%s'\n", name);
    return false;
}

namespace {

// The closure holds its own copy of the list because it lives on in the static table. The wait
// after a press lets a panel open before its controls are looked up: "Settings" first, then
// "Keys".
auto Presses(std::vector<const char*> names) {
    return [names](harness::Harness& h) {
        for (const char* n : names) {
            if (!Press(h, n)) return false;
            h.Frames(30);
        }
        return true;
    };
}

auto Shows(const char* name) {
    return [name](harness::Harness& h) { return Show(h, name); };
}

}  // namespace

const std::vector<MenuScreen>& MenuScreens() {
    static const std::vector<MenuScreen> screens = {
        {"first screen (privacy)", kFirstSceneName, {}},
        {"start-up loading", kStartupSceneName, {}},
        {"main menu", "MainMenuVelmorin", {}},
        {"main menu, daily reward", "MainMenuVelmorin", {}, true},
        {"main menu, settings", "MainMenuVelmorin", Presses({"Settings"})},
        {"settings, driving controls", "MainMenuVelmorin", Presses({"Settings", "Controls"})},
        {"settings, keys and pad", "MainMenuVelmorin", Presses({"Settings", "Keys"})},
        {"main menu, rate us", "MainMenuVelmorin", Presses({"RateUs"})},
        {"main menu, quit", "MainMenuVelmorin", Presses({"Quit"})},
        {"main menu, game choice", "MainMenuVelmorin", Presses({"Play"})},
        {"main menu, loading", "MainMenuVelmorin", Shows("LoadingPanel")},
        {"mode cards", "SelectionVelmorin", {}},
        {"transport levels", "SelectionVelmorin", Presses({"Card0"})},
        {"parking levels", "SelectionVelmorin", Presses({"Card1"})},
        {"offroad environments", "SelectionVelmorin", Presses({"Card2"})},
        {"selection, loading", "SelectionVelmorin", Shows("LoadingPanel")},
        {"outfit", "Player_selection", {}},
    };
    return screens;
}

bool OpenMenuScreen(harness::Harness& h, const MenuScreen& screen) {
    RegisterScenes(h.engine());
    if (!h.engine().scenes().LoadScene(screen.scene)) return false;
    h.Frames(120);
    // Pending timed calls are dropped, so a scene that would move on by itself is still active at
    // the final check.
    for (auto* next : h.engine().FindObjectsOfType<Sceneload>()) next->CancelInvoke();
    // A fresh install is greeted by the daily reward; the other screens close it first.
    if (!screen.rewardDue && h.engine().Find("DailyRewardPanel")) {
        if (!Press(h, "Close")) return false;
        h.Frames(30);
    }
    // An entry with {} has an empty function, which would throw if called.
    if (screen.open && !screen.open(h)) return false;
    h.Frames(90);  // the panel's pop-in is over
    return h.engine().scenes().activeSceneName() == screen.scene;
}

}  // namespace velmorin::testing
