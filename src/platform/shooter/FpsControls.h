#pragma once
// The player's hands on foot. Desktop: W A S D or the arrows walk, Shift runs, Space jumps, R
// reloads. The cursor is held while on foot, so the mouse looks without a button, the left button
// fires and the right one aims; Escape frees the cursor (the mouse then looks while its right
// button is held) and a click on the game takes it back. Phone: a move stick, a look pad (drag to
// turn), and fire (held), aim (tap on, tap off), jump and reload buttons. Put it on the character
// (or its HUD) and give it the character; switching it off takes the controls away.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
class Input;
namespace ui {
class Selectable;
}
}  // namespace engine

namespace shooter {

class FpsCharacter;
class Weapon;

/// A stick that a finger drags: each axis -1..1.
class TouchStick : public engine::Component, public engine::ui::PointerHandler {
public:
    engine::Ref<engine::GameObject> knob;
    engine::Vec2 value() const { return value_; }
    bool held() const { return held_; }
    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool DragsFromPress() const override { return true; }
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent&) override { Release(); }
    void OnEndDrag(const engine::ui::PointerEvent&) override { Release(); }
    void OnDisable() override { Release(); }

private:
    void Follow(engine::Vec2 p);
    void Release();
    engine::Vec2 value_{0.f};
    bool held_ = false;
};

/// An area that turns drags into view turns: pixels moved since it was last read.
class LookPad : public engine::Component, public engine::ui::PointerHandler {
public:
    /// Pixels dragged since the last call.
    engine::Vec2 TakeDelta() {
        const engine::Vec2 d = delta_;
        delta_ = engine::Vec2(0.f);
        return d;
    }
    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool DragsFromPress() const override { return true; }
    void OnDrag(const engine::ui::PointerEvent& e) override { delta_ += e.delta; }
    void OnDisable() override { delta_ = engine::Vec2(0.f); }

private:
    engine::Vec2 delta_{0.f};
};

class FpsControls : public engine::Component {
public:
    engine::Ref<FpsCharacter> character;
    /// The gun; the character's when unset.
    engine::Ref<Weapon> weapon;
    engine::Ref<engine::ui::Selectable> fireButton, jumpButton, reloadButton, aimButton;
    engine::Ref<TouchStick> moveStick;
    engine::Ref<LookPad> lookPad;
    /// Degrees per unit of the "Mouse X" / "Mouse Y" axes.
    float mouseSensitivity = 2.f;
    /// Degrees per pixel dragged on the look pad.
    float touchSensitivity = 0.2f;
    /// Look with the mouse without holding its right button.
    bool alwaysMouseLook = false;
    bool invertY = false;
    /// Turn rate of the pad's right stick pushed all the way, degrees per second.
    float padLookSpeed = 150.f;
    /// Stick travel (0..1) that counts as pushed.
    float padDeadZone = 0.2f;
    /// Hold the cursor while on foot (desktop).
    bool captureMouse = true;
    /// Camera field of view while aiming, degrees, and the share of look speed kept.
    float aimFieldOfView = 38.f;
    float aimLookShare = 0.5f;

    bool aiming() const { return aiming_; }
    bool mouseCaptured() const { return captured_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// True on the frame a click takes the cursor (that click does not fire).
    bool UpdateCapture(engine::Input& in);
    void UpdateAim(bool mouseAim);
    bool jumpWasDown_ = false, reloadWasDown_ = false, aimWasDown_ = false;
    bool captured_ = false, holdingCursor_ = false;
    bool aimToggled_ = false, aiming_ = false;
    float baseFieldOfView_ = -1;
};

}  // namespace shooter
