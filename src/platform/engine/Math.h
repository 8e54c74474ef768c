#pragma once
// Vector and rotation types of the engine (GLM underneath).
#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as scenes write them.
/// Not inline: a compiler may work out the sines of constant angles at build time to a value one bit
/// off the run-time one (Clang does), and the same angles must give the same rotation everywhere.
Quat EulerDegrees(const Vec3& deg);
/// Inverse of EulerDegrees, each angle in [0, 360).
Vec3 ToEulerDegrees(const Quat& q);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace engine
