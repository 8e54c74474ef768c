#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "PhysicsFixture.h"
#include "platform/engine/physics/WheelCollider.h"

using engine::Vec3;
using phystest::World;

TEST(Bodies, FrozenXZStaysUnderAPushWhileYFalls) {
    World w;
    w.Ground();
    engine::GameObject& crate = w.Box("Crate", {0, 5, 0}, {1, 1, 1}, 20);
    auto* rb = crate.GetComponent<engine::Rigidbody>();
    rb->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ);
    // A pusher slides into it from the side while it falls.
    engine::GameObject& pusher = w.Box("Pusher", {-3, 4.5f, 0.3f}, {2, 8, 2}, 500);
    pusher.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    pusher.GetComponent<engine::Rigidbody>()->SetVelocity({6, 0, 1});
    rb->AddForce({3000, 0, -3000}, engine::ForceMode::Impulse);
    w.Steps(25);
    EXPECT_FLOAT_EQ(crate.transform().position().x, 0.f);
    EXPECT_FLOAT_EQ(crate.transform().position().z, 0.f);
    EXPECT_LT(crate.transform().position().y, 4.9f);
    w.Steps(100);
    EXPECT_FLOAT_EQ(crate.transform().position().x, 0.f);
    EXPECT_FLOAT_EQ(crate.transform().position().z, 0.f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    // Released, the same push moves it.
    rb->SetConstraints(engine::ConstraintsNone);
    rb->AddForce({200, 0, 0}, engine::ForceMode::Impulse);
    w.Steps(10);
    EXPECT_GT(crate.transform().position().x, 0.5f);
}

TEST(Bodies, FreezeAllHoldsTheFullPose) {
    World w;
    engine::GameObject& crate = w.Box("Crate", {1, 5, 2}, {1, 1, 1}, 20);
    crate.transform().SetEulerAngles({0, 30, 0});
    auto* rb = crate.GetComponent<engine::Rigidbody>();
    w.Steps(10);  // falling
    rb->SetConstraints(engine::FreezeAll);
    const Vec3 held = crate.transform().position();
    rb->AddForceAtPosition({0, 0, 500}, {1.5f, 5, 2}, engine::ForceMode::Impulse);
    w.Steps(50);
    EXPECT_EQ(crate.transform().position(), held);
    EXPECT_NEAR(crate.transform().eulerAngles().y, 30.f, 1e-3f);
    EXPECT_EQ(rb->velocity(), Vec3(0.f));
}

TEST(Bodies, KinematicBodiesStopAndResume) {
    World w;
    engine::GameObject& crate = w.Box("Crate", {0, 20, 0}, {1, 1, 1}, 20);
    auto* rb = crate.GetComponent<engine::Rigidbody>();
    w.Steps(25);
    const float falling = crate.transform().position().y;
    ASSERT_LT(falling, 19.f);
    rb->SetKinematic(true);
    w.Steps(50);
    EXPECT_FLOAT_EQ(crate.transform().position().y, falling);
    EXPECT_EQ(rb->velocity(), Vec3(0.f));
    // A kinematic body moved by its transform pushes a dynamic one out of the way.
    engine::GameObject& ball = w.Box("Ball", {0, falling - 1.2f, 0}, {1, 1, 1}, 1);
    ball.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    w.Steps(1);
    for (int i = 0; i < 25; ++i) {
        crate.transform().localPosition -= Vec3(0, 0.05f, 0);
        w.Steps(1);
    }
    EXPECT_LT(ball.transform().position().y, falling - 2.2f);
    // Dynamic again: it starts at rest and falls.
    const float resumed = crate.transform().position().y;
    rb->SetKinematic(false);
    EXPECT_EQ(rb->velocity(), Vec3(0.f));
    w.Steps(25);
    EXPECT_LT(crate.transform().position().y, resumed - 1.f);  // half a second from rest: 1.2 m
}

