#include "platform/shooter/FpsControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/shooter/FpsCharacter.h"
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
    const float radius = std::max(1.f, std::min(r.width(), r.height()) * 0.5f);
    Vec2 v = (p - r.center()) / radius;
    if (glm::length(v) > 1.f) v = glm::normalize(v);
    value_ = glm::length(v) < 0.1f ? Vec2(0.f) : v;
    if (engine::GameObject* k = knob.Get()) {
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
bool Pressed(const engine::Ref<engine::ui::Selectable>& s) {
    const engine::ui::Selectable* b = s.Get();
    return b && b->isActiveAndEnabled() && b->isPressed();
}
}  // namespace

void FpsControls::Awake() {
    if (!character) character = GetComponent<FpsCharacter>();
}

void FpsControls::OnDisable() {
    if (FpsCharacter* c = character.Get()) {
        c->moveInput = Vec2(0.f);
        c->runInput = false;
    }
}

void FpsControls::Update() {
    FpsCharacter* c = character.Get();
    if (!c || c->isDead()) return;
    if (ShooterHooks::Paused()) {
        c->moveInput = Vec2(0.f);
        c->runInput = false;
        return;
    }
    const engine::Input& in = engine::Input::Get();
    Weapon* gun = weapon ? weapon.Get() : c->weapon.Get();

    Vec2 move(in.GetAxisRaw("Horizontal"), in.GetAxisRaw("Vertical"));
    if (const TouchStick* s = moveStick.Get(); s && s->held()) move += s->value();
    if (glm::length(move) > 1.f) move = glm::normalize(move);
    c->moveInput = move;
    c->runInput = in.GetKey(engine::Key::LeftShift) || in.GetKey(engine::Key::RightShift);

    float yaw = 0, pitch = 0;
    // The mouse looks only as a mouse (a finger on the screen goes to the look pad instead).
    if (!in.mouseDrivenByTouch() && (alwaysMouseLook || in.GetMouseButton(1))) {
        yaw += in.GetAxis("Mouse X") * mouseSensitivity;
        pitch -= in.GetAxis("Mouse Y") * mouseSensitivity * (invertY ? -1.f : 1.f);
    }
    if (LookPad* pad = lookPad.Get()) {
        const Vec2 d = pad->TakeDelta();
        yaw += d.x * touchSensitivity;
        pitch -= d.y * touchSensitivity * (invertY ? -1.f : 1.f);
    }
    if (yaw != 0 || pitch != 0) c->Look(yaw, pitch);

    const bool jumpDown = Pressed(jumpButton);
    if (in.GetKeyDown(engine::Key::Space) || (jumpDown && !jumpWasDown_)) c->Jump();
    jumpWasDown_ = jumpDown;

    if (gun) {
        const bool reloadDown = Pressed(reloadButton);
        if (in.GetKeyDown(engine::Key::R) || (reloadDown && !reloadWasDown_)) gun->Reload();
        reloadWasDown_ = reloadDown;
        const engine::ui::EventSystem* es = engine::ui::EventSystem::Find();
        const bool mouseFire = !in.mouseDrivenByTouch() && in.GetMouseButton(0) && !(es && es->IsPointerOverUI());
        if (mouseFire || Pressed(fireButton) || in.GetKey(engine::Key::LeftCtrl)) gun->Fire();
    }
}

}  // namespace shooter
