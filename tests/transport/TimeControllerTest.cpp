/*
 * Runs the level clock in a complete level scene, from the countdown through the time-up to the
 * ways of getting more time. The clock's state is split: the remaining seconds live in the scene's
 * timer, while isTimeOver and isGamePaused are static and reached through the class. The tests
 * therefore step frames until a static flag changes and then compare the timer, the clock text and
 * the panels. Where the time must stand still it is compared exactly, and where it runs a small
 * tolerance covers the frame steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "transport/CarTransGameControllerFixture.h"

using flowtest::Scene;
using flowtest::SceneOptions;
using velmorin::TimeController;

namespace {

// Gives all three entries the same limit, so the test does not depend on which level the scene
// starts.
Scene WithTime(float seconds, bool ads = false) {
    SceneOptions o;
    o.timeLimits = {seconds, seconds, seconds};
    o.ads = ads;
    return Scene(o);
}

}  // namespace

TEST(TimeController, ClockText) {
    // Minutes and seconds are whole numbers with the fraction cut off: 125 is 2 * 60 + 5, and
    // 59.99 still shows 59. The minutes carry a leading zero even with two digits, hence "010:00",
    // and a time below zero reads as 00:00.
    const struct {
        float t;
        const char* shown;
    } cases[] = {{125.f, "02:05"}, {600.f, "010:00"}, {9.5f, "00:09"}, {59.99f, "00:59"},
                 {60.f, "01:00"},  {0.f, "00:00"},    {-0.01f, "00:00"}};
    std::string out;
    for (const auto& c : cases) {
        TimeController::FormatClock(c.t, out);
        EXPECT_EQ(out, c.shown) << c.t;
    }
}

TEST(TimeController, CountsDownAndTimesUpExactlyOnce) {
    SceneOptions o;
    o.level = 1;
    // Three different limits prove that level 1 picks the entry at index 1: 50 or 70 would not
    // show "00:09".
    o.timeLimits = {50.f, 9.5f, 70.f};
    Scene s(o);
    EXPECT_EQ(s.timer->remainder, 1);
    // The clock shows the value before the frame's decrement.
    EXPECT_EQ(s.clock->text, "00:09");
    EXPECT_LT(s.timer->timeToCompleteLevel, 9.5f);
    EXPECT_FALSE(TimeController::isTimeOver.Get());

    // The 11 is a cap in seconds, a little above the 9.5 s limit, so a clock that never ran out
    // would fail here instead of hanging.
    ASSERT_TRUE(s.h.RunUntil([] { return TimeController::isTimeOver.Get(); }, 11));
    EXPECT_LT(s.timer->timeToCompleteLevel, 0.f);
    EXPECT_GT(s.timer->timeToCompleteLevel, -0.02f);  // the first frame below 0
    EXPECT_TRUE(s.failPanel->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_TRUE(s.timeUp->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(s.timeUp->text, "Time's Up You Are Late ");
    // The time stays at its small negative value: further frames neither count on nor log the
    // failure again, which the single log line below confirms.
    const float stuck = s.timer->timeToCompleteLevel;
    s.h.Seconds(3);
    EXPECT_EQ(s.timer->timeToCompleteLevel, stuck);
    EXPECT_EQ(s.h.console().Count(engine::LogLevel::Info, "after p failing"), 1);
    EXPECT_EQ(s.clock->text, "00:00");
}

TEST(TimeController, MoreTimeAfterTheTimeUpRunsTheClockAgainToASecondTimeUp) {
    Scene s = WithTime(2.f, true);
    ASSERT_TRUE(s.h.RunUntil([] { return TimeController::isTimeOver.Get(); }, 3));
    // Slightly below zero, because the last decrement overshot.
    const float late = s.timer->timeToCompleteLevel;

    s.timer->rewarded_video_Gettime();
    EXPECT_EQ(s.ads->offers, 1);
    EXPECT_TRUE(TimeController::isGamePaused.Get());
    s.h.Seconds(1);
    EXPECT_EQ(s.timer->timeToCompleteLevel, late);  // stands still while the video runs

    s.ads->Earn();
    EXPECT_FALSE(TimeController::isGamePaused.Get());
    // The overshoot is not carried over: adding 30 to the negative time would give a little less
    // than 30.
    EXPECT_FLOAT_EQ(s.timer->timeToCompleteLevel, 30.f) << "30 s from 00:00";
    EXPECT_FALSE(TimeController::isTimeOver.Get());
    // Back in the level.
    EXPECT_FALSE(s.failPanel->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    // The text changes only when a frame runs. It is written before that frame's decrement, so it
    // reads 00:30 and not 00:29.
    s.h.Frame();
    EXPECT_EQ(s.clock->text, "00:30");
    s.h.Seconds(5);
    EXPECT_NEAR(s.timer->timeToCompleteLevel, 25.f, 0.05f);

    // Running out again is a second time-up: the panel comes back.
    ASSERT_TRUE(s.h.RunUntil([] { return TimeController::isTimeOver.Get(); }, 26));
    EXPECT_EQ(s.h.console().Count(engine::LogLevel::Info, "after p failing"), 2);
    EXPECT_TRUE(s.failPanel->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_EQ(s.clock->text, "00:00");
}

// With an ad manager the pause lasts until the reward is earned. Without one no reward would come
// to end it, so the request must not pause the clock.
TEST(TimeController, MoreTimeWithoutAnAdManagerLeavesTheClockRunning) {
    Scene s = WithTime(20.f, false);
    const float before = s.timer->timeToCompleteLevel;
    s.timer->rewarded_video_Gettime();
    EXPECT_FALSE(TimeController::isGamePaused.Get());
    s.h.Seconds(1);
    EXPECT_NEAR(s.timer->timeToCompleteLevel, before - 1.f, 0.02f);
}

TEST(TimeController, PausedClockAndZeroTimeScaleBothHoldTheTime) {
    Scene s = WithTime(20.f);
    TimeController::isGamePaused = true;
    const float held = s.timer->timeToCompleteLevel;
    s.h.Seconds(2);
    EXPECT_EQ(s.timer->timeToCompleteLevel, held);
    // Lifted before the time scale is set to 0, so each of the two ways to hold the clock is
    // tested alone.
    TimeController::isGamePaused = false;
    s.e.time().SetTimeScale(0);
    s.h.Seconds(2);
    EXPECT_EQ(s.timer->timeToCompleteLevel, held);
    s.e.time().SetTimeScale(1);
    s.h.Seconds(1);
    EXPECT_NEAR(s.timer->timeToCompleteLevel, held - 1.f, 0.02f);
}

TEST(TimeController, RestartAtTenSecondsAndTheDelayedFail) {
    Scene s = WithTime(1.f);
    ASSERT_TRUE(s.h.RunUntil([] { return TimeController::isTimeOver.Get(); }, 2));
    // Clears the time-up and sets 10 s, whatever the level's own limit was, here 1 s.
    s.timer->starton_failtime();
    EXPECT_FALSE(TimeController::isTimeOver.Get());
    EXPECT_EQ(s.timer->timeToCompleteLevel, 10.f);
    // Hidden by hand, so that only the delayed routine can bring it back. The checks at 1.9 s and
    // 2.1 s enclose its 2 s delay.
    s.failPanel->SetActive(false);
    s.timer->StartRoutine(s.timer->Delay(2.f));
    s.h.Seconds(1.9);
    EXPECT_FALSE(s.failPanel->activeSelf());
    s.h.Seconds(0.2);
    EXPECT_TRUE(s.failPanel->activeSelf());
    EXPECT_TRUE(s.h.Logged("waiting p failing"));
}
