#pragma once
// The broken-down truck opening of some transport levels: a short scene plays before the level's
// normal start.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class OutOfOrder : public engine::Component {
public:
    /// The truck, with an animator.
    engine::Ref<engine::GameObject> modelTruck;
    engine::Ref<engine::GameObject> obj1;
    engine::Ref<engine::GameObject> obj2;
    engine::Ref<engine::GameObject> fade;

    void Start() override;
    /// While the scene plays, the vehicle camera and the driving controls stay off, whatever
    /// started after it.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void delay();
    void delaay();
};

}  // namespace velmorin
