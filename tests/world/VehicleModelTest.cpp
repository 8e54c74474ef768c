#include <gtest/gtest.h>

#include <memory>

#include "harness/Harness.h"
#include "platform/engine/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "world/models/ModelBuilder.h"
#include "world/Ground.h"
#include "world/models/VehicleLights.h"
#include "world/models/WheelEffects.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"

namespace {

using velmorin::models::VehicleLights;
using velmorin::models::WheelEffects;

struct PoliceCar {
    engine::GameObject* root = nullptr;
    vehicle::VehicleController* controller = nullptr;
    VehicleLights* lights = nullptr;
    engine::MeshRenderer* body = nullptr;
    WheelEffects* effects = nullptr;
};

PoliceCar Build(harness::Harness& h, engine::Vec3 at) {
    PoliceCar c;
    vehicle::CarSpec plain;
    c.root = &vehicle::CreateVehicle(h.engine(), plain, at);
    c.controller = c.root->GetComponent<vehicle::VehicleController>();
    engine::GameObject& model = h.engine().CreateObject("Model", c.root);
    const auto built = velmorin::models::BuildModel(h.engine(), "police_car", model, velmorin::models::WheelMounts(*c.root));
    c.lights = built.root->GetComponent<VehicleLights>();
    c.body = built.root->GetComponent<engine::MeshRenderer>();
    c.effects = built.root->GetComponent<WheelEffects>();
    return c;
}

// A slab of ground 200 m square, its top at y = 0, drawn with `texture`.
void Ground(harness::Harness& h, const std::string& texture) {
    engine::GameObject& g = h.engine().CreateObject("Ground");
    g.transform().localPosition = {0, -0.5f, 0};
    g.AddComponent<engine::BoxCollider>(engine::Vec3(200, 1, 200));
    auto& r = g.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Box({200, 1, 200});
    r.SetSharedMaterial(engine::Materials::Define("TestGround/" + texture, "Standard", [&](engine::Material& m) {
        m.SetColor({0.55f, 0.42f, 0.3f, 1});
        m.SetMainTexture(texture);
    }));
}

int Particles(const PoliceCar& c, const char* name) {
    int n = 0;
    for (auto* ps : c.root->GetComponentsInChildren<engine::ParticleSystem>(true))
        if (ps->gameObject().name == name) n += ps->particleCount();
    return n;
}

// The brightest emission among a renderer's materials whose name has `part` in it.
float Glow(const engine::MeshRenderer& r, const std::string& part) {
    float most = 0;
    for (const auto& m : r.sharedMaterials())
        if (m && m->name().find(part) != std::string::npos && m->HasProperty(engine::kEmissionColorProperty))
            most = std::max(most, m->emissionColor().r + m->emissionColor().g + m->emissionColor().b);
    return most;
}

// Tail lights glow while this car brakes and no other; the roof lights take turns; the paint stays
// the run-wide one the outfit screen changes.
TEST(VehicleLights, BrakeLightsGlowOnThisCarAndBeaconsTakeTurns) {
    harness::Harness h;
    PoliceCar a = Build(h, {0, 0.5f, 0}), b = Build(h, {6, 0.5f, 0});
    ASSERT_TRUE(a.controller && a.lights && a.body && b.body);
    h.Frames(3);
    EXPECT_FALSE(a.lights->braking());
    const float dim = Glow(*a.body, "taillight");

    a.controller->brakeInput = 1;
    h.Frames(2);
    EXPECT_TRUE(a.lights->braking());
    EXPECT_GT(Glow(*a.body, "taillight"), dim * 2 + 0.3f) << "the tail lights light up";
    EXPECT_FLOAT_EQ(Glow(*b.body, "taillight"), dim) << "the other car's stay as they were";
    a.controller->brakeInput = 0;
    h.Frames(2);
    EXPECT_FLOAT_EQ(Glow(*a.body, "taillight"), dim);

    bool red = false, blue = false, both = false;
    for (int i = 0; i < 60; ++i) {
        h.Frame();
        red |= a.lights->redLit();
        blue |= a.lights->blueLit();
        both |= a.lights->redLit() && a.lights->blueLit();
        if (a.lights->redLit()) {
            EXPECT_GT(Glow(*a.body, "lightred"), Glow(*a.body, "lightblue"));
        }
    }
    EXPECT_TRUE(red && blue && !both);

    bool sharedPaint = false;
    for (const auto& m : a.body->sharedMaterials()) sharedPaint |= m && m->name() == "PoliceCarPaint";
    EXPECT_TRUE(sharedPaint);
}

// Switched on, this car's head lamps shine with a glow before each, in front of the bonnet; the
// other car's stay as by day; switched off, they go back.
TEST(VehicleLights, HeadlightsSwitchOnWithAGlowBeforeEachLamp) {
    harness::Harness h;
    PoliceCar a = Build(h, {0, 0.5f, 0}), b = Build(h, {6, 0.5f, 0});
    ASSERT_TRUE(a.lights && a.body && b.body);
    h.Frames(2);
    const float day = Glow(*a.body, "headlight");
    std::vector<engine::GameObject*> glows;
    for (engine::GameObject* g : a.body->transform().children())
        if (g->name == "HeadlightGlow") glows.push_back(g);
    ASSERT_EQ(glows.size(), 2u) << "one glow per lamp";
    for (engine::GameObject* g : glows) EXPECT_FALSE(g->activeSelf());

    a.lights->headlights = true;
    h.Frames(30);
    EXPECT_TRUE(a.lights->headlightsLit());
    EXPECT_GT(Glow(*a.body, "headlight"), day * 1.5f + 0.3f);
    EXPECT_FLOAT_EQ(Glow(*b.body, "headlight"), day);
    float left = 0, right = 0;
    for (engine::GameObject* g : glows) {
        EXPECT_TRUE(g->activeInHierarchy());
        EXPECT_GT(g->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "the glow is drawn";
        const engine::Vec3 at = a.root->transform().InverseTransformPoint(g->transform().position());
        EXPECT_GT(at.z, 1.8f) << "before the bonnet";
        (at.x < 0 ? left : right) = at.x;
    }
    EXPECT_LT(left, -0.3f);
    EXPECT_GT(right, 0.3f);

    a.lights->headlights = false;
    h.Frames(2);
    EXPECT_FLOAT_EQ(Glow(*a.body, "headlight"), day);
    for (engine::GameObject* g : glows) EXPECT_FALSE(g->activeSelf());
}

// Rubber smokes from the rear wheels in a handbrake turn on asphalt, not in a plain drive; on dirt
// the wheels throw dust instead.
TEST(WheelEffects, SmokeInAHandbrakeTurnAndDustOnDirt) {
    for (const char* texture : {"asphalt", "dirt"}) {
        SCOPED_TRACE(texture);
        harness::Harness h;
        Ground(h, texture);
        PoliceCar car = Build(h, {0, 0.6f, 0});
        ASSERT_TRUE(car.controller && car.effects);
        car.controller->throttleInput = 1;
        h.Seconds(2.5);
        const bool dirt = std::string(texture) == "dirt";
        EXPECT_EQ(car.effects->ground(), dirt ? WheelEffects::Ground::Loose : WheelEffects::Ground::Hard);
        EXPECT_FALSE(car.effects->smoking()) << "a plain drive";
        EXPECT_EQ(Particles(car, "TyreSmoke"), 0);
        EXPECT_EQ(Particles(car, "Dust") > 0, dirt);
        car.controller->throttleInput = 0;
        car.controller->handbrakeInput = 1;
        car.controller->steerInput = 1;
        h.Seconds(0.5);
        EXPECT_EQ(Particles(car, "TyreSmoke") > 0, !dirt);
    }
}

// Driven into a water volume with nothing solid at its surface (only the bed below), the rear
// wheels throw spray; out of it, none.
TEST(WheelEffects, SprayInAWaterVolumeWithoutASolidSurface) {
    harness::Harness h;
    Ground(h, "gravel");
    engine::GameObject& water = h.engine().CreateObject("Water");
    water.transform().localPosition = {0, 0.2f, 30};
    water.AddComponent<engine::BoxCollider>(engine::Vec3(40, 1, 40)).SetTrigger(true);
    water.AddComponent<velmorin::world::Water>();
    PoliceCar car = Build(h, {0, 0.5f, 0});
    ASSERT_TRUE(car.controller && car.effects);
    h.Seconds(0.5);
    EXPECT_NE(car.effects->ground(), WheelEffects::Ground::Water);
    EXPECT_EQ(Particles(car, "Splash"), 0);
    car.controller->throttleInput = 1;
    h.Seconds(3);
    EXPECT_GT(car.root->transform().position().z, 12.f) << "drove into the water";
    EXPECT_EQ(car.effects->ground(), WheelEffects::Ground::Water);
    EXPECT_GT(Particles(car, "Splash"), 0);
}

}  // namespace
