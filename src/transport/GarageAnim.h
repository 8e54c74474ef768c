#pragma once
// A garage door that slides open while the player is in front of it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/Animator.h"

namespace velmorin {

class GarageAnim : public engine::Component {
public:
    engine::Ref<engine::GameObject> GarageDoor;
    /// Taken from GarageDoor at start.
    engine::Ref<engine::Animator> GarageDoorAnim;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void SlideDoors(bool state);
};

}  // namespace velmorin
