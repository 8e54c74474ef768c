#pragma once
// Small geometric value types shared by the render model, the cameras and anything that casts rays
// from the screen: axis-aligned boxes, rays and screen rectangles.
#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace engine {

/// Axis-aligned box given by centre and half size (extents), in whatever space its owner says.
struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};

    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    /// The box around this box after `m` (an affine transform): rotated boxes grow to stay axis-aligned.
    Bounds Transformed(const Mat4& m) const {
        const Vec3 c = Vec3(m * Vec4(center, 1.f));
        const glm::mat3 a(m);
        // Each world half-size is the sum of the absolute projections of the local half-sizes.
        const Vec3 e = glm::abs(a[0]) * extents.x + glm::abs(a[1]) * extents.y + glm::abs(a[2]) * extents.z;
        return {c, e};
    }
};

/// A half line from `origin` along `direction` (unit length where the engine makes one).
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A rectangle: x, y of its lower-left corner, then width and height.
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
