/*
 * Checks the roll a car makes in free flight: how long it lasts in real time, what it switches
 * while running and what it puts back. The helper waits for the roll to begin, changes the time
 * scale, then times it until the flag drops; the other test stops partway to read angle, cameras
 * and spin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "transport/AllowJumpFixture.h"

using jumptest::Road;
using velmorin::CarAutoRotation;

namespace {

// The car starts high in the air inside the lip, so the roll runs in free flight.
double RollRealSeconds(float timeScale, Road& r, float* gravityDuring = nullptr) {
    EXPECT_TRUE(r.h.RunUntil([&] { return r.roll->CarRotation; }, 1));
    // Set only once the roll has begun, so the wait above still runs at the road's own scale.
    r.e.time().SetTimeScale(timeScale);
    const double start = r.e.time().realtimeSinceStartup();
    r.h.Frame();
    // Read one frame into the roll, because gravity is back at -9.8 when the helper returns.
    if (gravityDuring) *gravityDuring = r.physics.gravity().y;
    r.h.RunUntil([&] { return !r.roll->CarRotation; }, 5);
    return r.e.time().realtimeSinceStartup() - start;
}

}  // namespace

TEST(CarAutoRotation, OneRollTakesOnePointEightSecondsOfRealTimeAlsoInSlowMotion) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        Road r(0, true, {0, 40, 0});
        float during = 0;
        const double took = RollRealSeconds(scale, r, &during);
        EXPECT_NEAR(took, 1.8, 0.04);
        EXPECT_FLOAT_EQ(during, -10.f);
        EXPECT_FLOAT_EQ(r.physics.gravity().y, -9.8f);
        EXPECT_EQ(r.roll->RotationAngle, 0.f);
        EXPECT_TRUE(r.parachute->activeSelf());
        EXPECT_FALSE(r.stuntCam->activeSelf());
        EXPECT_TRUE(r.manager->activePlayerCamera->enabled());
        EXPECT_TRUE(r.controls->activeSelf());
        // Upright again, heading kept.
        const engine::Vec3 up = r.car->transform().up();
        EXPECT_GT(up.y, 0.99f);
    }
}

TEST(CarAutoRotation, DuringTheRollTheStuntCameraShowsAndPhysicsSpinIsCancelled) {
    Road r(0, true, {0, 40, 0});
    ASSERT_TRUE(r.h.RunUntil([&] { return r.roll->CarRotation; }, 1));
    EXPECT_EQ(r.roll->cam.Get(), r.stuntCam);
    EXPECT_EQ(r.e.time().timeScale(), 1.f);
    r.Steps(2);
    EXPECT_TRUE(r.stuntCam->activeSelf());
    EXPECT_FALSE(r.manager->activePlayerCamera->enabled());
    auto* rb = r.car->GetComponent<engine::Rigidbody>();
    rb->SetAngularVelocity({3, 3, 3});
    // At 4 degrees a step a full turn takes 90 steps, which over 1.8 s is 0.02 s each.
    r.Steps(23);  // 25 steps: 100 degrees
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-3f);
    EXPECT_NEAR(r.roll->RotationAngle, 100.f, 0.01f);
    // Rolled about the car's own forward axis by that much.
    const engine::Vec3 up = r.car->transform().up();
    // For a roll about a level axis up.y is the cosine of the angle, about -0.17 here; the clamp
    // keeps rounding from pushing acos out of its range.
    EXPECT_NEAR(std::acos(glm::clamp(up.y, -1.f, 1.f)) * engine::kRad2Deg, 100.f, 0.5f);
}
