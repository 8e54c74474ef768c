#pragma once
// The run-up of a jump ramp: takes the throttle over (full throttle, straight ahead) and hides the
// driving controls; gives them back after 5 s unless the jump itself has taken over.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class AllowJump : public engine::Component {
public:
    engine::Ref<engine::GameObject> cube;
    /// The run-up is in progress.
    bool trigger = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void GiveBackControls();
};

}  // namespace velmorin
