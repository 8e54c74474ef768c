#pragma once
// Gives a decoration a random rotation, scale and colour when it starts.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace velmorin {

class KRTRandomizeTransform final : public engine::Component {
public:
    /// (min, max) degrees.
    engine::Vec2 rotationRangeX{0.f, 360.f}, rotationRangeY{0.f, 360.f}, rotationRangeZ{0.f, 360.f};
    /// (min, max) factors.
    engine::Vec2 scaleRangeX{1.f, 1.3f}, scaleRangeY{1.f, 1.3f}, scaleRangeZ{1.f, 1.3f};
    /// Copies the x range into y and z (each axis still draws its own value).
    bool uniformScale = true;
    std::vector<engine::Color> colorList;

    void Start() override;
};

}  // namespace velmorin