TEST(Bodies, GravityAndFixedStepChangesTakeEffect) {
    struct Case {
        const char* name;
        Vec3 gravity;
        float fixedStep;
    };
    const Case cases[] = {
        {"default", {0, -9.81f, 0}, 0.02f},
        {"stunt gravity", {0, -10.f, 0}, 0.02f},
        {"low gravity, slow device step", {0, -2.f, 0}, 0.0334f},
        {"upwards", {0, 4.f, 0}, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        engine::GameObject& crate = w.Box("Crate", {0, 100, 0}, {1, 1, 1}, 5);
        w.h.Frames(3);
        // Changed while running: a body that was asleep wakes up too.
        crate.GetComponent<engine::Rigidbody>()->Sleep();
        w.physics.SetGravity(c.gravity);
        w.e.time().SetFixedDeltaTime(c.fixedStep);
        const float y0 = crate.transform().position().y;
        const float v0 = crate.GetComponent<engine::Rigidbody>()->velocity().y;
        const int64_t steps0 = w.physics.stepCount();
        w.h.Seconds(1.0);
        const float t = float(w.physics.stepCount() - steps0) * c.fixedStep;
        EXPECT_NEAR(t, 1.f, c.fixedStep + 0.02f);
        // Semi-implicit Euler: close to y0 + v0 t + g t² / 2.
        const float expected = y0 + v0 * t + 0.5f * c.gravity.y * t * t;
        EXPECT_NEAR(crate.transform().position().y, expected, std::abs(c.gravity.y) * c.fixedStep * t + 0.05f);
    }
}

TEST(Bodies, MovingTheTransformTeleportsAndKeepsVelocity) {
    World w;
    engine::GameObject& crate = w.Box("Crate", {0, 50, 0}, {1, 1, 1}, 5);
    auto* rb = crate.GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    w.Steps(5);
    crate.transform().localPosition = {10, 50, 10};
    w.Steps(1);
    EXPECT_NEAR(crate.transform().position().x, 10.02f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().z, 10.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
    // A child of a moved parent follows too.
    engine::GameObject& parent = w.e.CreateObject("Parent");
    engine::GameObject& kid = w.Box("Kid", {0, 0, 0}, {1, 1, 1}, 1, false, &parent);
    kid.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    w.Steps(2);
    parent.transform().localPosition = {0, 30, 0};
    w.Steps(1);
    EXPECT_NEAR(kid.transform().position().y, 30.f, 1e-3f);
}

TEST(Bodies, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    World w;
    engine::GameObject& crate = w.Box("Crate", {0, 0, 0}, {1, 1, 1}, 5);
    auto* rb = crate.GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 10});  // 0.2 m per 50 Hz step
    w.Steps(10);
    for (int i = 0; i < 12; ++i) {
        w.h.Frame();  // 60 Hz frames over 50 Hz steps: the fraction changes every frame
        const float z = crate.transform().position().z;
        const float drawn = rb->InterpolatedPosition().z;
        EXPECT_LE(drawn, z + 1e-4f);
        EXPECT_GE(drawn, z - 0.2f - 1e-4f);
        const float alpha = w.physics.InterpolationAlpha();
        EXPECT_NEAR(drawn, z - 0.2f * (1.f - alpha), 1e-3f);
    }
}

