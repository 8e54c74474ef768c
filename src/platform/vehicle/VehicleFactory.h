#pragma once
// Ready-made rigs for scene builders and tests: a four-wheeled car (body, chassis collider, wheel
// colliders, wheel model slots, the "All Audio Sources" sound group with the engine sound, the
// controller) and the on-screen driving controls canvas. The car's origin is on the ground under
// its middle when it stands at rest; +Z is its front.
#include <string>

#include "platform/engine/Math.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace vehicle {

struct CarSpec {
    std::string name = "Car";
    std::string tag = "Player";
    /// Kilograms.
    float mass = 1400;
    /// Chassis box, full extents in metres, and its height above the ground at rest.
    engine::Vec3 bodySize{1.8f, 1.0f, 4.2f};
    float groundClearance = 0.3f;
    /// Metres between the left and right wheels, and between the front and rear axles.
    float track = 1.56f;
    float wheelBase = 2.6f;
    float wheelRadius = 0.36f;
    float suspensionDistance = 0.25f;
    /// N/m and N·s/m per wheel.
    float spring = 38000;
    float damper = 4200;
    VehicleController::Drive drive = VehicleController::Drive::Rear;
    float maxEngineTorque = 5200;
    float maxSpeed = 150;
    bool engineSound = true;
};

/// Builds a car at `position` facing `yawDegrees` (0 looks along +Z).
engine::GameObject& CreateVehicle(engine::Engine& e, const CarSpec& params, engine::Vec3 position = engine::Vec3(0.f),
                                  float yawDegrees = 0, engine::GameObject* parent = nullptr);

/// The on-screen driving controls: an overlay canvas named `name` with the VehicleInput and its
/// widgets "Gas", "Brake", "Handbrake", "Buttons/Left", "Buttons/Right", "SteeringWheel/Wheel" and
/// "Joystick/Stick" (with its "Knob"), and the tilt sign "Tilt/TiltSign", each with its icon.
/// Registered with the scene's vehicle manager.
engine::GameObject& CreateDrivingControls(engine::Engine& e, const std::string& name = "CarController");

}  // namespace vehicle
