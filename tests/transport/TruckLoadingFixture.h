#pragma once
// A car carrier for the loading tests: a static deck 1.2 m up, a ramp hinged at its rear edge, a
// loading zone in front of the ramp and a delivery bay on the deck, with level 0's car 12 m before
// the zone, loaded by TruckLoading and delivered by PakingPointfor2ndVehcile.
#include "platform/engine/input/Input.h"
#include "transport/CarTransGameControllerFixture.h"
#include "transport/PakingPointfor2ndVehcile.h"
#include "transport/TruckLoading.h"

namespace flowtest {

struct Truck {
    GameObject* ramp = nullptr;
    GameObject* zone = nullptr;
    GameObject* bay = nullptr;
    GameObject* loadingCamera = nullptr;
    GameObject* effects = nullptr;
    velmorin::TruckLoading* loading = nullptr;
    velmorin::PakingPointfor2ndVehcile* delivery = nullptr;
};

inline constexpr float kDeckTop = 1.2f;
inline constexpr float kRampLength = 6.f;
inline constexpr float kHingeZ = 20.f;
/// Degrees about x that put the ramp's far end on the ground.
inline const float kRampDown = -std::asin(kDeckTop / kRampLength) * engine::kRad2Deg;
inline constexpr float kRampUp = 70.f;

inline void AddTruck(Scene& s, Truck& t, bool rampDown) {
    GameObject& truck = s.e.CreateObject("Truck");
    s.Box("Deck", {0, kDeckTop / 2, kHingeZ + 7.f}, {4.f, kDeckTop, 14.f}, false, &truck);
    t.ramp = &s.e.CreateObject("Ramp", &truck);
    t.ramp->transform().localPosition = Vec3(0, kDeckTop, kHingeZ);
    t.ramp->transform().localRotation = engine::EulerDegrees(Vec3(rampDown ? kRampDown : kRampUp, 0, 0));
    s.Box("Plank", {0, -0.05f, -kRampLength / 2}, {3.2f, 0.1f, kRampLength}, false, t.ramp);
    t.zone = &s.Box("LoadingZone", {0, 1, 12}, {4, 2, 2}, true);
    t.zone->tag = "loading";
    t.bay = &s.Box("DeliveryBay", {0, kDeckTop + 1, kHingeZ + 8.f}, {3, 2, 2}, true, &truck);
    t.bay->tag = "ParkPoint";

    t.loadingCamera = &s.e.CreateObject("LoadingCamera");
    t.loadingCamera->AddComponent<engine::Camera>();
    t.effects = &s.e.CreateObject("DeliveryEffects");
    t.effects->SetActive(false);

    GameObject& car = *s.vehicles[0];
    t.loading = &car.AddComponent<velmorin::TruckLoading>();
    t.loading->loadingPlank = t.ramp;
    t.loading->plankRot = Vec3(kRampDown, 0, 0);
    t.loading->playertargetPos = Vec3(0, 0, 12);
    t.loading->Camera_ = t.loadingCamera;
    t.loading->car = rampDown;
    t.delivery = &car.AddComponent<velmorin::PakingPointfor2ndVehcile>();
    t.delivery->Effects = t.effects;
}

/// Level 0 with the truck; the player holds the gas until the loading takes the car over.
struct TruckScene {
    Truck truck;
    Scene s;
    explicit TruckScene(bool rampDown)
        : s([this, rampDown] {
              SceneOptions o;
              o.timeLimits = {300, 300, 300};
              o.extra = [this, rampDown](Scene& sc) { AddTruck(sc, truck, rampDown); };
              return o;
          }()) {}
    ~TruckScene() { engine::Input::Get().QueueKey(engine::Key::W, false); }

    /// Drives to the loading zone with the gas held; true once the loading has taken over.
    bool DriveToZone() {
        engine::Input::Get().QueueKey(engine::Key::W, true);
        const bool reached = s.h.RunUntil([this] { return !truck.zone->activeSelf(); }, 20);
        engine::Input::Get().QueueKey(engine::Key::W, false);
        return reached;
    }
};

}  // namespace flowtest
