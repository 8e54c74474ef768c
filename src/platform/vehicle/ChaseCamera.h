#pragma once
// The third-person camera behind the player's car: it sits `distance` behind and `height` above
// the car, looks down by `pitchAngle` and swings round with the car's heading (at the car's yaw
// rate, so it stays square behind it through a curve; it never rolls). It follows the
// car's interpolated pose, so it moves smoothly between physics steps. At speed it eases back and
// widens its view a little; a wall or a building between the car and the camera pulls it in
// front of the wall, so the car never disappears behind one.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/physics/Collision.h"

#include <vector>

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
    /// At `fullSpeed` km/h and above the camera sits this fraction of `distance` further back and
    /// its field of view is `speedFieldOfView` degrees wider; eased in and out at `speedDamping`/s.
    float speedPullBack = 0.18f;
    float speedFieldOfView = 8.f;
    float fullSpeed = 120.f;
    float speedDamping = 2.f;
    /// Keep the camera on the car's side of walls (ray cast from the car's roof).
    bool avoidWalls = true;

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
    float pace_ = 0;        // 0..1 of fullSpeed, smoothed
    float baseFov_ = -1;    // the camera's own field of view
    float reach_ = 1;       // 0..1 of the wanted distance that is free of walls, smoothed outwards
    bool placed_ = false;
    std::vector<engine::RaycastHit> hits_;  // reused each frame
};

}  // namespace vehicle
