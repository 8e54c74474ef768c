/*
 * Sends a car into a fail zone and expects the fail panel, then leaves an untagged object in an
 * identical zone and expects none.
 */
#include <gtest/gtest.h>

#include "offroad/FailFirstMode.h"
#include "transport/CarTransGameControllerFixture.h"

using flowtest::Scene;
using flowtest::SceneOptions;

TEST(FailFirstMode, ThePlayerTouchingAFailZoneFailsTheLevelAtOnce) {
    engine::GameObject* zone = nullptr;
    SceneOptions o;
    o.extra = [&zone](Scene& s) {
        zone = &s.Box("Water", {0, 1, 6}, {8, 2, 2}, true);
        zone->AddComponent<velmorin::FailFirstMode>();
    };
    Scene s(o);
    s.controls->SetActive(false);
    s.Vehicle()->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 6});
    ASSERT_TRUE(s.h.RunUntil([&] { return s.failPanel->activeSelf(); }, 3));
    // Accepts z from 2 to 5, so the panel must show before the car reaches the zone's own position
    // at z 6.
    EXPECT_NEAR(s.Vehicle()->transform().position().z, 3.5f, 1.5f);  // on the zone's edge, not later
}

TEST(FailFirstMode, OthersPassUnharmed) {
    engine::GameObject* zone = nullptr;
    SceneOptions o;
    o.extra = [&zone](Scene& s) {
        zone = &s.Box("Water", {0, 1, 6}, {8, 2, 2}, true);
        zone->AddComponent<velmorin::FailFirstMode>();
    };
    Scene s(o);
    engine::GameObject& w = flowtest::Walker(s.e, {0, 1, 6}, "Crate");
    // Set before any frame runs; the object already stands at the zone's position, so distance is
    // not what spares it.
    w.tag = "Untagged";
    s.h.Frames(5);
    EXPECT_FALSE(s.failPanel->activeSelf());
}
