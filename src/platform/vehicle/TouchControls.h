#pragma once
// On-screen driving widgets that a finger drags: a steering wheel and a joystick. Each needs an
// image (or other raycast target) on its object to catch the finger. Both run on unscaled time so
// they keep working while the game is slowed down.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
}

namespace vehicle {

/// Turned round its centre with one finger; it springs back to the middle when let go.
class SteeringWheelControl : public engine::Component, public engine::ui::PointerHandler {
public:
    /// Degrees of wheel rotation for full lock.
    float maxAngle = 200.f;
    /// Degrees per second back to the middle after release.
    float returnSpeed = 500.f;

    /// -1 (full left) .. 1 (full right).
    float value() const { return angle_ / maxAngle; }
    bool held() const { return held_; }
    float angle() const { return angle_; }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool DragsFromPress() const override { return true; }
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;
    void OnEndDrag(const engine::ui::PointerEvent& e) override;
    void OnDisable() override;
    void Update() override;

private:
    float PointerAngle(engine::Vec2 p) const;
    float angle_ = 0;
    float lastPointer_ = 0;
    bool held_ = false;
};

/// A stick: x steers, y above the middle is gas and below is brake.
class JoystickControl : public engine::Component, public engine::ui::PointerHandler {
public:
    /// The knob that follows the finger (optional).
    engine::Ref<engine::GameObject> knob;
    /// Share of the radius that reads as zero.
    float deadZone = 0.1f;

    /// Each axis -1..1.
    engine::Vec2 value() const { return value_; }
    bool held() const { return held_; }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool DragsFromPress() const override { return true; }
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;
    void OnEndDrag(const engine::ui::PointerEvent& e) override;
    void OnDisable() override;

private:
    void Follow(engine::Vec2 p);
    void Release();
    engine::Vec2 value_{0.f};
    bool held_ = false;
};

}  // namespace vehicle
