/*
 * Gives a hovering car a set of speeds and checks that its splash object is active only above 20
 * km/h. The component looks at the speed each frame, so every new velocity is followed by one
 * frame before the check.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "transport/WaterParticles.h"

using velmorin::WaterParticles;

TEST(WaterParticles, SplashesOnlyAboveTwentyKilometresPerHour) {
    harness::Harness h;
    auto& e = h.engine();
    engine::GameObject* car;
    engine::GameObject* splashes;
    {
        engine::Engine::BuildScope scope(e);
        vehicle::CarSpec params;
        params.engineSound = false;
        car = &vehicle::CreateVehicle(e, params, {0, 50, 0});  // in the air: only the speed we give it
        splashes = &e.CreateObject("Splashes", car);
        car->AddComponent<WaterParticles>().Water_Splashes = splashes;
    }
    auto* rb = car->GetComponent<engine::Rigidbody>();
    // Without gravity no fall speed adds to the velocity set below.
    rb->SetUseGravity(false);
    auto* ctl = car->GetComponent<vehicle::VehicleController>();
    h.Frame();
    EXPECT_EQ(WaterParticles::instance.Get().Get(), car->GetComponent<WaterParticles>());
    EXPECT_FALSE(splashes->activeSelf());  // standing still
    // 19.5 and 20.5 sit close around the limit, and the order goes off, on, off, on, so both
    // directions of the switch are covered. Velocity is in metres per second, hence the 3.6.
    for (const float kmh : {19.5f, 20.5f, 12.f, 60.f}) {
        rb->SetVelocity({0, 0, kmh / 3.6f});
        h.Frame();
        SCOPED_TRACE(ctl->speed());
        EXPECT_EQ(splashes->activeSelf(), kmh > 20.f) << kmh;
    }
}
