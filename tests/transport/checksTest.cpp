/*
 * Puts a body inside a trigger and checks the effect on another object: one trigger shows an
 * object for two seconds, the other enables a collider for good measure of the chain between them.
 * Both scenes are built first and given a frame before the body appears, and three more frames let
 * the contact register.
 */
#include <gtest/gtest.h>

#include "transport/CarTransGameControllerFixture.h"
#include "transport/EdgeClimbTriggerActivate.h"
#include "transport/checks.h"

using engine::GameObject;
using engine::Vec3;

TEST(checks, APassingBodyFlashesTheEffectForTwoSeconds) {
    harness::Harness h;
    auto& e = h.engine();
    GameObject* effect;
    {
        engine::Engine::BuildScope scope(e);
        effect = &e.CreateObject("Sparkle");
        effect->SetActive(false);
        GameObject& gate = e.CreateObject("Gate");
        gate.AddComponent<engine::BoxCollider>(Vec3(4, 2, 1)).SetTrigger(true);
        gate.AddComponent<velmorin::checks>().partcle = effect;
    }
    h.Frame();
    flowtest::Walker(e, {0, 0.5f, 0});
    h.Frames(3);
    EXPECT_TRUE(effect->activeSelf());
    // The contact came within the three frames before, so 1.8 s is still inside the two seconds
    // and the further 0.3 s is past them.
    h.Seconds(1.8);
    EXPECT_TRUE(effect->activeSelf());
    h.Seconds(0.3);
    EXPECT_FALSE(effect->activeSelf());
}

TEST(EdgeClimbTriggerActivate, APassingBodyEnablesTheOtherTrigger) {
    harness::Harness h;
    auto& e = h.engine();
    engine::Collider* ledge;
    {
        engine::Engine::BuildScope scope(e);
        GameObject& l = e.CreateObject("Ledge");
        // Raised 3 and set 5 ahead, well away from the walker, so only the trigger at the foot can
        // be what enables it.
        l.transform().localPosition = Vec3(0, 3, 5);
        ledge = &l.AddComponent<engine::BoxCollider>(Vec3(2));
        ledge->SetTrigger(true);
        ledge->SetEnabled(false);
        GameObject& foot = e.CreateObject("Foot");
        foot.AddComponent<engine::BoxCollider>(Vec3(2)).SetTrigger(true);
        foot.AddComponent<velmorin::EdgeClimbTriggerActivate>().triggerToActivate = ledge;
    }
    h.Frame();
    flowtest::Walker(e, {0, 0.5f, 0});
    h.Frames(3);
    EXPECT_TRUE(ledge->enabled());
}
