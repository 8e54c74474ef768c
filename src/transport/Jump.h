#pragma once
// The lip of a jump ramp (its object is tagged "Jump"): it starts the vehicle's stunt roll.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class Jump : public engine::Component {
public:
    /// The stunt camera.
    engine::Ref<engine::GameObject> cam;
    engine::Ref<engine::GameObject> cube;
    /// Carries the run-up's AllowJump.
    engine::Ref<engine::GameObject> cube1;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
