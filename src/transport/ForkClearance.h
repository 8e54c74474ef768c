#pragma once
// On the forklift: when it reaches the truck's loading zone and the loading takes it over, the forks
// are raised clear of the ramp. Forks left down would run into the foot of the ramp and stall the
// climb with the player's controls already gone.
#include "platform/engine/Component.h"
#include "transport/ForkController.h"

namespace velmorin {

class ForkClearance : public engine::Component {
public:
    engine::Ref<ForkController> fork;
    /// Carriage local height the forks are raised to, if they are lower.
    float clearHeight = 0.7f;
    /// The forks are on their way up.
    bool raising = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;
};

}  // namespace velmorin
