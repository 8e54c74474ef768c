#pragma once
// A wheel that spins about its own x axis.
#include "platform/engine/Component.h"

namespace velmorin {

class tirerotate : public engine::Component {
public:
    /// Degrees per second.
    float Tirespeed = 0;
    void Update() override;
};

}  // namespace velmorin
