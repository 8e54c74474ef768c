#pragma once
#include "platform/engine/Component.h"

namespace velmorin {

/// Destroys any body that falls into its volume, except the ground.
class Destroyer : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
