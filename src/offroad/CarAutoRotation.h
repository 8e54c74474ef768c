#pragma once
// The stunt roll: started by a jump ramp, the vehicle makes one full roll about its own forward
// axis in the air at 200 degrees per second of real time, then its parachute opens.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/physics/Rigidbody.h"

namespace vehicle {
class VehicleController;
}

namespace velmorin {

class CarAutoRotation : public engine::Component {
public:
    /// Set when created if none is live.
    static inline engine::RunStatic<engine::Ref<CarAutoRotation>> instance{};

    /// The roll is running.
    bool CarRotation = false;
    /// Degrees rolled so far.
    float RotationAngle = 0;
    /// Not used by the roll.
    float TakeOff = 5;
    engine::Ref<vehicle::VehicleController> Player;
    engine::Ref<engine::Rigidbody> Rb;
    /// The stunt camera, set by the jump ramp.
    engine::Ref<engine::GameObject> cam;
    engine::Ref<engine::GameObject> parasute;

    /// Degrees per second of real time.
    static constexpr float kRollSpeed = 200.f;
    static constexpr float kRollGravity = -10.f;
    static constexpr float kGravity = -9.8f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void SetPlayerCamera(bool on);
};

}  // namespace velmorin
