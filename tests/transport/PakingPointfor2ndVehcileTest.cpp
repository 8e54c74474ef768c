/*
 * Drives a car onto the truck's deck and follows the delivery through to the win. Reaching the bay
 * takes the car out of the player's control and shows the parking image, which goes away after
 * about 3.5 seconds; the complete panel and the reward follow at seven. The second test switches
 * the bay component off in between and expects the remaining steps not to happen.
 */
#include <gtest/gtest.h>

#include "state/Constants.h"
#include "transport/TruckLoadingFixture.h"

using flowtest::TruckScene;
using velmorin::Constants;

TEST(PakingPointfor2ndVehcile, TheLevelIsWonSevenSecondsAfterTheCarEntersTheBay) {
    TruckScene t(true);
    // Known starting values let the checks at the end read the exact reward and the newly unlocked
    // level.
    Constants::SetPref("Cash", 50);
    Constants::SetPref("UnlockedLevels", 0);
    ASSERT_TRUE(t.DriveToZone());
    ASSERT_TRUE(t.s.h.RunUntil([&] { return t.s.parkingImage->activeSelf(); }, 15)) << "the car never reached the bay";
    const double arrived = t.s.e.time().timeAsDouble();
    vehicle::VehicleController* car = t.s.Car();
    EXPECT_FALSE(car->enabled());
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(t.truck.effects->activeSelf());
    EXPECT_FALSE(t.truck.bay->activeSelf());
    EXPECT_FALSE(t.s.camera->activeSelf());
    EXPECT_TRUE(t.s.h.Logged("yeeeeeeeeeeeeee"));

    // Frozen on the deck.
    const engine::Vec3 parked = t.s.Vehicle()->transform().position();
    // Waits are measured from the arrival time, so the time used by earlier steps does not add to
    // the later ones.
    t.s.h.RunUntil([&] { return t.s.e.time().timeAsDouble() - arrived >= 3.4; }, 4);
    EXPECT_TRUE(t.s.parkingImage->activeSelf());
    t.s.h.Seconds(0.2);
    EXPECT_FALSE(t.s.parkingImage->activeSelf());
    EXPECT_NEAR(t.s.Vehicle()->transform().position().z, parked.z, 0.05f);
    // The car must still be standing on the deck and not have dropped through or off it.
    EXPECT_GT(t.s.Vehicle()->transform().position().y, flowtest::kDeckTop - 0.2f);

    t.s.h.RunUntil([&] { return t.s.e.time().timeAsDouble() - arrived >= 6.9; }, 4);
    EXPECT_FALSE(t.s.completePanel->activeSelf());
    EXPECT_EQ(Constants::Getprefs("Cash"), 50);
    t.s.h.Seconds(0.15);
    EXPECT_TRUE(t.s.completePanel->activeSelf());
    EXPECT_TRUE(t.s.hud->succeeded());
    EXPECT_EQ(Constants::Getprefs("Cash"), 50 + 100);  // level 0's reward, no coins picked up
    EXPECT_EQ(Constants::Getprefs("UnlockedLevels"), 1);
}

TEST(PakingPointfor2ndVehcile, DisablingTheBayComponentCancelsTheWin) {
    TruckScene t(true);
    ASSERT_TRUE(t.DriveToZone());
    ASSERT_TRUE(t.s.h.RunUntil([&] { return t.s.parkingImage->activeSelf(); }, 15));
    t.truck.delivery->SetEnabled(false);
    // Eight seconds is past both the 3.5 and the 7 second steps, so the image staying up shows
    // that neither ran.
    t.s.h.Seconds(8);
    EXPECT_FALSE(t.s.completePanel->activeSelf());
    EXPECT_TRUE(t.s.parkingImage->activeSelf());
}
