#pragma once
// On a big truck: running over a coin marker flashes the HUD's trigger effect for a second and
// takes the marker away (the coin itself is paid by the pickup collector).
#include "platform/engine/Component.h"

namespace velmorin {

class Big_Truck_Manager_Parking : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void EffectOff();
};

}  // namespace velmorin
