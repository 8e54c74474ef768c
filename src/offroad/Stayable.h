#pragma once
// Air control of a vehicle: once the vehicle rises out of reach of the ground below, its spin is
// stopped once, and the steering input shifts its model sideways in the air.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/WheelCollider.h"

namespace vehicle {
class VehicleController;
}

namespace velmorin {

class Stayable : public engine::Component {
public:
    /// The wheels tested for ground contact.
    std::vector<engine::Ref<engine::WheelCollider>> WhellCol;
    engine::WheelHit wheelHit;
    /// Length of the downward ground ray, metres.
    float number = 3.f;
    /// The part of the vehicle the steering shifts in the air.
    engine::Ref<engine::GameObject> carModel;
    float rotationAmount = 0;
    engine::Ref<vehicle::VehicleController> car;
    engine::Ref<engine::Rigidbody> Rb;
    /// The ground was within reach.
    bool check = false;

    /// Metres per second of model shift at full steering.
    static constexpr float kShift = 40.f;

    void Start() override;
    void FixedUpdate() override;
    void In();
    void Out();

private:
    void Shift(float sign);
};

}  // namespace velmorin
