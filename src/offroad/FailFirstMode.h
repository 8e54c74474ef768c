#pragma once
// A fail zone of the car transport mode: the player touching it fails the level at once.
#include "platform/engine/Component.h"

namespace velmorin {

class FailFirstMode : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
