#pragma once
// Flashes an effect for 2 s when anything passes.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class checks : public engine::Component {
public:
    engine::Ref<engine::GameObject> partcle;
    void OnTriggerEnter(engine::Collider& other) override;
    void partcleoff();
};

}  // namespace velmorin