TEST(Bodies, TerrainCarriesBodiesAndAnswersRays) {
    World w;
    engine::GameObject& land = w.e.CreateObject("Land");
    land.transform().localPosition = {-50, 0, -50};
    auto& terrain = land.AddComponent<engine::TerrainCollider>();
    const int n = 65;
    std::vector<float> heights(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) heights[size_t(j * n + i)] = 2.f * std::sin(i * 0.2f) * std::cos(j * 0.15f) + 3.f;
    terrain.SetHeights(n, n, heights, 100, 100);
    engine::RaycastHit hit;
    for (const Vec3 p : {Vec3(0, 50, 0), Vec3(13.3f, 50, -7.7f), Vec3(-40, 50, 31)}) {
        ASSERT_TRUE(w.physics.Raycast(p, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, &terrain);
        EXPECT_NEAR(hit.point.y, terrain.SampleHeight(p.x + 50, p.z + 50), 0.02f);
        EXPECT_GT(hit.normal.y, 0.5f);
    }
    // From below the ground rays pass (surfaces face up only).
    EXPECT_FALSE(w.physics.Raycast({0, -10, 0}, {0, 1, 0}, 100.f));
    engine::GameObject& ball = w.e.CreateObject("Ball");
    ball.transform().localPosition = {5, 20, 5};
    ball.AddComponent<engine::Rigidbody>(2.f);
    ball.AddComponent<engine::SphereCollider>(0.5f);
    w.Steps(200);
    // It settles in a hollow of the terrain, resting on the surface.
    const Vec3 p = ball.transform().position();
    EXPECT_NEAR(p.y, terrain.SampleHeight(p.x + 50, p.z + 50) + 0.5f, 0.15f);
    // Bad samples are refused with a clear line, keeping the old surface.
    terrain.SetHeights(3, 3, {1, 2}, 10, 10);
    EXPECT_EQ(w.h.Errors("do not match"), 1);
    EXPECT_EQ(terrain.columns(), n);
}

TEST(Bodies, RayCastsHonourMasksDistanceAndTriggers) {
    World w;
    engine::GameObject& wall = w.Box("Wall", {0, 1, 5}, {4, 2, 0.5f});
    engine::GameObject& door = w.Box("Door", {0, 1, 8}, {2, 2, 0.5f});
    door.layer = 9;
    engine::GameObject& zone = w.Box("Zone", {0, 1, 2}, {4, 2, 1}, 0, true);
    engine::RaycastHit hit;
    const Vec3 from(0, 1, 0), fwd(0, 0, 1);
    struct Case {
        const char* name;
        float distance;
        uint32_t mask;
        engine::QueryTriggers triggers;
        engine::GameObject* expect;
    };
    const Case cases[] = {
        {"first thing, triggers included", 100, engine::kAllLayers, engine::QueryTriggers::UseGlobal, &zone},
        {"triggers ignored", 100, engine::kAllLayers, engine::QueryTriggers::Ignore, &wall},
        {"layer 9 only (mask 512)", 100, 512, engine::QueryTriggers::Ignore, &door},
        {"layer 9 only, too short", 5, engine::LayerBit(9), engine::QueryTriggers::Ignore, nullptr},
        {"not the default layer", 100, ~engine::LayerBit(0), engine::QueryTriggers::Collide, &door},
        {"short of the zone", 1.4f, engine::kAllLayers, engine::QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool got = w.physics.Raycast(from, fwd, hit, c.distance, c.mask, c.triggers);
        EXPECT_EQ(got, c.expect != nullptr);
        if (got && c.expect) {
            EXPECT_EQ(hit.gameObject(), c.expect);
            EXPECT_NEAR(hit.distance, c.expect->transform().position().z - c.expect->GetComponent<engine::BoxCollider>()->size().z / 2, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
        }
    }
    std::vector<engine::RaycastHit> all;
    EXPECT_EQ(w.physics.RaycastAll(from, fwd, all, 100.f), 3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject(), &zone);
    EXPECT_EQ(all[2].gameObject(), &door);
    // A ray that starts inside a collider does not hit it.
    EXPECT_TRUE(w.physics.Raycast({0, 1, 5}, fwd, hit, 100.f));
    EXPECT_EQ(hit.gameObject(), &door);
    // A switched-off collider is gone for rays at once.
    wall.SetActive(false);
    EXPECT_TRUE(w.physics.Raycast(from, fwd, hit, 100.f, engine::kAllLayers, engine::QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject(), &door);
    std::vector<engine::Collider*> near;
    EXPECT_EQ(w.physics.OverlapSphere({0, 1, 2}, 0.5f, near), 1);
    EXPECT_EQ(w.physics.OverlapSphere({0, 1, 2}, 0.5f, near, engine::kAllLayers, engine::QueryTriggers::Ignore), 0);
}

TEST(Bodies, ShortRaysLikeAWheelsFindABoxFaceToTheMillimetre) {
    // A wheel's ray is short, ends just under the ground's face and tilts with the car. An
    // approximate answer here wobbles every suspension standing on a box: ground, road slab, deck.
    World w;
    w.Ground();
    w.Box("Slab", {50, -0.13f, 0}, {10, 0.3f, 40});
    w.Steps(1);
    engine::RaycastHit hit;
    for (int i = 0; i < 200; ++i) {
        const float top = 0.4f + 0.002f * float(i % 50);
        const Vec3 dir = glm::normalize(Vec3(0.05f * std::sin(0.7f * float(i)), -1, 0.05f * std::cos(1.3f * float(i))));
        const Vec3 at(-3 + 0.031f * float(i), top, 0.017f * float(i));
        for (const auto& [x, face] : {std::pair{0.f, 0.f}, std::pair{50.f, 0.02f}}) {
            const float expect = (top - face) / -dir.y;
            ASSERT_TRUE(w.physics.Raycast(at + Vec3(x, 0, 0), dir, hit, expect + 0.09f)) << i;
            EXPECT_NEAR(hit.distance, expect, 1e-3f) << "ray " << i << " onto the face at " << face;
        }
    }
}

TEST(Bodies, WheelsReportTheGroundUnderThem) {
    World w;
    engine::GameObject& ground = w.Ground();
    engine::GameObject& ramp = w.Box("Ramp", {0, 0, 6}, {4, 1, 4});
    ramp.transform().SetEulerAngles({-15, 0, 0});
    engine::GameObject& cart = w.Box("Cart", {0, 1.2f, 0}, {1.6f, 0.4f, 3.f}, 400);
    auto* rb = cart.GetComponent<engine::Rigidbody>();
    rb->SetNeverSleep(true);
    std::vector<engine::WheelCollider*> wheels;
    for (const Vec3 at : {Vec3(-0.8f, 0, 1.2f), Vec3(0.8f, 0, 1.2f), Vec3(-0.8f, 0, -1.2f), Vec3(0.8f, 0, -1.2f)}) {
        engine::GameObject& wo = w.e.CreateObject("Wheel", &cart);
        wo.transform().localPosition = at;
        auto& wc = wo.AddComponent<engine::WheelCollider>();
        wc.radius = 0.35f;
        wc.suspensionDistance = 0.3f;
        wc.spring = 20000;
        wc.damper = 2500;
        wheels.push_back(&wc);
    }
    w.Steps(100);
    for (auto* wc : wheels) {
        engine::WheelHit hit;
        ASSERT_TRUE(wc->isGrounded());
        ASSERT_TRUE(wc->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground.GetComponent<engine::Collider>());
        EXPECT_NEAR(hit.point.y, 0.f, 5e-3f);
        EXPECT_GT(hit.normal.y, 0.999f);
        // The load carries the cart: about a quarter of its weight on each wheel.
        EXPECT_NEAR(hit.force, 400 * 9.81f / 4, 150.f);
        Vec3 pos;
        engine::Quat rot;
        wc->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.01f);
    }
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    EXPECT_EQ(rb->wheels().size(), 4u);
    // Rolled onto the ramp, the front wheels stand on it with its slope.
    rb->SetPosition({0, 1.6f, 5.5f});
    w.Steps(50);
    engine::WheelHit front;
    ASSERT_TRUE(wheels[0]->GetGroundHit(front));
    EXPECT_EQ(front.collider, ramp.GetComponent<engine::Collider>());
    EXPECT_NEAR(front.normal.z, -std::sin(15 * engine::kDeg2Rad), 0.02f);
    // Lifted clear, nothing is under any wheel.
    rb->SetKinematic(true);
    rb->SetPosition({0, 10, 0});
    w.Steps(2);
    for (auto* wc : wheels) {
        engine::WheelHit none;
        EXPECT_FALSE(wc->isGrounded());
        EXPECT_FALSE(wc->GetGroundHit(none));
    }
}

TEST(Bodies, PartsMovingOnABodyMoveTheirColliders) {
    World w;
    w.Ground();
    // A forklift-like body: a chassis and a fork on a child object that is raised while driving.
    engine::GameObject& lift = w.Box("Lift", {0, 0.6f, 0}, {2, 1, 3}, 800);
    engine::GameObject& fork = w.Box("Fork", {0, 0, 2}, {1.5f, 0.1f, 1.2f}, 0, false, &lift);
    auto* rb = lift.GetComponent<engine::Rigidbody>();
    w.Steps(50);
    EXPECT_EQ(fork.GetComponent<engine::Collider>()->attachedRigidbody(), rb);
    engine::RaycastHit hit;
    for (float height : {0.5f, 1.2f, 2.0f}) {
        SCOPED_TRACE(height);
        fork.transform().localPosition = Vec3(fork.transform().localPosition.x, height, fork.transform().localPosition.z);
        rb->SetVelocity({0, 0, 1});
        w.Steps(1);
        ASSERT_TRUE(w.physics.Raycast(lift.transform().position() + Vec3(0, 10, 2), {0, -1, 0}, hit, 20.f));
        EXPECT_EQ(hit.gameObject(), &fork);
        EXPECT_NEAR(hit.point.y, lift.transform().TransformPoint({0, height + 0.05f, 2}).y, 0.02f);
        EXPECT_GT(rb->velocity().z, 0.5f);  // the body was not rebuilt from rest
    }
}

TEST(Bodies, TriangleMeshScenery) {
    World w;
    // A wedge ramp as a static mesh: 10 m long, rising 2 m along +Z, 4 m wide.
    const std::vector<Vec3> v = {{-2, 0, 0}, {2, 0, 0}, {-2, 2, 10}, {2, 2, 10}, {-2, 0, 10}, {2, 0, 10}};
    const std::vector<uint32_t> tris = {0, 2, 1, 1, 2, 3,   // the slope, facing up
                                        4, 5, 2, 2, 5, 3,   // the back
                                        0, 1, 4, 1, 5, 4};  // the floor
    engine::GameObject& ramp = w.e.CreateObject("Ramp");
    auto& mesh = ramp.AddComponent<engine::MeshCollider>(v, tris);
    engine::RaycastHit hit;
    ASSERT_TRUE(w.physics.Raycast({0, 10, 5}, {0, -1, 0}, hit, 20.f));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.normal.z, -std::sin(std::atan(0.2f)), 1e-3f);
    // A crate put on the slope slides down it and stops on the ground beyond its foot.
    w.Ground();
    engine::GameObject& crate = w.Box("Crate", {0, 1.8f, 8}, {1, 1, 1}, 10);
    crate.GetComponent<engine::BoxCollider>()->SetMaterial({0.05f, 0.f, 0.f});
    w.Steps(200);
    EXPECT_LT(crate.transform().position().z, 0.5f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    // Scaled, the mesh follows its object's scale.
    ramp.transform().localScale = {1, 2, 1};
    w.Steps(1);
    ASSERT_TRUE(w.physics.Raycast({0, 10, 5}, {0, -1, 0}, hit, 20.f));
    EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
}

// Rays onto boxes of any turn and size give the exact face: the distance, the face's normal and
// the part hit; a ray that starts inside a box still finds what lies beyond it.
TEST(Bodies, RaysOntoTurnedBoxesFindTheExactFace) {
    World w;
    engine::GameObject& slab = w.Box("Slab", {0, 0, 0}, {4, 1, 4});
    slab.transform().SetEulerAngles({0, 0, 30});  // tilted about z: its top faces up and to -x
    engine::GameObject& body = w.e.CreateObject("Deck");
    body.transform().localPosition = {20, 0, 0};
    body.AddComponent<engine::Rigidbody>(1.f).SetKinematic(true);
    w.Box("Low", {0, 0, 0}, {2, 2, 2}, 0, false, &body);
    engine::GameObject& high = w.Box("High", {0, 3, 0}, {1, 1, 1}, 0, false, &body);
    w.Steps(1);
    const Vec3 up = slab.transform().up();
    engine::RaycastHit hit;
    for (int i = 0; i < 50; ++i) {
        // Down onto the tilted top face from points across it: distance is the height over the
        // plane divided by the cosine of the tilt.
        const Vec3 at(-1.f + 0.04f * float(i), 3.f, -1.f + 0.03f * float(i));
        const float height = glm::dot(at - 0.5f * up, up);
        ASSERT_TRUE(w.physics.Raycast(at, {0, -1, 0}, hit, 10.f)) << i;
        EXPECT_NEAR(hit.distance, height / up.y, 1e-5f) << i;
        EXPECT_NEAR(glm::dot(hit.normal, up), 1.f, 1e-5f) << i;
        EXPECT_EQ(hit.gameObject(), &slab);
    }
    ASSERT_TRUE(w.physics.Raycast({20, 10, 0}, {0, -1, 0}, hit, 20.f));
    EXPECT_EQ(hit.collider, high.GetComponent<engine::Collider>()) << "the nearer part of the deck";
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);
    ASSERT_TRUE(w.physics.Raycast({20.f, 10.f, 0.9f}, {0, -1, 0}, hit, 20.f));
    EXPECT_EQ(hit.collider->gameObject().name, "Low");
    EXPECT_NEAR(hit.distance, 9.f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-5f);
    std::vector<engine::RaycastHit> all;
    ASSERT_EQ(w.physics.RaycastAll({20, 10, 0}, {0, -1, 0}, all, 20.f), 2) << "each part of the deck once";
    EXPECT_EQ(all[0].collider, high.GetComponent<engine::Collider>());
    EXPECT_NEAR(all[1].distance, 9.f, 1e-5f);
    // From inside the slab: the box the ray starts in does not stop it.
    ASSERT_TRUE(w.physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, 30.f));
    EXPECT_EQ(hit.collider->gameObject().name, "Low");
    EXPECT_NEAR(hit.distance, 19.f, 1e-4f);
}
