#pragma once
// A crate that flies off when the player hits it.
#include "platform/engine/Component.h"

namespace velmorin {

class CrateTrigger : public engine::Component {
public:
    /// Newtons of the push, along the crate's forward direction.
    static constexpr float kPush = 10000.f;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
