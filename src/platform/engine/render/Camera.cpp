/*
 * Maps points between world, screen and viewport, and builds the view and projection matrices that
 * the mapping uses. Overloads without a Screen take the device's current one and forward to the
 * overload that does the work. Lens values pass through SaneClip before they reach the projection,
 * so odd settings still give usable matrices. View space looks along +z, and the z of a screen or
 * viewport point is the depth along that axis, not a depth buffer value. Enabling and disabling
 * adds the camera to the RenderWorld and removes it.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/render/RenderWorld.h"

namespace engine {

Camera* Camera::main() {
    return Engine::Current().GetSystem<RenderWorld>().MainCamera();
}

const std::vector<Camera*>& Camera::allCameras() {
    return Engine::Current().GetSystem<RenderWorld>().cameras();
}

void Camera::OnEnable() {
    // Values the math cannot use are mended there; say so once, here, rather than every frame.
    const bool clipOk = nearClipPlane > 0 && farClipPlane > nearClipPlane;
    // Only the lens value of the current mode is judged. A NaN fails these comparisons, so it is
    // reported too.
    const bool lensOk = orthographic ? orthographicSize > 0 : (fieldOfView > 0 && fieldOfView < 180);
    if (!clipOk || !lensOk)
        LogWarning("camera \"" + gameObject().name + "\": near " + std::to_string(nearClipPlane) + ", far " +
                   std::to_string(farClipPlane) + ", field of view " + std::to_string(fieldOfView) +
                   ", size " + std::to_string(orthographicSize) +
                   " cannot all be used; the nearest usable values are taken");
    gameObject().engine().GetSystem<RenderWorld>().Add(this);
}

void Camera::OnDisable() {
    if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

// Returns mended copies and leaves the fields as they were set.
Camera::Clip Camera::SaneClip() const {
    Clip c;
    c.nearPlane = std::isfinite(nearClipPlane) && nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    // Depends on the near plane chosen just above, so the order matters. Near 0.3 with far 0.1
    // gives a far plane of about 0.30103, which keeps the depth range from being empty.
    c.farPlane = std::isfinite(farClipPlane) && farClipPlane > c.nearPlane * 1.0001f
                     ? farClipPlane
                     : c.nearPlane * 1.0001f + 1e-3f;
    c.fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 0.01f, 179.f) : 60.f;
    c.size = std::isfinite(orthographicSize) && orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return c;
}

Rect Camera::pixelRect() const {
    return pixelRect(Device::GetScreen());
}

// Clamps both edges rather than the width, so a part off the screen is cut away: x -0.25 with
// width 0.5 covers 0 to 0.25, or 200 of 800 pixels. A negative width ends as 0.
Rect Camera::pixelRect(const Screen& screen) const {
    const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f),
                y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::aspect() const {
    return aspect(Device::GetScreen());
}

float Camera::aspect(const Screen& screen) const {
    const Rect r = pixelRect(screen);
    // An empty rectangle counts as square, so the projection never divides by zero.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.f;
}

// Leaves the object's scale out, so scaling it does not stretch the view.
Mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
}

// Inverts position and rotation directly. The conjugate is the inverse only for a unit quaternion,
// hence the normalize.
Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return glm::mat4_cast(glm::conjugate(glm::normalize(t.rotation()))) *
           glm::translate(Mat4(1.f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    return projectionMatrix(Device::GetScreen());
}

Mat4 Camera::projectionMatrix(const Screen& screen) const {
    const Clip c = SaneClip();
    const float a = aspect(screen);
    // The orthographic size is half the height: size 5 at aspect 1.6 shows 16 by 10 units.
    if (orthographic)
        return glm::orthoLH_NO(-c.size * a, c.size * a, -c.size, c.size, c.nearPlane, c.farPlane);
    return glm::perspectiveLH_NO(c.fov * kDeg2Rad, a, c.nearPlane, c.farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return WorldToScreenPoint(world, Device::GetScreen());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Screen& screen) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.f);
    Vec4 clip = projectionMatrix(screen) * view;
    // In perspective w is the depth, which is zero level with the eye. The nudge keeps its sign,
    // so points behind the camera stay behind.
    if (std::abs(clip.w) < 1e-7f) clip.w = clip.w < 0 ? -1e-7f : 1e-7f;
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Rect r = pixelRect(screen);
    // Callers should look at z before using x and y: behind a perspective camera z is negative and
    // the position is mirrored.
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (ndc.y * 0.5f + 0.5f) * r.height, view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    return ScreenToWorldPoint(p, Device::GetScreen());
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p, const Screen& screen) const {
    const Rect r = pixelRect(screen);
    // Undoes the mapping of WorldToScreenPoint; an empty rectangle gives the middle of the view.
    const float nx = r.width > 0 ? (p.x - r.x) / r.width * 2.f - 1.f : 0.f;
    const float ny = r.height > 0 ? (p.y - r.y) / r.height * 2.f - 1.f : 0.f;
    // The point on the near plane under the screen point, then out to the asked depth.
    Vec4 nearPoint = glm::inverse(projectionMatrix(screen)) * Vec4(nx, ny, -1.f, 1.f);
    nearPoint /= nearPoint.w;
    // Orthographic x and y are the same at every depth. In perspective the point slides along the
    // line from the eye: a near plane at 0.1 and depth 10 scale it by 100.
    Vec3 view;
    if (orthographic)
        view = {nearPoint.x, nearPoint.y, p.z};
    else
        view = Vec3(nearPoint) * (p.z / nearPoint.z);
    return Vec3(cameraToWorldMatrix() * Vec4(view, 1.f));
}

Ray Camera::ScreenPointToRay(const Vec3& p) const {
    return ScreenPointToRay(p, Device::GetScreen());
}

Ray Camera::ScreenPointToRay(const Vec3& p, const Screen& screen) const {
    // The ray starts on the near plane, so anything closer to the camera is not hit.
    const Vec3 origin = ScreenToWorldPoint({p.x, p.y, SaneClip().nearPlane}, screen);
    if (orthographic) return {origin, glm::normalize(transform().forward())};
    // Perspective rays fan out from the eye through that point, while orthographic ones are all
    // parallel.
    return {origin, glm::normalize(origin - transform().position())};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    return ViewportToWorldPoint(v, Device::GetScreen());
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v, const Screen& screen) const {
    // Goes by way of pixels; the depth in z passes through unchanged.
    return ScreenToWorldPoint(ViewportToScreenPoint(v, screen), screen);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    return WorldToViewportPoint(world, Device::GetScreen());
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, const Screen& screen) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world, screen), screen);
}

// Viewport coordinates are relative to the camera's own rectangle, not the screen. For a camera on
// the right half of 800 pixels, pixel 600 is 0.5.
Vec3 Camera::ScreenToViewportPoint(const Vec3& p, const Screen& screen) const {
    const Rect r = pixelRect(screen);
    return {r.width > 0 ? (p.x - r.x) / r.width : 0.f, r.height > 0 ? (p.y - r.y) / r.height : 0.f, p.z};
}

// Values outside 0 to 1 are not clamped and land outside the rectangle.
Vec3 Camera::ViewportToScreenPoint(const Vec3& v, const Screen& screen) const {
    const Rect r = pixelRect(screen);
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

}  // namespace engine
