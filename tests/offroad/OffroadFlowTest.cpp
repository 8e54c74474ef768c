// The offroad level flow on a bare rig: level templates by number, Next level's wrap and its
// out-of-range values, the unlock rule, the countdown, the goal's 5 s wait and the fail zones.
#include <gtest/gtest.h>

#include "OffroadRig.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

using offroadtest::Rig;
using velmorin::GameController_Offroad;
using velmorin::TimeController_Offroad;

namespace {

// Holds the throttle down until the parking image shows, which marks the car's arrival at the
// goal. Returns false if that takes more than 15 seconds, so callers assert on it before going on.
bool DriveIntoGoal(Rig& r) {
    auto* ctl = r.Car()->GetComponent<vehicle::VehicleController>();
    return r.h.RunUntil(
        [&] {
            // Tested before the throttle is written, so the frame that reports arrival leaves the
            // inputs as the goal set them; a later check expects the throttle at 0.
            if (r.Shown("Hud/ParkingImage")) return true;
            ctl->throttleInput = 1;
            return false;
        },
        15);
}

}  // namespace

TEST(OffroadFlow, EachLevelIndexBuildsTheTemplateNumberedOneHigherAtItsStartMarker) {
    // The two ends of the valid range: index 0 builds Level1 and index 19 builds Level20.
    for (int L : {0, 19}) {
        SCOPED_TRACE(L);
        Rig r(L);
        GameController_Offroad& gc = *GameController_Offroad::instance.Get().Get();
        ASSERT_NE(gc.CurrentLevel.Get(), nullptr);
        // An instance is named after the template's last part.
        EXPECT_EQ(gc.CurrentLevel->name, "Level" + std::to_string(L + 1) + "(Clone)");
        EXPECT_NE(gc.CurrentLevel->transform().Find("Course" + std::to_string(L + 1)), nullptr);
        EXPECT_EQ(gc.CurrentLevel->transform().parent(), &gc.LevelParent->transform());
        // The start markers sit 0.1 apart in z, so index 19 should put the car near 1.9, well
        // outside the tolerance around level one's 0.
        EXPECT_NEAR(r.Car()->transform().position().z, float(L) * 0.1f, 0.05f);
        EXPECT_EQ(r.hud().selectlevelshow, L + 1);
        EXPECT_TRUE(r.Shown("Hud/Timer"));
        EXPECT_TRUE(r.Shown("Hud/StartEffect"));
        r.h.Seconds(3.1);
        EXPECT_FALSE(r.Shown("Hud/StartEffect"));
        EXPECT_EQ(vehicle::VehicleSceneManager::behavior(), vehicle::BehaviorType::Fun);
    }
}

TEST(OffroadFlow, AStoredIndexWithNoLevelPlaysTheFirstAndSaysSo) {
    Rig r(37);
    EXPECT_EQ(r.hud().LevelIndex_Offroad, 0);
    EXPECT_EQ(r.h.store().GetInt("SelectedLevelIndex_Offroad"), 0);
    EXPECT_EQ(GameController_Offroad::instance.Get()->CurrentLevel->name, "Level1(Clone)");
    EXPECT_EQ(r.h.Warnings("stored level index 37"), 1);
}

TEST(OffroadFlow, NextLevelWrapsAfterTheLastAndIgnoresValuesOutOfRange) {
    struct Case {
        int stored, after;
        bool loads;
    };
    // Index 19 is the last level and wraps to 0, and 20 is still accepted and wraps too. From 21
    // up or below 0 the stored value stays as it is and no scene loads.
    for (Case c : {Case{5, 6, true}, Case{19, 0, true}, Case{20, 0, true}, Case{21, 21, false}, Case{-1, -1, false}}) {
        SCOPED_TRACE(c.stored);
        Rig r(3);
        // Overwritten after the rig has started on level 3, so the result shows that the button
        // goes by the stored index and not by the level being played.
        r.h.store().SetInt("SelectedLevelIndex_Offroad", c.stored);
        const int loads = r.h.engine().scenes().loadCount();
        r.hud().NextLevelButton();
        r.h.Frames(2);
        EXPECT_EQ(r.h.store().GetInt("SelectedLevelIndex_Offroad"), c.after);
        EXPECT_EQ(r.h.engine().scenes().loadCount() > loads, c.loads);
        // The event carries the index from before the step and is counted even when the value is
        // out of range and nothing loads.
        EXPECT_EQ(analytics::Client::Current().Count("Next_Mode_2_Level_" + std::to_string(c.stored)), 1);
        if (c.loads) {
            EXPECT_EQ(velmorin::UiManager_Offroad::instance.Get()->LevelIndex_Offroad, c.after);
        }
    }
}

