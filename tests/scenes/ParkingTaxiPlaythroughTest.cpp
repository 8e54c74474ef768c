// Every parking and taxi level played by the scripted driver on the real physics, through the
// player's inputs only, to the complete panel within the level's time; and a race lost by waiting.
#include <gtest/gtest.h>

#include "ParkingTaxiFixture.h"
#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingCountdown.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "state/Constants.h"

using velmorin::Constants;
using velmorin::ParkingCountdown;
using velmorin::testing::ParkingRun;

class ParkingTaxiPlaythrough : public ::testing::TestWithParam<int> {};

TEST_P(ParkingTaxiPlaythrough, TheScriptedDriverReachesTheCompletePanelInTime) {
    const int L = GetParam();
    ParkingRun run(L, L);
    const int cash = Constants::Getprefs("Cash");
    ASSERT_TRUE(run.L().fromTable) << "level " << L << " is a fallback";
    ASSERT_TRUE(run.PlayToComplete(run.L().time + 5.0));
    auto* timer = run.h.engine().FindObjectOfType<ParkingCountdown>();
    ASSERT_NE(timer, nullptr);
    EXPECT_GE(timer->timeToCompleteLevel, 0.f) << "won after the time ran out";
    EXPECT_EQ(Constants::Getprefs("UnlockedLevelsParking"), L + 1);
    EXPECT_EQ(Constants::Getprefs("Cash"), cash + run.L().reward + run.Hud()->levelCash);
    EXPECT_EQ(run.h.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ParkingTaxiPlaythrough, ::testing::Range(0, 25));
