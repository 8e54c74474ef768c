#pragma once
// The player's hands on the car. Put it on the on-screen driving controls object: while that
// object is active, the keyboard, a game controller and the on-screen controls of the current
// control type drive the scene's active player vehicle (when it allows player control). Hiding
// the object takes control away and lets go of every pedal.
//
// Keys: W / Up gas, S / Down brake and reverse, A D / Left Right steer, Space handbrake.
// Controller: right trigger gas, left trigger brake, left stick steers, A or X handbrake (B is
// the way back: it pauses).
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/vehicle/DrivingBehavior.h"

namespace engine {
class GameObject;
namespace ui {
class Selectable;
}
}  // namespace engine

namespace vehicle {

class VehicleController;
class SteeringWheelControl;
class JoystickControl;

class VehicleInput : public engine::Component {
public:
    // On-screen controls; any may be missing.
    engine::Ref<engine::ui::Selectable> gasButton, brakeButton, leftButton, rightButton, handbrakeButton;
    engine::Ref<SteeringWheelControl> steeringWheel;
    engine::Ref<JoystickControl> joystick;
    /// Shown only for their control type: the left/right buttons, the wheel, the stick, the tilt sign.
    engine::Ref<engine::GameObject> buttonsGroup, steeringWheelGroup, joystickGroup, tiltGroup;
    /// Tilt steering: device acceleration (in g) along its x for full lock.
    float tiltFullLock = 0.45f;
    /// Seconds the touch buttons take to reach full steering.
    float buttonSteerTime = 0.25f;
    bool useKeyboard = true;
    bool useGamepad = true;

    /// What the player asks for this frame (also when no car is there to take it).
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float handbrake() const { return handbrake_; }
    float steer() const { return steer_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowControlType();
    void Read();

    engine::Ref<VehicleController> driving_;
    int shownVersion_ = -1;
    bool controlling_ = false;  // the player's inputs are on driving_
    float throttle_ = 0, brake_ = 0, handbrake_ = 0, steer_ = 0;
    float buttonSteer_ = 0;
};

}  // namespace vehicle
