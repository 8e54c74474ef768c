/*
 * Drives level 0's car into the loading zone of a car carrier and follows what the loading does
 * with it. With the ramp already down the car gets the climb throttle in the same frame; with the
 * ramp up its controller stays off for five seconds first. Each test starts with DriveToZone,
 * which holds the gas until the zone is switched off and returns false if that takes longer than
 * 20 s.
 */
#include <gtest/gtest.h>

#include "transport/Big_Truck_Manager.h"
#include "transport/TruckLoadingFixture.h"

using flowtest::TruckScene;
using engine::GameObject;

TEST(TruckLoading, RampAlreadyDownTheCarClimbsAtOnceAndTheCameraHandsBackAfterFiveSeconds) {
    TruckScene t(true);
    GameObject* heli = nullptr;
    {
        engine::Engine::BuildScope scope(t.s.e);
        heli = &t.s.e.CreateObject("Heli");
        // Built inactive, so the checks below can see the loading switch it on together with its
        // camera and off again afterwards.
        heli->SetActive(false);
        t.s.e.CreateObject("HeliManager").AddComponent<velmorin::Big_Truck_Manager>().heli = heli;
    }
    EXPECT_FALSE(t.truck.loadingCamera->activeSelf());
    ASSERT_TRUE(t.DriveToZone());
    vehicle::VehicleController* car = t.s.Car();
    // Same frame: lined up, the controls gone, the climb throttle on.
    EXPECT_EQ(car->throttleInput, velmorin::TruckLoading::kClimbThrottle);
    EXPECT_EQ(car->handbrakeInput, 0.f);
    EXPECT_NEAR(t.s.Vehicle()->transform().position().x, 0.f, 1e-3f);
    EXPECT_FALSE(t.s.controls->activeSelf());
    EXPECT_TRUE(t.truck.loadingCamera->activeSelf());
    EXPECT_TRUE(heli->activeSelf());
    EXPECT_FALSE(t.s.innerCamera->GetComponent<engine::Camera>()->enabled());
    EXPECT_TRUE(t.s.h.Logged("0"));

    // 4.9 s and then 0.2 s more enclose the five seconds after which the view goes back to the
    // player.
    t.s.h.Seconds(4.9);
    EXPECT_TRUE(t.truck.loadingCamera->activeSelf());
    // Up the ramp under its own power.
    EXPECT_GT(t.s.Vehicle()->transform().position().y, 0.5f);
    t.s.h.Seconds(0.2);
    EXPECT_FALSE(t.truck.loadingCamera->activeSelf());
    EXPECT_FALSE(heli->activeSelf());
    EXPECT_TRUE(t.s.innerCamera->GetComponent<engine::Camera>()->enabled());
}

TEST(TruckLoading, RampUpTheCarWaitsFiveSecondsWithItsControllerOffThenDrivesUp) {
    TruckScene t(false);
    ASSERT_TRUE(t.DriveToZone());
    vehicle::VehicleController* car = t.s.Car();
    EXPECT_FALSE(car->enabled());
    // Taken after the line-up, so the later comparison measures only drift during the wait.
    const float z = t.s.Vehicle()->transform().position().z;
    t.s.h.Seconds(4.8);
    EXPECT_FALSE(car->enabled());
    EXPECT_NEAR(t.s.Vehicle()->transform().position().z, z, 0.15f);  // held at the zone
    EXPECT_FALSE(t.s.Vehicle()->transform().Find("All Audio Sources")->gameObject().activeSelf());
    t.s.h.Seconds(0.3);
    EXPECT_TRUE(car->enabled());
    EXPECT_EQ(car->throttleInput, velmorin::TruckLoading::kClimbThrottle);
    EXPECT_TRUE(t.s.Vehicle()->transform().Find("All Audio Sources")->gameObject().activeSelf());
    // Local Euler angles read back as 0 to 360. The lowered ramp is at -asin(1.2 / 6), about -11.5
    // degrees, and so reads about 348.5.
    EXPECT_NEAR(t.truck.ramp->transform().localEulerAngles().x, 360.f + flowtest::kRampDown, 0.1f);
    // Up onto the deck and into the bay.
    EXPECT_TRUE(t.s.h.RunUntil([&] { return t.s.parkingImage->activeSelf(); }, 15));
    EXPECT_GT(t.s.Vehicle()->transform().position().y, flowtest::kDeckTop - 0.2f);
}

TEST(TruckLoading, ASecondContactWithTheZoneCannotRestartTheLoading) {
    TruckScene t(true);
    ASSERT_TRUE(t.DriveToZone());
    EXPECT_FALSE(t.truck.zone->activeSelf());
    t.s.h.Seconds(1);
    // The car is past the zone and the zone is off: no second line-up snapped it back.
    EXPECT_GT(t.s.Vehicle()->transform().position().z, 13.f);
}
