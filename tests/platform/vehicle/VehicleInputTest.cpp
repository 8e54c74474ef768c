/*
 * Drives a real car on flat ground through queued input events and reads the result from the
 * controller's throttle, steer, brake and handbrake fields. Keys, touches, tilt and pad buttons
 * are queued on the input system, and frames must then run before the car's fields show them. The
 * scene manager ties the pieces together: it holds the registered car, shows or hides the
 * on-screen controls and selects which kind of touch control is in use.
 */
#include <gtest/gtest.h>

#include "platform/engine/input/Bindings.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/vehicle/TouchControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"

using engine::Vec2;
using engine::Vec3;
using vehicle::MobileControlType;
using vehicle::VehicleController;
using vehicle::VehicleSceneManager;

namespace {

// A world with ground, one car and the on-screen controls, with the car registered as the
// player's. Members initialise in declaration order, not in the order of the initialiser list, so
// the car exists before its controller is looked up. The comma expression puts the ground down
// before the car is created on it.
struct Controls : phystest::World {
    engine::Input& input = engine::Input::Get();
    engine::GameObject* car;
    VehicleController* ctl;
    engine::GameObject& canvas;
    VehicleSceneManager& mgr = VehicleSceneManager::Get();
    Controls()
        : car(&(Box("Ground", {0, -0.5f, 0}, {400, 1, 400}), vehicle::CreateVehicle(e, vehicle::CarSpec{}))),
          ctl(car->GetComponent<VehicleController>()),
          canvas(vehicle::CreateDrivingControls(e)) {
        mgr.RegisterPlayerVehicle(ctl);
        h.Frame();
    }
    // Screen position to aim a finger at. A missing widget fails the test but still returns a
    // point, because a fatal assertion cannot be used in a function that returns a value.
    Vec2 Centre(const char* path) {
        engine::GameObject* o = h.FindPath(std::string("CarController/") + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? engine::ui::RectOf(*o).ScreenRect().center() : Vec2(0.f);
    }
    // Counts a missing object as not shown, and looks at the whole hierarchy, so a widget under an
    // inactive parent is not shown either.
    bool Shown(const char* path) {
        engine::GameObject* o = h.FindPath(std::string("CarController/") + path);
        return o && o->activeInHierarchy();
    }
};

}  // namespace

TEST(VehicleInput, KeysDriveTheActiveCarOnlyWhileTheControlsAreShown) {
    Controls c;
    EXPECT_EQ(c.mgr.activePlayerCanvas.Get(), &c.canvas);
    c.input.QueueKey(engine::Key::W, true);
    c.h.Seconds(3);
    EXPECT_EQ(c.ctl->throttleInput, 1.f);
    const float fast = c.ctl->speed();
    EXPECT_GT(fast, 15.f);
    // Hidden: the pedals are let go at once and the held key no longer reaches the car.
    c.mgr.HideControls();
    EXPECT_FALSE(c.canvas.activeSelf());
    // No frame has run since the hide call, so the pedals must be released inside it.
    EXPECT_EQ(c.ctl->throttleInput, 0.f);
    c.h.Seconds(3);
    EXPECT_EQ(c.ctl->throttleInput, 0.f);
    EXPECT_LT(c.ctl->speed(), fast);
    // Game code may still drive it, and the hidden controls leave that alone.
    c.ctl->throttleInput = 0.4f;
    c.h.Seconds(1);
    // W is still down all this time. The value survives a second of frames, so the release happens
    // once, on hiding, and is not repeated each frame.
    EXPECT_EQ(c.ctl->throttleInput, 0.4f);
    // Shown again: the player has it back.
    c.mgr.ShowControls();
    c.h.Frame();
    // No new key event was queued: the W held since the start takes over again and replaces the
    // 0.4.
    EXPECT_EQ(c.ctl->throttleInput, 1.f);
    // A car that refuses player control is let go of once and then left to the game.
    c.ctl->canControl = false;
    c.h.Frame();
    EXPECT_EQ(c.ctl->throttleInput, 0.f);
    // Set only after the frame that lets go of the car, so that what is tested is whether later
    // frames leave the game's value alone.
    c.ctl->handbrakeInput = 1;
    c.h.Frames(3);
    EXPECT_EQ(c.ctl->handbrakeInput, 1.f);
}

TEST(VehicleInput, TouchButtonsPressGasAndSteer) {
    Controls c;
    ASSERT_EQ(VehicleSceneManager::mobileController(), MobileControlType::TouchScreen);
    EXPECT_TRUE(c.Shown("Buttons/Left"));
    EXPECT_FALSE(c.Shown("SteeringWheel/Wheel"));
    EXPECT_FALSE(c.Shown("Joystick/Stick"));
    // Touch ids stand for separate fingers: 1 stays on the gas while 2 steers, and each is lifted
    // by its own id.
    c.input.QueueTouchBegin(1, c.Centre("Gas"));
    c.input.QueueTouchBegin(2, c.Centre("Buttons/Right"));
    c.h.Seconds(0.5);
    EXPECT_EQ(c.ctl->throttleInput, 1.f);
    EXPECT_FLOAT_EQ(c.ctl->steerInput, 1.f);  // full lock after the button's ramp time
    c.input.QueueTouchEnd(2, c.Centre("Buttons/Right"));
    c.h.Seconds(0.5);
    EXPECT_FLOAT_EQ(c.ctl->steerInput, 0.f);
    c.input.QueueTouchEnd(1, c.Centre("Gas"));
    c.input.QueueTouchBegin(3, c.Centre("Handbrake"));
    c.h.Frames(2);
    EXPECT_EQ(c.ctl->throttleInput, 0.f);
    EXPECT_EQ(c.ctl->handbrakeInput, 1.f);
}

TEST(VehicleInput, EachControlTypeShowsItsWidgetsAndSteers) {
    Controls c;
    // Steering wheel: a finger turns it a quarter clockwise, from the top to the right.
    VehicleSceneManager::SetMobileController(MobileControlType::SteeringWheel);
    c.h.Frame();
    EXPECT_FALSE(c.Shown("Buttons/Left"));
    EXPECT_TRUE(c.Shown("SteeringWheel/Wheel"));
    const Vec2 wheel = c.Centre("SteeringWheel/Wheel");
    // The finger goes from 100 above the centre to 100 right of it by way of (71, 71), two steps
    // of 45 degrees at about the same radius. The 90 degrees turned give 90/200 = 0.45 of full
    // steering.
    c.input.QueueTouchBegin(1, wheel + Vec2(0, 100));
    c.h.Frame();
    c.input.QueueTouchMove(1, wheel + Vec2(71, 71));
    c.h.Frame();
    c.input.QueueTouchMove(1, wheel + Vec2(100, 0));
    c.h.Frame();
    EXPECT_NEAR(c.ctl->steerInput, 90.f / 200.f, 0.02f);
    c.input.QueueTouchEnd(1, wheel + Vec2(100, 0));
    c.h.Seconds(1);
    EXPECT_FLOAT_EQ(c.ctl->steerInput, 0.f);  // sprang back

    // Tilt: leaning the phone steers.
    VehicleSceneManager::SetMobileController(MobileControlType::Gyro);
    c.input.QueueTilt({-0.2f, 0, -1});
    c.h.Frames(2);
    EXPECT_FALSE(c.Shown("SteeringWheel/Wheel"));
    // A sideways lean of 0.45 would be full steering, so -0.2 gives about -0.44, to the left.
    EXPECT_NEAR(c.ctl->steerInput, -0.2f / 0.45f, 0.01f);

    // Joystick: up and to the right is gas and right steering.
    VehicleSceneManager::SetMobileController(MobileControlType::Joystick);
    // Level the phone again, so that the steering below comes from the stick alone.
    c.input.QueueTilt({0, 0, -1});
    c.h.Frame();
    EXPECT_TRUE(c.Shown("Joystick/Stick"));
    const Vec2 stick = c.Centre("Joystick/Stick");
    // The offset (60, 80) is 100 long and leans more up than right, so both gas and steering must
    // respond, and the brake must not.
    c.input.QueueTouchBegin(4, stick + Vec2(60, 80));
    c.h.Frames(2);
    EXPECT_GT(c.ctl->steerInput, 0.3f);
    EXPECT_GT(c.ctl->throttleInput, 0.4f);
    EXPECT_EQ(c.ctl->brakeInput, 0.f);
    c.input.QueueTouchEnd(4, stick + Vec2(60, 80));
    c.h.Frames(2);
    EXPECT_EQ(c.ctl->throttleInput, 0.f);

    // The choice lasts for the run, not beyond it.
    EXPECT_EQ(VehicleSceneManager::mobileController(), MobileControlType::Joystick);
    // A value outside the enum is refused with one warning, and the joystick stays selected.
    VehicleSceneManager::SetMobileController(static_cast<MobileControlType>(7));
    EXPECT_EQ(VehicleSceneManager::mobileController(), MobileControlType::Joystick);
    EXPECT_EQ(c.h.Warnings("unknown mobile control type 7"), 1);
    // Only the static setting is read after the restart, not the fixture's car or canvas.
    c.h.Restart();
    EXPECT_EQ(VehicleSceneManager::mobileController(), MobileControlType::TouchScreen);
}

TEST(VehicleInput, RemappedKeysAndPadButtonsDriveInPlaceOfTheOldOnes) {
    Controls c;
    auto& keys = engine::Bindings::Get();
    // Replaces slot 0 of the action, which held W. Stopping on failure matters, since the checks
    // below mean nothing without the new bindings.
    ASSERT_TRUE(keys.BindKey(engine::Action::DriveAccelerate, 0, engine::Key::I).done);
    ASSERT_TRUE(keys.BindPad(engine::Action::DriveHandbrake, engine::GamepadButton::Y).done);
    c.input.QueueKey(engine::Key::W, true);
    c.input.QueueGamepadButton(engine::GamepadButton::A, true);
    c.h.Frames(2);
    EXPECT_EQ(c.ctl->throttleInput, 0.f) << "W no longer accelerates";
    EXPECT_EQ(c.ctl->handbrakeInput, 0.f) << "nor A hold the handbrake";
    c.input.QueueKey(engine::Key::I, true);
    c.input.QueueGamepadButton(engine::GamepadButton::Y, true);
    c.h.Frames(2);
    EXPECT_EQ(c.ctl->throttleInput, 1.f);
    EXPECT_EQ(c.ctl->handbrakeInput, 1.f);
    c.input.QueueKey(engine::Key::Up, true);  // the other key slot is untouched
    c.input.QueueKey(engine::Key::I, false);
    c.h.Frames(2);
    EXPECT_EQ(c.ctl->throttleInput, 1.f);
}
