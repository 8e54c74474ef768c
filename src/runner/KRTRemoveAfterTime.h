#pragma once
// An effect that removes itself after a while of game time.
#include "platform/engine/Component.h"

namespace velmorin {

class KRTRemoveAfterTime final : public engine::Component {
public:
    /// Seconds of game time left.
    float removeAfter = 1;

    void Update() override;
};

}  // namespace velmorin
