#pragma once
// A camera rig that turns about its own up axis.
#include "platform/engine/Component.h"

namespace velmorin {

class camrotate : public engine::Component {
public:
    /// Degrees per second.
    float speed = 0;
    void Update() override;
};

}  // namespace velmorin
