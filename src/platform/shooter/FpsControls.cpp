/*
 * Gathers keyboard, mouse, gamepad and touch input every frame and turns it into requests on an
 * FpsCharacter and its gun. The touch widgets keep their own state from pointer events, and Update
 * reads it: the stick as a held position, the look pad as a delta emptied on reading. Update
 * settles cursor capture first, because mouse aim, look and fire depend on holdingCursor_, then
 * aim, which sets the look speed, and then movement and the rest. captured_ says the player wants
 * the mouse held, holdingCursor_ that it is held now; a pause drops the second and keeps the
 * first.
 */
#include "platform/shooter/FpsControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Bindings.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Hooks.h"
#include "platform/shooter/Weapon.h"

namespace shooter {

using engine::Vec2;

// ---- touch stick

void TouchStick::OnPointerDown(const engine::ui::PointerEvent& e) {
    held_ = true;
    Follow(e.position);
}

void TouchStick::OnDrag(const engine::ui::PointerEvent& e) {
    held_ = true;
    Follow(e.position);
}

void TouchStick::Follow(Vec2 p) {
    const auto r = engine::ui::RectOf(gameObject()).ScreenRect();
    // The floor of 1 keeps an empty rectangle from causing a division by zero.
    const float radius = std::max(1.f, std::min(r.width(), r.height()) * 0.5f);
    Vec2 v = (p - r.center()) / radius;
    if (glm::length(v) > 1.f) v = glm::normalize(v);
    // The dead zone applies to the value only; the knob below still follows the finger through it.
    value_ = glm::length(v) < 0.1f ? Vec2(0.f) : v;
    if (engine::GameObject* k = knob.Get()) {
        // The drag is measured on the screen rectangle, but the knob moves in interface units, so
        // its travel comes from RectSize instead.
        const Vec2 size = engine::ui::RectOf(gameObject()).RectSize();
        engine::ui::RectOf(*k).SetAnchoredPosition(v * (std::min(size.x, size.y) * 0.5f));
    }
}

void TouchStick::Release() {
    held_ = false;
    value_ = Vec2(0.f);
    if (engine::GameObject* k = knob.Get()) engine::ui::RectOf(*k).SetAnchoredPosition(Vec2(0.f));
}

// ---- controls

namespace {
/// The input map's mouse axes: axis units per pixel moved.
constexpr float kMouseAxisPerPixel = 0.1f;
// An unset, disabled or inactive button counts as released.
bool Pressed(const engine::Ref<engine::ui::Selectable>& s) {
    const engine::ui::Selectable* b = s.Get();
    return b && b->isActiveAndEnabled() && b->isPressed();
}
}  // namespace

void FpsControls::Awake() {
    if (!character) character = GetComponent<FpsCharacter>();
}

void FpsControls::OnEnable() { captured_ = captureMouse; }

void FpsControls::OnDisable() {
    // The last request would otherwise stay on the character with these controls no longer
    // updating it.
    if (FpsCharacter* c = character.Get()) {
        c->moveInput = Vec2(0.f);
        c->runInput = false;
    }
    if (holdingCursor_) engine::Input::Get().SetCursorLocked(false);
    holdingCursor_ = captured_ = false;
    aimToggled_ = false;
    UpdateAim(false);
}

bool FpsControls::UpdateCapture(engine::Input& in) {
    const bool paused = engine::GameTime().timeScale() <= 0.f || ShooterHooks::Paused();
    bool taken = false;
    if (captureMouse && !in.mouseDrivenByTouch()) {
        const engine::ui::EventSystem* es = engine::ui::EventSystem::Find();
        if (in.GetKeyDown(engine::Key::Escape))
            captured_ = false;
        else if (!captured_ && !paused && in.GetMouseButtonDown(0) && !(es && es->IsPointerOverUI()))
            captured_ = taken = true;
    }
    // A paused game (a panel over it) always has its cursor.
    const bool hold = captured_ && !paused;
    // The lock is touched only when the wanted state changes, not on every frame.
    if (hold != holdingCursor_) {
        in.SetCursorLocked(hold);
        holdingCursor_ = hold;
    }
    return taken;
}

void FpsControls::UpdateAim(bool mouseAim) {
    const bool aimDown = Pressed(aimButton);
    // Flips on the press edge, so a finger kept on the button toggles aim once; mouse, key and
    // trigger aim only while held.
    if (aimDown && !aimWasDown_) aimToggled_ = !aimToggled_;
    aimWasDown_ = aimDown;
    aiming_ = aimToggled_ || mouseAim;
    FpsCharacter* c = character.Get();
    engine::GameObject* rig = c ? c->cameraRig.Get() : nullptr;
    auto* cam = rig ? rig->GetComponent<engine::Camera>() : nullptr;
    if (!cam) return;
    // Remembered once, before the first zoom, so that later easing has a fixed value to return to.
    if (baseFieldOfView_ < 0) baseFieldOfView_ = cam->fieldOfView;
    const float target = aiming_ ? aimFieldOfView : baseFieldOfView_;
    // Eased over about a tenth of a second, on real time (aiming works in slow motion too).
    const float k = std::min(1.f, engine::GameTime().unscaledDeltaTime() * 14.f);
    // At 60 frames a second k is about 0.23, so going from 65 to 38 degrees the first step covers
    // about 6.3. The cap of 1 on k stops a long frame from overshooting.
    cam->fieldOfView += (target - cam->fieldOfView) * k;
    // Easing alone only approaches the target, so the last fraction is snapped.
    if (std::abs(cam->fieldOfView - target) < 0.05f) cam->fieldOfView = target;
}

void FpsControls::Update() {
    FpsCharacter* c = character.Get();
    engine::Input& in = engine::Input::Get();
    // Runs before the dead and paused exits below, so that Escape or a pause can still free the
    // cursor.
    const bool justTaken = UpdateCapture(in);
    if (!c || c->isDead()) {
        UpdateAim(false);
        return;
    }
    if (ShooterHooks::Paused()) {
        c->moveInput = Vec2(0.f);
        c->runInput = false;
        UpdateAim(false);
        return;
    }
    Weapon* gun = weapon ? weapon.Get() : c->weapon.Get();
    const bool mouse = !in.mouseDrivenByTouch();
    const engine::Bindings& keys = engine::Bindings::Get();
    using engine::Action;
    using engine::GamepadAxis;
    UpdateAim((mouse && holdingCursor_ && in.GetMouseButton(1)) || keys.Held(in, Action::Aim) ||
              in.GetGamepadAxis(GamepadAxis::LeftTrigger) > 0.5f);
    const float lookShare = aiming_ ? aimLookShare : 1.f;

    // The player's walking keys, the pad's d-pad and its left stick past the dead zone.
    Vec2 move(float(keys.Held(in, Action::WalkRight)) - float(keys.Held(in, Action::WalkLeft)),
              float(keys.Held(in, Action::WalkForward)) - float(keys.Held(in, Action::WalkBack)));
    move.x += float(in.GetGamepadButton(engine::GamepadButton::DpadRight)) -
              float(in.GetGamepadButton(engine::GamepadButton::DpadLeft));
    move.y += float(in.GetGamepadButton(engine::GamepadButton::DpadUp)) -
              float(in.GetGamepadButton(engine::GamepadButton::DpadDown));
    const Vec2 stick(in.GetGamepadAxis(GamepadAxis::LeftX), in.GetGamepadAxis(GamepadAxis::LeftY));
    // Tested on the length, not per axis, so a slight drift in any direction is ignored as a
    // whole.
    if (glm::length(stick) > padDeadZone) move += stick;
    if (const TouchStick* s = moveStick.Get(); s && s->held()) move += s->value();
    // Forward and right together give (1, 1), cut to about (0.71, 0.71), so diagonals and added-up
    // devices are no faster. Shorter input keeps its length.
    if (glm::length(move) > 1.f) move = glm::normalize(move);
    c->moveInput = move;
    c->runInput = keys.Held(in, Action::Run);

    float yaw = 0, pitch = 0;
    // The mouse looks only as a mouse (a finger on the screen goes to the look pad instead).
    if (mouse && holdingCursor_) {
        // Held, only the motion the held cursor reports turns the view (a pointer jumping to a
        // button somewhere is no look), on the "Mouse X" / "Mouse Y" scale.
        const Vec2 d = in.mouseLookDelta() * kMouseAxisPerPixel;
        // Ten pixels make one axis unit: 2 degrees at the default sensitivity, or 1 while aiming
        // at the default share.
        yaw += d.x * mouseSensitivity;
        // Look takes positive pitch as down, hence the subtraction; invertY flips it.
        pitch -= d.y * mouseSensitivity * (invertY ? -1.f : 1.f);
    } else if (mouse && (alwaysMouseLook || in.GetMouseButton(1))) {
        yaw += in.GetAxis("Mouse X") * mouseSensitivity;
        pitch -= in.GetAxis("Mouse Y") * mouseSensitivity * (invertY ? -1.f : 1.f);
    }
    // The right stick looks at padLookSpeed degrees a second when pushed all the way.
    const Vec2 look(in.GetGamepadAxis(GamepadAxis::RightX), in.GetGamepadAxis(GamepadAxis::RightY));
    if (glm::length(look) > padDeadZone) {
        // A stick gives a rate, so it is multiplied by time; mouse and look pad deltas are already
        // distances.
        const float dt = engine::GameTime().unscaledDeltaTime();
        yaw += look.x * padLookSpeed * dt;
        pitch -= look.y * padLookSpeed * dt * (invertY ? -1.f : 1.f);
    }
    if (LookPad* pad = lookPad.Get()) {
        const Vec2 d = pad->TakeDelta();
        yaw += d.x * touchSensitivity;
        pitch -= d.y * touchSensitivity * (invertY ? -1.f : 1.f);
    }
    if (yaw != 0 || pitch != 0) c->Look(yaw * lookShare, pitch * lookShare);

    const bool jumpDown = Pressed(jumpButton);
    // The button's edge is found by hand because isPressed stays true under a resting finger,
    // which would ask for a jump every frame.
    if (keys.Down(in, Action::Jump) || (jumpDown && !jumpWasDown_)) c->Jump();
    jumpWasDown_ = jumpDown;

    if (gun) {
        const bool reloadDown = Pressed(reloadButton);
        if (keys.Down(in, Action::Reload) || (reloadDown && !reloadWasDown_)) gun->Reload();
        reloadWasDown_ = reloadDown;
        const engine::ui::EventSystem* es = engine::ui::EventSystem::Find();
        // With the cursor held the mouse is the gun; free, it fires only off the interface.
        const bool mouseFire = mouse && in.GetMouseButton(0) && (holdingCursor_ || !(es && es->IsPointerOverUI()));
        // Fire is called on every frame the trigger is held, so the pace of shots is left to the
        // weapon.
        if ((mouseFire && !justTaken) || Pressed(fireButton) || keys.Held(in, Action::Fire) ||
            in.GetGamepadAxis(GamepadAxis::RightTrigger) > 0.5f)
            gun->Fire();
    }
}

}  // namespace shooter
