/*
 * Throws a car carrying Stayable into the air and checks that its spin is stopped once when the
 * ground gets out of reach, then that steering moves the attached model along z. The check flag is
 * the visible sign of the state: it turns true near the ground and false when the spin has been
 * stopped.
 */
#include <gtest/gtest.h>

#include "offroad/Stayable.h"
#include "transport/AllowJumpFixture.h"

using jumptest::Road;
using velmorin::Stayable;

TEST(Stayable, RisingOutOfReachStopsTheSpinOnceAndSteeringShiftsTheModel) {
    Road r(-1, false);
    auto& stay = r.car->AddComponent<Stayable>();
    for (auto* w : r.car->GetComponentsInChildren<engine::WheelCollider>()) stay.WhellCol.push_back(w);
    engine::GameObject& model = r.e.CreateObject("Model", r.car);
    stay.carModel = &model;
    stay.number = 3;
    r.Steps(30);
    stay.check = false;
    r.Steps(20);
    EXPECT_FALSE(stay.check);  // standing on its wheels: nothing to do

    auto* rb = r.car->GetComponent<engine::Rigidbody>();
    rb->SetVelocity({0, 14, 0});
    rb->SetAngularVelocity({0, 2, 0});
    ASSERT_TRUE(r.h.RunUntil([&] { return stay.check; }, 1)) << "just off the ground the ray still finds it";
    ASSERT_TRUE(r.h.RunUntil([&] { return !stay.check; }, 2));
    EXPECT_GT(r.car->transform().position().y, 3.f);
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-3f);
    // Still out of reach: a new spin is left alone.
    rb->SetAngularVelocity({0, 2, 0});
    // With check already false the new spin must survive; the limit of 1.5 leaves room for damping
    // from 2.
    r.Steps(3);
    EXPECT_GT(glm::length(rb->angularVelocity()), 1.5f);

    const float z = model.transform().position().z - r.car->transform().position().z;
    r.controls->SetActive(false);  // the game, not the player's controls, holds the steering here
    r.ctl->steerInput = 1;
    r.Steps(5);
    const float shifted = model.transform().position().z - r.car->transform().position().z;
    // Five steps of 40 * 0.02 = 0.8 make 4 units. Both readings are relative to the car, so its
    // own motion cancels out.
    EXPECT_NEAR(shifted - z, 5 * 40 * 0.02f, 0.05f);
}
