/*
 * Guards an image's fill share on the way in and turns it into the part of the rectangle that a
 * straight fill covers.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"

namespace engine::ui {

void Image::SetFillAmount(float v) {
    // Checked before the clamp, because std::clamp would let a NaN through.
    if (!std::isfinite(v)) {
        LogWarning("ui: fill amount of '" + gameObject().name + "' set to a value that is not a number; kept " +
                   std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = std::clamp(v, 0.f, 1.f);
}

Rect Image::FilledFraction() const {
    if (type != ImageType::Filled) return {Vec2(0.f), Vec2(1.f)};
    const float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // At f = 0.25 the right origin covers x 0.75..1, and any other value covers 0..0.25.
            return fillOrigin == static_cast<int>(OriginHorizontal::Right) ? Rect{{1.f - f, 0.f}, {1.f, 1.f}}
                                                                           : Rect{{0.f, 0.f}, {f, 1.f}};
        case FillMethod::Vertical:
            return fillOrigin == static_cast<int>(OriginVertical::Top) ? Rect{{0.f, 1.f - f}, {1.f, 1.f}}
                                                                       : Rect{{0.f, 0.f}, {1.f, f}};
        // A radial part is not a rectangle, so the whole one is returned.
        case FillMethod::Radial360: break;
    }
    return {Vec2(0.f), Vec2(1.f)};
}

}  // namespace engine::ui
