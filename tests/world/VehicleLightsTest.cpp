#include <gtest/gtest.h>

#include <memory>

#include "harness/Harness.h"
#include "platform/engine/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "world/models/ModelBuilder.h"
#include "world/models/VehicleLights.h"

namespace {

using velmorin::models::VehicleLights;

struct PoliceCar {
    engine::GameObject* root = nullptr;
    vehicle::VehicleController* controller = nullptr;
    VehicleLights* lights = nullptr;
    engine::MeshRenderer* body = nullptr;
};

PoliceCar Build(harness::Harness& h, engine::Vec3 at) {
    PoliceCar c;
    vehicle::CarSpec spec;
    c.root = &vehicle::CreateVehicle(h.engine(), spec, at);
    c.controller = c.root->GetComponent<vehicle::VehicleController>();
    engine::GameObject& model = h.engine().CreateObject("Model", c.root);
    const auto built = velmorin::models::BuildModel(h.engine(), "police_car", model, velmorin::models::WheelMounts(*c.root));
    c.lights = built.root->GetComponent<VehicleLights>();
    c.body = built.root->GetComponent<engine::MeshRenderer>();
    return c;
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
        if (a.lights->redLit()) EXPECT_GT(Glow(*a.body, "lightred"), Glow(*a.body, "lightblue"));
    }
    EXPECT_TRUE(red && blue && !both);

    bool sharedPaint = false;
    for (const auto& m : a.body->sharedMaterials()) sharedPaint |= m && m->name() == "PoliceCarPaint";
    EXPECT_TRUE(sharedPaint);
}

}  // namespace
