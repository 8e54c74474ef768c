/*
 * Checks an opening cut scene that keeps the vehicle camera and controls off while it runs, offers
 * a skip button after five seconds and hands everything back when it closes. Most tests add the
 * component to the shared fixture scene through its extra hook; the last one builds bare scenes to
 * watch an unload. Closing is requested by setting isdisable, which the component acts on during a
 * frame, so a frame must pass before the results are read.
 */
#include <gtest/gtest.h>

#include "transport/CarTransGameControllerFixture.h"
#include "transport/CutSceneCamera.h"

using engine::GameObject;
using flowtest::Scene;
using flowtest::SceneOptions;
using velmorin::CutSceneCamera;

namespace {

// Filled in while the fixture scene is being built. The hook holds it by reference, so it must be
// declared before the Scene and outlive it.
struct CutScene {
    GameObject* object = nullptr;
    CutSceneCamera* cut = nullptr;
};

SceneOptions WithCutScene(CutScene& c, bool skipButton) {
    SceneOptions o;
    o.cutsceneFlag = true;
    o.extra = [&c, skipButton](Scene& s) {
        c.object = &s.e.CreateObject("CutScene");
        c.cut = &c.object->AddComponent<CutSceneCamera>();
        c.cut->rcc_camera = s.camera;
        c.cut->carControll = s.controls;
        // Without the button the component's Skip stays unset, but the fixture's own skip object
        // still exists, so tests can check that nobody turns it on.
        if (skipButton) c.cut->Skip = s.skip;
        s.ctl->CutScene = c.object;
    };
    return o;
}

}  // namespace

TEST(CutSceneCamera, HoldsTheCameraAndControlsAndOffersSkipAfterFiveSeconds) {
    CutScene c;
    Scene s(WithCutScene(c, true));
    EXPECT_EQ(CutSceneCamera::instance.Get().Get(), c.cut);
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    // Something else bringing them back is undone on the next frame.
    s.camera->SetActive(true);
    s.h.Frame();
    EXPECT_FALSE(s.camera->activeSelf());
    s.h.Seconds(4.8);
    EXPECT_FALSE(s.skip->activeSelf());
    s.h.Seconds(0.3);
    EXPECT_TRUE(s.skip->activeSelf());
}

TEST(CutSceneCamera, ACloseRequestEndsItOnTheNextFrame) {
    CutScene c;
    Scene s(WithCutScene(c, true));
    s.h.Seconds(6);
    // After six seconds the skip button is already showing, so this also covers hiding it again.
    // The flag is cleared on closing, so an old request can't linger.
    c.cut->isdisable = true;
    s.h.Frame();
    EXPECT_FALSE(c.object->activeSelf());
    EXPECT_FALSE(c.cut->isdisable);
    EXPECT_FALSE(s.skip->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_TRUE(s.objective->activeSelf());
}

TEST(CutSceneCamera, WithoutASkipButtonItClosesNormallyAndNeverShowsOne) {
    CutScene c;
    Scene s(WithCutScene(c, false));
    s.h.Seconds(6);
    EXPECT_FALSE(s.skip->activeSelf());
    // The level's 50 s limit on openings closes it from outside.
    s.h.Seconds(45);
    EXPECT_FALSE(c.object->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.objective->activeSelf());
    EXPECT_FALSE(s.skip->activeSelf());
}

TEST(CutSceneCamera, ClosedBeforeTheSkipOfferItNeverShowsIt) {
    CutScene c;
    Scene s(WithCutScene(c, true));
    s.h.Seconds(1);
    c.cut->isdisable = true;
    // Seven seconds in total, well past the five-second mark, so an offer still pending after the
    // close would show up.
    s.h.Seconds(6);
    EXPECT_FALSE(s.skip->activeSelf());
}

// The unload destroys the cut scene together with the camera, controls and button it points to. It
// must end without logged errors and leave the static instance empty.
TEST(CutSceneCamera, LeavingTheSceneWhileItRunsIsQuiet) {
    harness::Harness h;
    h.console().SetCapture(true);
    auto& e = h.engine();
    e.scenes().Register("Level", [](engine::Engine& en) {
        GameObject& cam = en.CreateObject("CarCamera");
        GameObject& controls = en.CreateObject("Controls");
        GameObject& skip = en.CreateObject("Skip");
        auto& cut = en.CreateObject("CutScene").AddComponent<CutSceneCamera>();
        cut.rcc_camera = &cam;
        cut.carControll = &controls;
        cut.Skip = &skip;
    });
    e.scenes().Register("Menu", [](engine::Engine& en) { en.CreateObject("Menu"); });
    e.scenes().LoadScene("Level");
    h.Seconds(1);
    ASSERT_TRUE(h.FindPath("CutScene"));
    e.scenes().LoadScene("Menu");
    h.Frames(3);
    EXPECT_EQ(h.FindPath("CarCamera"), nullptr);
    EXPECT_EQ(h.FindPath("CutScene"), nullptr);
    EXPECT_EQ(h.Errors(), 0);
    EXPECT_FALSE(CutSceneCamera::instance.Get());
}
