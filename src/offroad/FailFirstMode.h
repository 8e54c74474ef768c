#pragma once
// A fail zone of the car transport mode: the player touching it fails the level at once.
#include <string>

#include "platform/engine/Component.h"

namespace velmorin {

class FailFirstMode : public engine::Component {
public:
    /// What the fail panel says; empty gives the panel's plain line.
    std::string reason;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
