/*
 * Converts between Euler degrees and quaternions; both directions must agree on the Y * X * Z
 * order to stay inverses.
 */
#include "platform/engine/Math.h"

#include <cmath>

namespace engine {

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.f);
    if (d < 0) d += 360.f;
    // Snaps rounding noise to zero: -0.00001 becomes 0, not almost 360.
    if (d >= 360.f - 1e-4f) d = 0;
    return d;
}
}  // namespace

Quat EulerDegrees(const Vec3& deg) {
    const Vec3 r = deg * kDeg2Rad;
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 ToEulerDegrees(const Quat& qIn) {
    // Decompose q = Ry * Rx * Rz from its rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; row 1, column 2 holds -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 degrees, Y and Z turn about one axis, so z becomes 0 and y takes both: y
        // 30, z 10 reads back as y 20.
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

}  // namespace engine
