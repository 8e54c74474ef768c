#pragma once
// Spinning fans; the rate is degrees per frame about each fan's own axes.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class FanRotator : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> fans;
    float x_rot = 0, y_rot = 0, z_rot = 0;
    void Update() override;
};

}  // namespace velmorin
