#include <gtest/gtest.h>

#include "offroad/RoadDetection.h"
#include "transport/AllowJumpFixture.h"

using jumptest::Road;

TEST(RoadDetection, TheFirstRoadTakesTheParachuteDownOtherGroundDoesNot) {
    Road r(-1, true);
    {
        engine::Engine::BuildScope scope(r.e);
        engine::GameObject& sensor = r.e.CreateObject("RoadSensor", r.car);
        sensor.AddComponent<engine::BoxCollider>(engine::Vec3(1.6f, 0.8f, 3.8f)).SetTrigger(true);
        sensor.AddComponent<velmorin::RoadDetection>();
        r.Box("Road", {0, -0.13f, 40}, {8, 0.3f, 12}).tag = "Road";
    }
    r.parachute->SetActive(true);
    // The on-screen controls write the pedals each frame, so the test holds the gas down each frame.
    const auto at = [&](float z) {
        r.ctl->throttleInput = 1;
        return r.car->transform().position().z > z;
    };
    // Over the untagged ground and through the run-up trigger: the parachute stays.
    ASSERT_TRUE(r.h.RunUntil([&] { return at(20); }, 10));
    EXPECT_TRUE(r.parachute->activeSelf());
    ASSERT_TRUE(r.h.RunUntil([&] { return !r.parachute->activeSelf() || at(60); }, 5));
    EXPECT_FALSE(r.parachute->activeSelf());
    EXPECT_GT(r.car->transform().position().z, 32.f);
}
