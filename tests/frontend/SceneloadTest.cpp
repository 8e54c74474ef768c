/*
 * Checks that a scene with a loader component moves on to its named scene once, after the right
 * delay, and stays put when that name is unknown. A shared helper registers the start scene and
 * its target, and the tests let harness time pass and ask which scene is active.
 */
#include <gtest/gtest.h>

#include "frontend/Sceneload.h"
#include "harness/Harness.h"

namespace {

void Register(engine::Engine& e, float delay, bool leaveDefault) {
    e.scenes().Register("Splash", [delay, leaveDefault](engine::Engine& en) {
        auto& l = en.CreateObject("Loader").AddComponent<velmorin::Sceneload>();
        l.Scenename = "MainMenuVelmorin";
        // Leaving Delay untouched tests the component's own default, which the first case expects
        // to be 3 s.
        if (!leaveDefault) l.Delay = delay;
    });
    e.scenes().Register("MainMenuVelmorin", [](engine::Engine& en) { en.CreateObject("Menu"); });
}

}  // namespace

TEST(Sceneload, LoadsItsSceneAfterTheDelay) {
    struct Case {
        bool leaveDefault;
        float delay, expect;
    };
    for (const Case c : {Case{true, 0, 3.f}, Case{false, 1.5f, 1.5f}}) {
        harness::Harness h;
        Register(h.engine(), c.delay, c.leaveDefault);
        h.engine().scenes().LoadScene("Splash");
        h.Frame();
        // With a delay of 1.5 s the checks fall at about 1.4 s and 1.55 s.
        h.Seconds(c.expect - 0.1);
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "Splash");
        h.Seconds(0.15);
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "MainMenuVelmorin");
        h.Seconds(c.expect + 1);
        // The count of 2 is Splash plus the menu; waiting a further full delay would expose a
        // repeated load.
        EXPECT_EQ(h.engine().scenes().loadCount(), 2) << "one load only";
    }
}

TEST(Sceneload, AnUnknownSceneLeavesThePlayerWhereTheyAre) {
    harness::Harness h;
    h.engine().scenes().Register("Splash", [](engine::Engine& en) {
        auto& l = en.CreateObject("Loader").AddComponent<velmorin::Sceneload>();
        l.Scenename = "NoSuchScene";
        l.Delay = 0.5f;
    });
    h.engine().scenes().LoadScene("Splash");
    // Twice the delay has passed, so the failed load has already been tried.
    h.Seconds(1);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Splash");
    EXPECT_NE(h.FindPath("Loader"), nullptr);
}
