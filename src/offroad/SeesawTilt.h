#pragma once
// A seesaw's plank (a kinematic body): it tips toward the end that carries the player's vehicle.
// Each physics step it weighs the load of the vehicle's wheels that stand on it by their distance
// from the pivot along the plank, and turns about its own X axis toward `tilt` degrees on the
// heavier side, at `speed` degrees per second. With no wheel on it, it stays as it lies.
#include "platform/engine/Component.h"
#include "platform/engine/physics/WheelCollider.h"

namespace velmorin {

class SeesawTilt : public engine::Component {
public:
    /// Degrees either way from level; the plank starts with its near end (-Z) down.
    float tilt = 10.f;
    float speed = 25.f;
    /// Degrees now (positive: the far end down).
    float angle = -10.f;
    /// The world rotation of the level plank.
    engine::Quat level{1.f, 0.f, 0.f, 0.f};

    void Start() override;
    void FixedUpdate() override;

private:
    engine::WheelHit hit_;
};

}  // namespace velmorin
