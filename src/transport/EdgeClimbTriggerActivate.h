#pragma once
// Turns another trigger volume on when anything passes.
#include "platform/engine/Component.h"
#include "platform/engine/physics/Collider.h"

namespace velmorin {

class EdgeClimbTriggerActivate : public engine::Component {
public:
    engine::Ref<engine::Collider> triggerToActivate;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
