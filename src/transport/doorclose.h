#pragma once
// A pair of sliding doors that open for anything that comes near.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/Animator.h"

namespace velmorin {

class doorclose : public engine::Component {
public:
    engine::Ref<engine::GameObject> leftdoor;
    engine::Ref<engine::GameObject> rightdoor;
    /// Taken at start.
    engine::Ref<engine::Animator> leftanim;
    engine::Ref<engine::Animator> rightanim;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Slide(bool open);
};

}  // namespace velmorin
