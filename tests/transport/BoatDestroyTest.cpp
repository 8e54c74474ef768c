/*
 * Tests two props that react to a body tagged Player, through real physics contacts. The boat is
 * rammed on its solid collider and must change material, come loose and fly up; the crate is
 * touched through a trigger and must be pushed along its own forward axis. In both cases the
 * player body is added only after a first frame has run with the prop in place.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/Renderer.h"
#include "transport/BoatDestroy.h"
#include "transport/CarTransGameControllerFixture.h"
#include "transport/CrateTrigger.h"

using engine::GameObject;
using engine::Vec3;

TEST(BoatDestroy, ThePlayerCrashingIntoTheBoatBlowsItUp) {
    harness::Harness h;
    // Capture must be on before the crash, or the message checked below would not be found.
    h.console().SetCapture(true);
    auto& e = h.engine();
    GameObject *boat, *blast;
    velmorin::BoatDestroy* destroy;
    auto black = engine::Material::Create("Burnt");
    {
        engine::Engine::BuildScope scope(e);
        e.CreateObject("Ground").AddComponent<engine::BoxCollider>(Vec3(100, 1, 100));
        boat = &e.CreateObject("Boat");
        boat->transform().localPosition = Vec3(0, 1.5f, 0);
        auto& rb = boat->AddComponent<engine::Rigidbody>(500.f);
        // Frozen until the crash, so the throw can only happen once the constraints are cleared,
        // which is checked below.
        rb.SetConstraints(engine::FreezeAll);
        boat->AddComponent<engine::BoxCollider>(Vec3(2, 2, 5));
        boat->AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create("Paint"));
        blast = &e.CreateObject("Explosion", boat);
        blast->SetActive(false);
        destroy = &boat->AddComponent<velmorin::BoatDestroy>();
        destroy->Black_Mat = {black};
        // 500 * 9.81 * 50 is 245,250 N, which over a 0.02 s step gives 500 kg about 9.8 m/s.
        destroy->Force = 500 * 9.81f * 50;  // one step of it throws the boat up
    }
    h.Frame();
    GameObject& ram = e.CreateObject("Ram");
    ram.tag = "Player";
    ram.transform().localPosition = Vec3(0, 1.5f, -6);
    // The ram's front starts at z -4 and the boat's near face is at -2.5, so at 10 m/s they meet
    // after about 0.15 s, well inside the 2 s limit.
    ram.AddComponent<engine::Rigidbody>(1200.f).SetVelocity({0, 0, 10});
    ram.AddComponent<engine::BoxCollider>(Vec3(2, 1.5f, 4));
    ASSERT_TRUE(h.RunUntil([&] { return blast->activeSelf(); }, 2));
    EXPECT_TRUE(h.Logged("dfdf"));
    EXPECT_EQ(boat->GetComponent<engine::MeshRenderer>()->sharedMaterial(), black);
    EXPECT_EQ(boat->GetComponent<engine::Rigidbody>()->constraints(), engine::ConstraintsNone);
    h.Seconds(0.3);
    EXPECT_GT(boat->transform().position().y, 2.f);
}

TEST(CrateTrigger, ThePlayerKnocksTheCrateAlongItsForwardDirection) {
    harness::Harness h;
    auto& e = h.engine();
    GameObject* crate;
    {
        engine::Engine::BuildScope scope(e);
        crate = &e.CreateObject("Crate");
        crate->transform().localPosition = Vec3(0, 10, 0);
        crate->transform().localRotation = engine::EulerDegrees(Vec3(0, 90, 0));  // forward is +X
        auto& rb = crate->AddComponent<engine::Rigidbody>(50.f);
        rb.SetUseGravity(false);
        crate->AddComponent<engine::BoxCollider>(Vec3(1));
        crate->AddComponent<engine::BoxCollider>(Vec3(3)).SetTrigger(true);
        crate->AddComponent<velmorin::CrateTrigger>();
    }
    h.Frame();
    // The walker's near side is at z -1.3: inside the trigger, which reaches -1.5, but clear of
    // the solid box, which ends at -0.5. The crate's speed therefore comes from the script and not
    // from a collision.
    flowtest::Walker(e, {0, 10, -1.6f});
    h.Seconds(0.5);
    auto* rb = crate->GetComponent<engine::Rigidbody>();
    // 10000 N for one 0.02 s step on 50 kg: 4 m/s along +X.
    EXPECT_NEAR(rb->velocity().x, 4.f, 0.3f);
    // The walker stands on the -Z side, so a push directed away from the player would show up
    // here.
    EXPECT_NEAR(rb->velocity().z, 0.f, 0.5f);
}
