/*
 * Turns pointer events on two on-screen controls into steering values. The wheel adds up changes
 * of the pointer's angle about its centre in angle_, and Update unwinds that once the finger is
 * gone and draws the rotation. The joystick has no per-frame step: each press or drag recomputes
 * value_ and the knob from the pointer's position alone, and a release or disable zeroes both.
 */
#include "platform/vehicle/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/RectTransform.h"

namespace vehicle {

using engine::Vec2;

namespace {
Vec2 Centre(engine::GameObject& o) {
    const auto r = engine::ui::RectOf(o).ScreenRect();
    return (r.min + r.max) * 0.5f;
}
}  // namespace

// ---- steering wheel

float SteeringWheelControl::PointerAngle(Vec2 p) const {
    const Vec2 d = p - Centre(gameObject());
    return std::atan2(d.y, d.x) * engine::kRad2Deg;
}

void SteeringWheelControl::OnPointerDown(const engine::ui::PointerEvent& e) {
    held_ = true;
    lastPointer_ = PointerAngle(e.position);
}

void SteeringWheelControl::OnDrag(const engine::ui::PointerEvent& e) {
    // A drag without a press first takes its own position as the reference, so the wheel doesn't
    // jump.
    if (!held_) OnPointerDown(e);
    const float a = PointerAngle(e.position);
    float delta = a - lastPointer_;
    // atan2 jumps at ±180 degrees: going from 170 to -170 gives -340, which becomes the true 20.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    lastPointer_ = a;
    // Screen angles grow anticlockwise; turning the wheel clockwise steers right.
    angle_ = std::clamp(angle_ - delta, -maxAngle, maxAngle);
}

void SteeringWheelControl::OnPointerUp(const engine::ui::PointerEvent&) { held_ = false; }
void SteeringWheelControl::OnEndDrag(const engine::ui::PointerEvent&) { held_ = false; }
void SteeringWheelControl::OnDisable() {
    held_ = false;
    angle_ = 0;
    transform().localRotation = engine::Quat(1, 0, 0, 0);
}

void SteeringWheelControl::Update() {
    if (!held_ && angle_ != 0) {
        const float step = returnSpeed * engine::GameTime().unscaledDeltaTime();
        // The last step lands exactly on 0; otherwise the wheel would swing to and fro around the
        // centre.
        angle_ = std::abs(angle_) <= step ? 0.f : angle_ - (angle_ > 0 ? step : -step);
    }
    // Drawn turned: a clockwise turn is a negative angle about the screen's z.
    transform().localRotation = glm::angleAxis(-angle_ * engine::kDeg2Rad, engine::Vec3(0, 0, 1));
}

// ---- joystick

void JoystickControl::OnPointerDown(const engine::ui::PointerEvent& e) {
    held_ = true;
    Follow(e.position);
}

void JoystickControl::OnDrag(const engine::ui::PointerEvent& e) {
    held_ = true;
    Follow(e.position);
}

void JoystickControl::OnPointerUp(const engine::ui::PointerEvent&) { Release(); }
void JoystickControl::OnEndDrag(const engine::ui::PointerEvent&) { Release(); }
void JoystickControl::OnDisable() { Release(); }

void JoystickControl::Follow(Vec2 p) {
    const auto r = engine::ui::RectOf(gameObject()).ScreenRect();
    // The floor of 1 keeps the division below valid for a rectangle of no size.
    const float radius = std::max(1.f, std::min(r.width(), r.height()) * 0.5f);
    Vec2 v = (p - Centre(gameObject())) / radius;
    if (glm::length(v) > 1.f) v = glm::normalize(v);
    const float len = glm::length(v);
    // Rescales so output starts from 0 at the dead zone's edge and still reaches 1 at the rim:
    // with a dead zone of 0.2, a length of 0.6 gives 0.5.
    value_ = len < deadZone ? Vec2(0.f) : v * ((len - deadZone) / (1.f - deadZone) / len);
    if (engine::GameObject* k = knob.Get()) {
        const Vec2 size = engine::ui::RectOf(gameObject()).RectSize();
        // Uses v, not value_, so the knob follows the finger inside the dead zone too.
        engine::ui::RectOf(*k).SetAnchoredPosition(v * (std::min(size.x, size.y) * 0.5f));
    }
}

void JoystickControl::Release() {
    held_ = false;
    value_ = Vec2(0.f);
    if (engine::GameObject* k = knob.Get()) engine::ui::RectOf(*k).SetAnchoredPosition(Vec2(0.f));
}

}  // namespace vehicle
