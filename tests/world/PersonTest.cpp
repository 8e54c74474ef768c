#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "harness/Harness.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/Renderer.h"
#include "platform/shooter/Figure.h"
#include "world/models/Person.h"

namespace {

using engine::Vec3;

constexpr float kDt = 1.f / 60;

struct PersonFixture : ::testing::Test {
    harness::Harness h;
    engine::GameObject& walker = h.engine().CreateObject("Walker");
    std::shared_ptr<engine::Material> shirt =
        engine::Materials::Define("TestShirt", "Standard", [](engine::Material& m) { m.SetColor({0, 0, 1, 1}); });
    engine::GameObject& model = velmorin::models::BuildPerson(h.engine(), walker, {shirt, nullptr, nullptr, nullptr});
    engine::Animator& animator = *model.GetComponent<engine::Animator>();
    shooter::FigureMotion& motion = *model.GetComponent<shooter::FigureMotion>();

    engine::Transform& At(const std::string& path) {
        engine::Transform* t = model.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? *t : model.transform();
    }
    // Walks the person's parent along +Z (nothing pushes a body: the figure measures its steps).
    void Move(float metresPerSecond, float seconds) {
        const float dt = kDt;
        for (float t = 0; t < seconds; t += dt) {
            walker.transform().localPosition += Vec3(0, 0, metresPerSecond * dt);
            h.Frame();
        }
    }
};

// The figure's paths are the kit's, so garments and hats are found where callers look for them.
TEST_F(PersonFixture, IsDressedAlongTheKitsPaths) {
    auto material = [&](const std::string& path) {
        auto* r = At(path).gameObject().GetComponent<engine::Renderer>();
        return r ? r->sharedMaterial() : nullptr;
    };
    EXPECT_EQ(material("Hips/Torso"), shirt);
    EXPECT_EQ(material("Hips/Torso/ArmL/UpperArm"), shirt);
    EXPECT_EQ(material("Hips/Torso/ArmR/Elbow/Forearm"), shirt);
    ASSERT_NE(material("Hips/Torso/ArmR/Elbow/Hand"), nullptr);
    EXPECT_NE(material("Hips/Torso/ArmR/Elbow/Hand"), shirt) << "hands stay bare";
    EXPECT_NE(material("Hips/Pelvis/LegL/Knee/Boot"), material("Hips/Pelvis/LegL/Knee/Shin"));
    EXPECT_NE(model.transform().Find("Hips/Head"), nullptr);
    // Standing: the head at a grown-up's height, the feet on the ground.
    EXPECT_NEAR(At("Hips/Head").position().y, 1.77f, 0.05f);
    EXPECT_LT(At("Hips/Pelvis/LegL/Knee/Boot").gameObject().GetComponent<engine::Renderer>()->bounds().min().y, 0.02f);
}

// Standing, walking, running, aiming and sitting down are the animator's states, set by how the
// person moves; the limbs move with them.
TEST_F(PersonFixture, MovesThroughItsAnimatorAsItWalksRunsAimsAndSits) {
    h.Frames(10);
    EXPECT_EQ(animator.currentStateName(), "Idle");

    Move(1.4f, 0.5f);
    EXPECT_EQ(animator.currentStateName(), "Walk");
    const engine::Quat stepA = At("Hips/Pelvis/LegL").localRotation;
    Move(1.4f, 0.25f);
    const engine::Quat stepB = At("Hips/Pelvis/LegL").localRotation;
    EXPECT_LT(std::abs(glm::dot(stepA, stepB)), 0.995f) << "the legs swing while walking";

    Move(5.f, 0.5f);
    EXPECT_EQ(animator.currentStateName(), "Run");
    Move(0.f, 0.3f);
    EXPECT_EQ(animator.currentStateName(), "Idle") << "it stops where it is";

    motion.aiming = true;
    h.Frames(5);
    EXPECT_EQ(animator.currentStateName(), "Shoot");
    const Vec3 shoulder = At("Hips/Torso/ArmR").position(), hand = At("Hips/Torso/ArmR/Elbow/Hand").gameObject().GetComponent<engine::Renderer>()->bounds().center;
    EXPECT_GT(hand.z - shoulder.z, 0.45f) << "the gun hand points ahead";
    Move(1.4f, 0.5f);
    EXPECT_EQ(animator.currentStateName(), "ShootWalk") << "it aims while it walks";
    motion.aiming = false;
    Move(0.f, 0.3f);

    motion.GetIn();
    h.Frames(static_cast<int>(1.5f / kDt));
    EXPECT_EQ(animator.currentStateName(), "GetIn");
    EXPECT_LT(At("Hips").position().y, 0.7f) << "seated";
}

}  // namespace