TEST(OffroadFlow, WinningRaisesTheUnlockedLevelOnlyFromTheHighestOpenOne) {
    struct Case {
        int played, unlocked, after;
    };
    // Winning index 3 with 3 unlocked raises the value to 4. Replaying index 2 with 5 unlocked
    // changes nothing, and winning the last level, 19, leaves 20 at 20.
    for (Case c : {Case{3, 3, 4}, Case{2, 5, 5}, Case{19, 20, 20}}) {
        SCOPED_TRACE(c.played);
        Rig r(c.played, c.unlocked);
        r.hud().SuccessPannel();
        r.hud().SuccessPannel();  // a second call pays nothing more
        EXPECT_EQ(r.h.store().GetInt("UnlockedLevels_Offroad"), c.after);
        EXPECT_TRUE(r.Shown("Hud/CompletePanel"));
        EXPECT_FALSE(GameController_Offroad::instance.Get()->CurrentLevel->activeSelf());
        // Still one event after two calls, so the second call must be ignored as a whole and not
        // only for the unlock.
        EXPECT_EQ(analytics::Client::Current().Count("Success_Mode_2_Level_" + std::to_string(c.played)), 1);
    }
}

TEST(OffroadFlow, TheCountdownStandsStillWhilePausedAndTimesUpOncePerPlay) {
    Rig r(13);
    TimeController_Offroad& t = r.timer();
    EXPECT_EQ(t.remainder, 3);
    EXPECT_NEAR(t.timeToCompleteLevel, 150.f, 0.1f);
    r.hud().PauseButton();
    // Compared for exact equality below: at time scale 0 the countdown must not lose even a
    // fraction over the five seconds.
    const float paused = t.timeToCompleteLevel;
    r.h.Seconds(5);
    EXPECT_EQ(t.timeToCompleteLevel, paused);
    EXPECT_EQ(r.h.engine().time().timeScale(), 0.f);
    EXPECT_FALSE(r.Shown("CarController"));
    r.hud().ResumeButton();
    EXPECT_TRUE(r.Shown("CarController"));
    // After one second 0.5 s is left, which the clock already shows as 00:00 although time is not
    // up. The next second takes it past zero.
    t.timeToCompleteLevel = 1.5f;
    r.h.Seconds(1);
    EXPECT_EQ(r.h.FindPath("Hud/Clock")->GetComponent<engine::ui::Text>()->text, "00:00");
    r.h.Seconds(1);
    EXPECT_TRUE(TimeController_Offroad::isTimeOver.Get());
    EXPECT_TRUE(r.Shown("Hud/FailPanel"));
    EXPECT_TRUE(r.Shown("Hud/TimeUp"));
    EXPECT_EQ(r.h.FindPath("Hud/TimeUp/Text")->GetComponent<engine::ui::Text>()->text, "Time's Up You Are Late ");
    EXPECT_EQ(r.h.engine().time().timeScale(), 0.f);
    // One time-up, and a time-up is no fail-zone event.
    r.hud().FailPannel->SetActive(false);
    // The panel was hidden by hand just before, so a second time-up would show itself by opening
    // it again.
    r.h.Seconds(1);
    EXPECT_FALSE(r.Shown("Hud/FailPanel"));
    EXPECT_EQ(analytics::Client::Current().Count("Fail_Mode_2_Level_13"), 0);

    r.hud().RestartButton();
    EXPECT_EQ(r.h.engine().time().timeScale(), 1.f);
    // The flag is static and still set from the first play, so wait for the restart to clear it
    // before reading or changing the new timer.
    ASSERT_TRUE(r.h.RunUntil([&] { return !TimeController_Offroad::isTimeOver.Get(); }, 2));
    EXPECT_NEAR(r.timer().timeToCompleteLevel, 150.f, 1.f);
    // Runs the clock out a second time to show that the once-only rule starts afresh with each
    // play.
    r.timer().timeToCompleteLevel = 0.5f;
    r.h.Seconds(1);
    EXPECT_TRUE(TimeController_Offroad::isTimeOver.Get());
    EXPECT_TRUE(r.Shown("Hud/FailPanel"));
    EXPECT_EQ(analytics::Client::Current().Count("Restart_Mode_2_Level_13"), 1);
}

