#pragma once
// The third-person camera behind the player's car: it sits `distance` behind and `height` above
// the car, looks down by `pitchAngle` and swings round after the car's heading. It follows the
// car's interpolated pose, so it moves smoothly between physics steps.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"

namespace vehicle {

class VehicleController;

class ChaseCamera : public engine::Component {
public:
    /// The car the camera follows (the one a reset button resets).
    engine::Ref<VehicleController> playerCar;
    /// Metres behind the car.
    float distance = 6.5f;
    /// Metres above the car.
    float height = 2.2f;
    /// Degrees the view looks down.
    float pitchAngle = 8.f;
    /// How fast the camera swings round after the car's heading, per second.
    float rotationDamping = 4.f;

    /// Follows this car from now on, starting right behind it.
    void SetTarget(VehicleController* car);
    /// The car controller on (or above) this object.
    void SetTarget(engine::GameObject* car);
    /// Jumps to the place behind the car at once.
    void Snap();

    void Awake() override;
    void LateUpdate() override;

private:
    void Place(float dt, bool snap);
    float yaw_ = 0;
    bool placed_ = false;
};

}  // namespace vehicle
