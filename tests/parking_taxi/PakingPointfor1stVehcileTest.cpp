/*
 * Rolls the first car into a parking bay and follows the handover to a second car. Parking hides
 * the bay, takes control from the car and holds it in the marker's pose; after five seconds the
 * next car and the next bay come on, and the camera and the vehicle manager switch to that car.
 */
#include <gtest/gtest.h>

#include "parking_taxi/PakingPointfor1stVehcile.h"
#include "transport/CarTransGameControllerFixture.h"

using engine::GameObject;
using engine::Vec3;
using flowtest::Scene;
using flowtest::SceneOptions;
using velmorin::PakingPointfor1stVehcile;

TEST(PakingPointfor1stVehcile, TheFirstCarParksInTheBaysPoseAndTheSecondTakesOverFiveSecondsLater) {
    PakingPointfor1stVehcile* bay1 = nullptr;
    GameObject *bay = nullptr, *marker = nullptr, *nextBay = nullptr, *second = nullptr;
    SceneOptions o;
    // The Scene constructor runs this callback, so the pointers declared above are filled once s
    // exists.
    o.extra = [&](Scene& s) {
        bay = &s.Box("Bay1", {0, 1, 10}, {4, 2, 3}, true);
        bay->tag = "ParkPoint";
        GameObject& lines = s.e.CreateObject("Lines", bay);
        s.e.CreateObject("Paint", &lines);
        // No field is given this marker. The component has to find it below the bay by itself,
        // which the Cube check confirms.
        marker = &s.e.CreateObject("ParkedPose", &lines);
        // The pose is off the bay's centre by 0.4 in x and 0.5 in z and turned by 8 degrees, so
        // the checks can tell it from the bay's own pose.
        marker->transform().SetPosition(Vec3(0.4f, 0.05f, 10.5f));
        marker->transform().SetRotation(engine::EulerDegrees(Vec3(0, 8, 0)));
        nextBay = &s.Box("Bay2", {10, 1, 40}, {4, 2, 3}, true);
        nextBay->SetActive(false);
        second = s.vehicles[1];  // level 1's car serves as the second vehicle here
        bay1 = &s.vehicles[0]->AddComponent<PakingPointfor1stVehcile>();
        bay1->Nextcar = second;
        bay1->Next_ParkingPoint = nextBay;
    };
    Scene s(o);
    EXPECT_TRUE(s.Car()->canControl);
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_EQ(bay1->allAudios.Get(), &s.Vehicle()->transform().Find("All Audio Sources")->gameObject());

    s.controls->SetActive(false);
    s.Vehicle()->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 6});
    ASSERT_TRUE(s.h.RunUntil([&] { return s.parkingImage->activeSelf(); }, 4));
    EXPECT_EQ(bay1->Cube.Get(), marker);
    // The marker goes inactive along with the bay above it, yet its pose still has to hold the
    // car.
    EXPECT_FALSE(bay->activeSelf());
    EXPECT_FALSE(s.Car()->enabled());
    EXPECT_FALSE(s.Car()->canControl);
    EXPECT_FALSE(bay1->allAudios->activeSelf());
    s.h.Seconds(1);
    // Parked in the marker's pose and held there.
    EXPECT_NEAR(s.Vehicle()->transform().position().x, 0.4f, 0.05f);
    EXPECT_NEAR(s.Vehicle()->transform().position().z, 10.5f, 0.05f);
    EXPECT_NEAR(s.Vehicle()->transform().eulerAngles().y, 8.f, 0.5f);

    // 1 + 3.8 = 4.8 s after parking the second car is still off; another 0.3 s passes the
    // five-second mark.
    s.h.Seconds(3.8);
    EXPECT_FALSE(second->activeSelf());
    s.h.Seconds(0.3);
    EXPECT_FALSE(s.parkingImage->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(nextBay->activeSelf());
    EXPECT_EQ(s.chase->playerCar.Get(), second->GetComponent<vehicle::VehicleController>());
    EXPECT_EQ(vehicle::VehicleSceneManager::Instance()->activeVehicle(), second->GetComponent<vehicle::VehicleController>());
    EXPECT_TRUE(s.h.Logged("yeeeeeeeeeeeeee111"));
}
