#pragma once
// A camera that orbits a target: it faces the target and slides along its own right axis.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class camrotate1 : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    /// Units per second.
    float speed = 0;
    void Update() override;
};

}  // namespace velmorin
