#pragma once
// An offroad fail zone (water, mud, a ravine, off the edge): the player's vehicle body entering it
// fails the level at once, whatever the level's state.
#include <string>

#include "platform/engine/Component.h"

namespace velmorin {

class fail_offroads : public engine::Component {
public:
    /// What the fail panel says; empty gives the panel's plain line.
    std::string reason;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
