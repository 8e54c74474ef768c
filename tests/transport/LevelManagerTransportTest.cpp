/*
 * Runs a whole transport level through the shared scene fixture and checks what opens it and what
 * interrupts it. One group covers the message panel, which appears four seconds after no enemies
 * are left and stops game time until it is confirmed. The other covers openings: while one plays,
 * the camera, controls and objective are held back, and they appear when it ends or is skipped
 * through a rewarded video.
 */
#include <gtest/gtest.h>

#include "transport/CarTransGameControllerFixture.h"
#include "transport/CutSceneCamera.h"

using flowtest::Scene;
using flowtest::SceneOptions;
using engine::GameObject;
using velmorin::CarTransGameController;
using velmorin::CutSceneCamera;
using velmorin::TimeController;

TEST(LevelManagerTransport, NoEnemiesShowsTheMessagePanelFourSecondsInAndFreezesTheGame) {
    SceneOptions o;
    o.enemies = {0, 0, 0};
    Scene s(o);
    // The panel is due at 4 seconds, so it is looked for at 3.9 and again at 4.05.
    s.h.Seconds(3.9);
    EXPECT_FALSE(s.msgPanel->activeSelf());
    s.h.Seconds(0.15);
    EXPECT_TRUE(s.msgPanel->activeSelf());
    EXPECT_EQ(s.e.time().timeScale(), 0.f);
    const float clock = s.timer->timeToCompleteLevel;
    // The harness still steps through these five seconds at time scale 0, but the level's
    // countdown must not move.
    s.h.Seconds(5);
    EXPECT_EQ(s.timer->timeToCompleteLevel, clock);  // frozen until OK
    s.managers[0]->panelok();
    EXPECT_EQ(s.e.time().timeScale(), 1.f);
    s.h.Seconds(1);
    EXPECT_LT(s.timer->timeToCompleteLevel, clock);
    // Shown once per play.
    s.msgPanel->SetActive(false);
    // Six seconds is longer than the four-second delay, so a second showing would have come up by
    // now.
    s.h.Seconds(6);
    EXPECT_FALSE(s.msgPanel->activeSelf());
}

TEST(LevelManagerTransport, TheMessageWaitsForTheLastEnemy) {
    SceneOptions o;
    o.enemies = {2, 2, 2};
    Scene s(o);
    // One kill out of two leaves an enemy, so even six seconds must not bring the panel.
    CarTransGameController::KilledCounter = 1;
    s.h.Seconds(6);
    EXPECT_FALSE(s.msgPanel->activeSelf());
    CarTransGameController::KilledCounter = 2;
    // The delay counts from the last kill and not from the level's start: the level is already six
    // seconds old, yet the panel stays hidden for another 3.9.
    s.h.Seconds(3.9);
    EXPECT_FALSE(s.msgPanel->activeSelf());
    s.h.Seconds(0.2);
    EXPECT_TRUE(s.msgPanel->activeSelf());
}

TEST(LevelManagerTransport, AnimationOpeningHoldsTheCameraAndControlsForItsLength) {
    SceneOptions o;
    o.anim = true;
    o.animTime = 3.f;
    Scene s(o);
    EXPECT_TRUE(s.animCamera->activeSelf());
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_FALSE(s.objective->activeSelf());
    s.h.Seconds(3.1);
    EXPECT_FALSE(s.animCamera->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_TRUE(s.objective->activeSelf());
}

TEST(LevelManagerTransport, ALevelWithoutOpeningShowsTheObjectiveAtOnce) {
    Scene s;
    EXPECT_TRUE(s.objective->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
}

TEST(LevelManagerTransport, SkipByVideoClosesTheCutScene) {
    GameObject* cut = nullptr;
    SceneOptions o;
    o.ads = true;
    o.anim = true;
    o.cutsceneFlag = true;
    // cut is captured by reference because the callback assigns it during the Scene's
    // construction, and the checks below read it.
    o.extra = [&cut](Scene& s) {
        cut = &s.e.CreateObject("CutScene");
        auto& c = cut->AddComponent<CutSceneCamera>();
        c.rcc_camera = s.camera;
        c.carControll = s.controls;
        c.Skip = s.skip;
        s.ctl->CutScene = cut;
    };
    Scene s(o);
    EXPECT_FALSE(s.camera->activeSelf());
    s.h.Seconds(5.1);
    EXPECT_TRUE(s.skip->activeSelf());
    s.ctl->SkipCutScene();
    EXPECT_EQ(s.ads->offers, 1);
    s.h.Seconds(1);
    EXPECT_TRUE(cut->activeSelf());  // nothing until the video is watched
    // Earning the reward sets the skip flag and hides the button at once, but the cut scene itself
    // closes only on the next frame.
    s.ads->Earn();
    EXPECT_TRUE(s.managers[0]->skip);
    EXPECT_FALSE(s.skip->activeSelf());
    s.h.Frame();
    EXPECT_FALSE(cut->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_TRUE(s.objective->activeSelf());
}

TEST(LevelManagerTransport, SkipWithoutAnAdManagerOnlyPlaysTheSound) {
    SceneOptions o;
    o.anim = true;
    Scene s(o);
    s.managers[0]->ShowRewarded_skip();
    s.managers[0]->WatchVideoToSkip();
    EXPECT_FALSE(s.managers[0]->skip);
    EXPECT_TRUE(s.animCamera->activeSelf());
}
