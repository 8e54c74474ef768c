#pragma once
// Small value types of the interface widgets.
#include <algorithm>

#include "platform/engine/Math.h"

namespace engine::ui {

/// An axis-aligned rectangle. Screen rectangles are in pixels, origin at the bottom-left corner of
/// the screen, y up.
struct Rect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    static Rect FromMinSize(Vec2 mn, Vec2 size) { return {mn, mn + size}; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// Edges count as inside, so neighbouring widgets share their border line.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
