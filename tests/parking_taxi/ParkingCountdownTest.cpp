// The two countdowns of the parking and taxi levels on their own: the clock text, the time slot by
// level index modulo 10, the single time-up, ten more seconds after it, and the game-over stop.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "parking_taxi/TimeControllerParking.h"
#include "parking_taxi/Time_Parking_Taxi.h"
#include "platform/engine/Engine.h"
#include "state/Constants.h"

using velmorin::ParkingCountdown;
using velmorin::Time_Parking_Taxi;
using velmorin::TimeControllerParking;

// Seconds are cut down, not rounded: 239.9 s reads 03:59 and 0.4 s reads 00:00. A time below zero
// also reads 00:00, so no minus sign reaches the screen.
TEST(ParkingCountdown, TheClockReadsMinutesAndTwoDigitSecondsAndZeroOnceRunOut) {
    const struct {
        float t;
        const char* shown;
    } cases[] = {{95.4f, "01:35"}, {7.f, "00:07"}, {60.f, "01:00"}, {0.4f, "00:00"}, {-0.3f, "00:00"}, {239.9f, "03:59"}};
    for (const auto& c : cases) EXPECT_EQ(ParkingCountdown::FormatClock(c.t), c.shown) << c.t;
}

TEST(ParkingCountdown, TheTimeComesFromTheLevelsSlotAndRunsOutOnceThenTenMoreSeconds) {
    harness::Harness h;
    h.console().SetCapture(true);
    // Level 13 modulo 10 picks slot 3, whose time of 2 s keeps the test short.
    velmorin::Constants::SetPref("SelectedLevelIndexParking", 13);
    Time_Parking_Taxi* clock = nullptr;
    {
        // The block closes the build scope before the first frame, so the times are set by the
        // time the clock starts.
        engine::Engine::BuildScope build(h.engine());
        clock = &h.engine().CreateObject("Clock").AddComponent<Time_Parking_Taxi>();
        clock->timeToCompleteLevels = {120, 180, 200, 2, 160, 240, 200, 210, 180, 150};
    }
    h.Frame();
    EXPECT_EQ(clock->remainder, 3);
    h.Seconds(2.5);
    EXPECT_TRUE(ParkingCountdown::isTimeOver.Get());
    // Two more seconds after the time-up give a repeated message the chance to appear.
    h.Seconds(2);
    EXPECT_EQ(h.console().Count(engine::LogLevel::Info, "after p failing"), 1);
    // This clears the time-up and grants ten seconds: 9.5 s later the clock is still running, and
    // at 10.5 s it has run out a second time.
    clock->starton_failtime();
    EXPECT_FALSE(ParkingCountdown::isTimeOver.Get());
    h.Seconds(9.5);
    EXPECT_FALSE(ParkingCountdown::isTimeOver.Get());
    h.Seconds(1);
    EXPECT_TRUE(ParkingCountdown::isTimeOver.Get());
    EXPECT_EQ(h.console().Count(engine::LogLevel::Info, "after p failing"), 2);
}

TEST(ParkingCountdown, TheOtherCountdownStandsWhollyStillWhileTheGameIsOver) {
    harness::Harness h;
    velmorin::Constants::SetPref("SelectedLevelIndexParking", 0);
    TimeControllerParking* clock = nullptr;
    {
        engine::Engine::BuildScope build(h.engine());
        clock = &h.engine().CreateObject("Clock").AddComponent<TimeControllerParking>();
        clock->timeToCompleteLevels = {30};
    }
    h.Frame();
    EXPECT_FALSE(TimeControllerParking::isGameOver.Get()) << "cleared at start";
    h.Seconds(1);
    // The comparisons below are exact, since a clock that stands still must not lose even one
    // frame's time.
    const float left = clock->timeToCompleteLevel;
    TimeControllerParking::isGameOver = true;
    h.Seconds(2);
    EXPECT_EQ(clock->timeToCompleteLevel, left);
    // Game over is lifted before the pause is set, so the last check rests on the pause alone.
    TimeControllerParking::isGameOver = false;
    ParkingCountdown::isGamePaused = true;
    h.Seconds(1);
    EXPECT_EQ(clock->timeToCompleteLevel, left) << "paused";
}
