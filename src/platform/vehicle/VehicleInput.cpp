/*
 * Gathers the player's driving input from keys, gamepad and on-screen controls and hands it to the
 * active car. Each Update first shows the controls of the chosen type, then Read mixes the sources
 * into throttle, brake, handbrake and steer, and last the values are written to the car that the
 * scene manager names. driving_ and controlling_ remember whose inputs were last written, so that
 * a car is let go when it is swapped, loses player control or the controls are hidden.
 */
#include "platform/vehicle/VehicleInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Bindings.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/vehicle/TouchControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace vehicle {

namespace {
// An unset reference counts as not pressed, and so does a button that is hidden or disabled.
bool Pressed(const engine::Ref<engine::ui::Selectable>& s) {
    const engine::ui::Selectable* b = s.Get();
    return b && b->isActiveAndEnabled() && b->isPressed();
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void VehicleInput::Awake() {
    VehicleSceneManager& m = VehicleSceneManager::Get();
    // The first controls object to wake becomes the scene's canvas; one that was already assigned
    // is kept.
    if (!m.activePlayerCanvas) m.activePlayerCanvas = &gameObject();
}

// Forgetting the applied version makes the next Update set up the groups again, even if the
// setting has not changed meanwhile.
void VehicleInput::OnEnable() { shownVersion_ = -1; }

void VehicleInput::OnDisable() {
    // Hidden controls: the player lets go of everything.
    if (VehicleController* car = driving_.Get(); car && controlling_) car->ReleaseInputs();
    driving_ = nullptr;
    controlling_ = false;
    throttle_ = brake_ = handbrake_ = steer_ = buttonSteer_ = 0;
}

void VehicleInput::ShowControlType() {
    const int v = VehicleSettings::version();
    // The groups are switched only after a settings change, not on every frame.
    if (v == shownVersion_) return;
    shownVersion_ = v;
    const MobileControlType type = VehicleSettings::controlType();
    Show(buttonsGroup, type == MobileControlType::TouchScreen);
    Show(steeringWheelGroup, type == MobileControlType::SteeringWheel);
    Show(joystickGroup, type == MobileControlType::Joystick);
    Show(tiltGroup, type == MobileControlType::Gyro);
}

void VehicleInput::Read() {
    const engine::Input& in = engine::Input::Get();
    // Unscaled time keeps the touch steering equally quick whatever the time scale is.
    const float dt = engine::GameTime().unscaledDeltaTime();
    float gas = 0, stop = 0, hand = 0, steer = 0;
    const engine::Bindings& keys = engine::Bindings::Get();
    using engine::Action;
    if (useKeyboard || useGamepad) {
        // The player's own keys and pad buttons (a key slot and the pad slot of one action).
        auto held = [&](Action a) {
            const engine::ActionBinding& b = keys.Of(a);
            bool on = false;
            if (useKeyboard)
                for (engine::Key k : b.keys) on = on || (k != engine::Key::None && in.GetKey(k));
            if (useGamepad && b.pad != engine::GamepadButton::Count) on = on || in.GetGamepadButton(b.pad);
            return on;
        };
        if (held(Action::DriveAccelerate)) gas = 1;
        if (held(Action::DriveBrake)) stop = 1;
        if (held(Action::DriveHandbrake)) hand = 1;
        // Left and right held together cancel out to 0.
        steer += float(held(Action::DriveRight)) - float(held(Action::DriveLeft));
    }
    if (useGamepad) {
        using engine::GamepadAxis;
        gas = std::max(gas, in.GetGamepadAxis(GamepadAxis::RightTrigger));
        stop = std::max(stop, in.GetGamepadAxis(GamepadAxis::LeftTrigger));
        if (in.GetGamepadButton(engine::GamepadButton::DpadLeft)) steer -= 1;
        if (in.GetGamepadButton(engine::GamepadButton::DpadRight)) steer += 1;
        const float stick = in.GetGamepadAxis(GamepadAxis::LeftX);
        // Dead zone against a stick that does not rest at exact centre: 0.10 is ignored, while
        // 0.20 counts as the full 0.20.
        if (std::abs(stick) > 0.15f) steer += stick;
    }
    // On-screen pedals are there in every control type.
    if (Pressed(gasButton)) gas = 1;
    if (Pressed(brakeButton)) stop = 1;
    if (Pressed(handbrakeButton)) hand = 1;
    switch (VehicleSettings::controlType()) {
        case MobileControlType::TouchScreen: {
            const float target = float(Pressed(rightButton)) - float(Pressed(leftButton));
            // Largest change for this frame. With 0.25 seconds to full lock and a frame of 0.05
            // the step is 0.2, so centre to full takes five frames. The lower bound avoids a
            // division by zero.
            const float step = dt / std::max(0.01f, buttonSteerTime);
            // Within one step of the target the value lands on it exactly, so it cannot overshoot
            // and swing around it.
            buttonSteer_ = std::abs(target - buttonSteer_) <= step ? target : buttonSteer_ + (target > buttonSteer_ ? step : -step);
            steer += buttonSteer_;
            break;
        }
        case MobileControlType::SteeringWheel:
            if (const SteeringWheelControl* w = steeringWheel.Get()) steer += w->value();
            break;
        case MobileControlType::Gyro:
            // Tilt is taken as a share of full lock: 0.225 g against 0.45 gives half steering.
            steer += std::clamp(in.acceleration().x / std::max(0.05f, tiltFullLock), -1.f, 1.f);
            break;
        case MobileControlType::Joystick:
            if (const JoystickControl* j = joystick.Get(); j && j->held()) {
                steer += j->value().x;
                // The stick's vertical axis is split: up is gas, down is brake. The larger request
                // wins over keys and pedals.
                gas = std::max(gas, std::max(0.f, j->value().y));
                stop = std::max(stop, std::max(0.f, -j->value().y));
            }
            break;
    }
    throttle_ = std::clamp(gas, 0.f, 1.f);
    brake_ = std::clamp(stop, 0.f, 1.f);
    handbrake_ = std::clamp(hand, 0.f, 1.f);
    // Steering sources add up, so a held key plus a full stick gives 2 and must be cut back to 1.
    steer_ = std::clamp(steer, -1.f, 1.f);
}

void VehicleInput::Update() {
    ShowControlType();
    Read();
    VehicleSceneManager* m = VehicleSceneManager::Instance();
    VehicleController* car = m ? m->activeVehicle() : nullptr;
    if (driving_.Get() != car) {
        // The old car is released only if this component was driving it; otherwise its inputs
        // belong to someone else.
        if (VehicleController* old = driving_.Get(); old && controlling_) old->ReleaseInputs();
        driving_ = car;
        controlling_ = false;
    }
    if (!car || !car->canControl) {
        // Control taken away: let go once, then leave the inputs to the game.
        if (car && controlling_) car->ReleaseInputs();
        controlling_ = false;
        return;
    }
    controlling_ = true;
    car->throttleInput = throttle_;
    car->brakeInput = brake_;
    car->handbrakeInput = handbrake_;
    car->steerInput = steer_;
}

}  // namespace vehicle
