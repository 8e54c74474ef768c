/*
 * Drives a coasting car into a trigger that replaces it with a fall animation, then follows the
 * scene until the car is back. While the animation shows, the car, its camera and the controls are
 * all off. Afterwards the car and camera return, with the car at the landing object's position and
 * heading.
 */
#include <gtest/gtest.h>

#include "transport/CarTransGameControllerFixture.h"
#include "transport/Level5CutScene.h"

using engine::GameObject;
using engine::Vec3;
using flowtest::Scene;
using flowtest::SceneOptions;
using velmorin::Level5CutScene;

TEST(Level5CutScene, TheCarFallsAsAnAnimationForTenSecondsAndComesBackAtTheNewPlace) {
    Level5CutScene* cut = nullptr;
    GameObject *fall = nullptr, *landing = nullptr, *zone = nullptr;
    SceneOptions o;
    // The callback fills the outer pointers while the Scene is being built, so they may be used
    // only after that.
    o.extra = [&](Scene& s) {
        fall = &s.e.CreateObject("FallAnimation");
        fall->SetActive(false);
        landing = &s.e.CreateObject("Landing");
        landing->transform().localPosition = Vec3(0, 0.05f, 80);
        landing->transform().localRotation = engine::EulerDegrees(Vec3(0, 90, 0));
        zone = &s.Box("FallZone", {0, 1, 8}, {6, 2, 2}, true);
        cut = &zone->AddComponent<Level5CutScene>();
        cut->Animations_Fall = fall;
        cut->transform_Pos = landing;
        cut->Car = s.vehicles[0];
    };
    Scene s(o);
    s.Car()->throttleInput = 0;
    s.controls->SetActive(false);
    // With no throttle, this starting speed alone carries the car along z to the zone.
    s.Vehicle()->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 8});
    ASSERT_TRUE(s.h.RunUntil([&] { return fall->activeSelf(); }, 3));
    EXPECT_EQ(s.h.console().Count(engine::LogLevel::Info, "dhjfvge"), 2);
    EXPECT_FALSE(s.Vehicle()->activeSelf());
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    // Checks at 9.9 and 10.1 seconds bracket the ten-second animation from both sides.
    s.h.Seconds(9.9);
    EXPECT_FALSE(s.Vehicle()->activeSelf());
    s.h.Seconds(0.2);
    EXPECT_TRUE(s.Vehicle()->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_FALSE(fall->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());  // the controls come back through another component
    s.h.Frames(3);
    EXPECT_NEAR(s.Vehicle()->transform().position().z, 80.f, 0.1f);
    EXPECT_NEAR(s.Vehicle()->transform().eulerAngles().y, 90.f, 0.5f);
}