TEST(OffroadFlow, TheGoalBrakesFreezesAndTurnsTheCameraThenWinsFiveSecondsLater) {
    Rig r(0);
    ASSERT_TRUE(DriveIntoGoal(r));
    // Taken in game time as soon as the parking image is seen; the five-second wait is measured
    // from here.
    const double entered = r.h.engine().time().time();
    auto* rb = r.Car()->GetComponent<engine::Rigidbody>();
    auto* ctl = r.Car()->GetComponent<vehicle::VehicleController>();
    EXPECT_FALSE(ctl->enabled());
    EXPECT_FALSE(ctl->canControl);
    EXPECT_EQ(ctl->handbrakeInput, 1.f);
    EXPECT_EQ(ctl->throttleInput, 0.f);
    // Only sideways and forward movement is frozen; height is left free until the win makes the
    // body kinematic.
    EXPECT_EQ(rb->constraints(), engine::FreezePositionX | engine::FreezePositionZ);
    EXPECT_FALSE(r.Shown("CarController"));
    EXPECT_FALSE(r.Shown("Car/All Audio Sources"));
    EXPECT_TRUE(r.Shown("TurningCamera"));
    EXPECT_FALSE(r.Shown("CarCamera"));
    r.h.Seconds(2.5);
    auto* fill = r.h.FindPath("Hud/ParkingImage/Fill")->GetComponent<engine::ui::Image>();
    // Halfway through the wait, 2.5 of 5 seconds, the ring should be half full.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
    EXPECT_FALSE(r.Shown("Hud/CompletePanel"));
    // About 2.5 s of the wait remain, so a limit of 3 leaves a little slack; the exact length is
    // checked on the next line.
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown("Hud/CompletePanel"); }, 3));
    EXPECT_NEAR(r.h.engine().time().time() - entered, 5.0, 0.05);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(r.Shown("Hud/ParkingImage"));
    EXPECT_EQ(fill->fillAmount(), 0.f);
    // The clock stops with the win.
    const float left = r.timer().timeToCompleteLevel;
    r.h.Seconds(1);
    EXPECT_EQ(r.timer().timeToCompleteLevel, left);
}

TEST(OffroadFlow, AFailZoneFailsAtOnceEvenWhileTheCarIsFrozenAtTheGoal) {
    Rig r(0);
    ASSERT_TRUE(DriveIntoGoal(r));
    // Places the car straight into the fail zone, since the frozen axes would keep it from driving
    // there.
    r.Car()->GetComponent<engine::Rigidbody>()->SetPosition({0, 0.5f, -30});
    r.h.Frames(3);
    EXPECT_TRUE(r.Shown("Hud/FailPanel"));
    EXPECT_EQ(r.h.engine().time().timeScale(), 0.f);
    // The car stays in the zone for several frames, yet the failure is logged once.
    EXPECT_EQ(analytics::Client::Current().Count("Fail_Mode_2_Level_0"), 1);
    // Frozen time: the pending win never comes.
    r.h.Seconds(6);
    EXPECT_FALSE(r.Shown("Hud/CompletePanel"));
}

TEST(OffroadFlow, ATimeUpInsideTheGoalsWaitFailsAndNoWinFollows) {
    Rig r(0);
    ASSERT_TRUE(DriveIntoGoal(r));
    // Shorter than the goal's five-second wait, so the clock runs out first, with about 3 s of the
    // wait still to go.
    r.timer().timeToCompleteLevel = 2;
    r.h.Seconds(2.2);
    EXPECT_TRUE(r.Shown("Hud/FailPanel"));
    EXPECT_EQ(r.h.engine().time().timeScale(), 0.f);
    // Longer than the rest of the wait, so a win that was still counting would have shown by now.
    r.h.Seconds(6);
    EXPECT_FALSE(r.Shown("Hud/CompletePanel"));
    EXPECT_EQ(r.h.store().GetInt("UnlockedLevels_Offroad"), 20);
}

TEST(OffroadFlow, HomeOpensTheSelectionSceneWithoutTouchingTheTimeScale) {
    Rig r(4);
    r.hud().PauseButton();
    r.hud().HomeButton();
    r.h.Frames(2);
    EXPECT_EQ(r.h.engine().scenes().activeSceneName(), "SelectionVelmorin");
    // Still 0 from the pause: the selection scene opens with time stopped, and Home does not set
    // it back to 1.
    EXPECT_EQ(r.h.engine().time().timeScale(), 0.f);
}
