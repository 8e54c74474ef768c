#pragma once
// A checkpoint that glides on to the next one when the player reaches it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class Activates : public engine::Component {
public:
    engine::Ref<engine::GameObject> nextCheckPoint;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

private:
    bool moving_ = false;
};

}  // namespace velmorin
