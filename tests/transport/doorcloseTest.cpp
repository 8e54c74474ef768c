/*
 * Places bodies in door zones and reads the "slide" flag of the doors' Animators, which the zone
 * components set on entry and clear on exit. The double door reacts to any body here, the garage
 * only to the player, so the same untagged crate opens one and not the other. Each move is
 * followed by three frames for the contact to register.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/anim/Animator.h"
#include "transport/CarTransGameControllerFixture.h"
#include "transport/GarageAnim.h"
#include "transport/doorclose.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Builds a door with its own two-state controller, in which "slide" alone decides the state: true
// leads from Closed to Open, false leads back. Call it inside a BuildScope, as both tests do.
engine::Animator& SlidingDoor(engine::Engine& e, const std::string& name) {
    auto c = std::make_shared<engine::AnimatorController>("Door");
    c->AddParameter("slide", engine::AnimatorParameterType::Bool);
    c->AddState("Closed", 1.f, true);
    c->AddState("Open", 1.f, false);
    c->AddTransition("Closed", "Open").If("slide");
    c->AddTransition("Open", "Closed").IfNot("slide");
    auto& a = e.CreateObject(name).AddComponent<engine::Animator>();
    a.SetController(c);
    return a;
}

}  // namespace

TEST(doorclose, AnythingNearOpensBothDoorsAndLeavingClosesThem) {
    harness::Harness h;
    h.console().SetCapture(true);
    auto& e = h.engine();
    engine::Animator *left, *right;
    {
        engine::Engine::BuildScope scope(e);
        left = &SlidingDoor(e, "Left");
        right = &SlidingDoor(e, "Right");
        GameObject& zone = e.CreateObject("DoorZone");
        zone.AddComponent<engine::BoxCollider>(Vec3(6, 3, 6)).SetTrigger(true);
        auto& d = zone.AddComponent<velmorin::doorclose>();
        d.leftdoor = &left->gameObject();
        d.rightdoor = &right->gameObject();
    }
    h.Frame();
    GameObject& crate = flowtest::Walker(e, {0, 1, 0}, "Crate");
    // Takes away whatever tag the walker came with, to show that the tag does not matter to this
    // door.
    crate.tag = "Untagged";
    h.Frames(3);
    EXPECT_TRUE(left->GetBool("slide"));
    EXPECT_TRUE(right->GetBool("slide"));
    EXPECT_TRUE(h.Logged("Animation play"));
    // The zone reaches 3 m from its centre, so 30 m away is a clear exit.
    crate.transform().localPosition = Vec3(0, 1, 30);
    h.Frames(3);
    EXPECT_FALSE(left->GetBool("slide"));
    EXPECT_FALSE(right->GetBool("slide"));
    EXPECT_TRUE(h.Logged("Animation exit"));
}

TEST(GarageAnim, OnlyThePlayerOpensTheGarage) {
    harness::Harness h;
    auto& e = h.engine();
    engine::Animator* door;
    {
        engine::Engine::BuildScope scope(e);
        door = &SlidingDoor(e, "GarageDoor");
        GameObject& zone = e.CreateObject("GarageZone");
        zone.AddComponent<engine::BoxCollider>(Vec3(6, 3, 6)).SetTrigger(true);
        zone.AddComponent<velmorin::GarageAnim>().GarageDoor = &door->gameObject();
    }
    h.Frame();
    GameObject& crate = flowtest::Walker(e, {0, 1, 0}, "Crate");
    crate.tag = "Untagged";
    h.Frames(3);
    EXPECT_FALSE(door->GetBool("slide"));
    // Keeps the tag that Walker gives it, unlike the crate. The crate stays in the zone, so the
    // flag can only change because of this second body.
    GameObject& player = flowtest::Walker(e, {0, 1, 0});
    h.Frames(3);
    EXPECT_TRUE(door->GetBool("slide"));
    // The crate is still inside, yet the door must close: only the player's leaving counts.
    player.transform().localPosition = Vec3(0, 1, 40);
    h.Frames(3);
    EXPECT_FALSE(door->GetBool("slide"));
}
