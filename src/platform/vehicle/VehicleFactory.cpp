/*
 * Assembles two object trees in code: a drivable four-wheeled car and the touch canvas that drives
 * one. Each builder opens a build scope, creates the parents before their children, then stores
 * pointers to the finished parts in one coordinating component, VehicleController for the car and
 * VehicleInput for the canvas. The car's proportions come from the CarSpec, while the canvas
 * layout is fixed here. The engine note is synthesized on first use and shared by all cars built
 * afterwards.
 */
#include "platform/vehicle/VehicleFactory.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/WheelCollider.h"
#include "platform/engine/ui/PromptStrip.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/vehicle/TouchControls.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace vehicle {

using engine::Vec2;
using engine::Vec3;

namespace {

// One second of engine note that loops cleanly: a low fundamental with a few harmonics and a
// little roughness. Pitch follows the revs at play time.
engine::AudioClipPtr EngineClip() {
    // Built once, on the first call, and then handed out again, so further cars cost no extra
    // synthesis.
    static const engine::AudioClipPtr clip = [] {
        const int rate = 22050;
        std::vector<float> s(rate);
        uint32_t noise = 12345;
        for (int i = 0; i < rate; ++i) {
            const float t = float(i) / float(rate);
            const float f = 55.f;  // whole cycles per second, so the loop joins without a click
            // The overtones are whole multiples of 55 Hz (110, 165 and 275), so they also finish
            // on a full cycle after one second. A fractional multiple would bring the click back.
            float v = 0.55f * std::sin(2 * 3.14159265f * f * t) + 0.25f * std::sin(2 * 3.14159265f * 2 * f * t) +
                      0.12f * std::sin(2 * 3.14159265f * 3 * f * t) + 0.06f * std::sin(2 * 3.14159265f * 5 * f * t);
            // A fixed seed and wrapping unsigned arithmetic give the same noise on each run. The
            // top 24 bits are scaled to 0..1 and centred, so the noise adds at most 0.02 either
            // way.
            noise = noise * 1664525u + 1013904223u;
            v += 0.04f * (float(noise >> 8) / float(1u << 24) - 0.5f);
            // The sine weights sum to 0.98 and the noise adds up to 0.02, so v stays within -1..1
            // and the sample within about -0.6..0.6.
            s[size_t(i)] = 0.6f * v;
        }
        return engine::AudioClip::FromFloat("engine_loop", std::move(s), 1, rate);
    }();
    return clip;
}

}  // namespace

engine::GameObject& CreateVehicle(engine::Engine& e, const CarSpec& params, Vec3 position, float yaw,
                                  engine::GameObject* parent) {
    // One build, so the controller wakes with its wheels in place.
    engine::Engine::BuildScope scope(e);
    engine::GameObject& car = e.CreateObject(params.name, parent);
    car.tag = params.tag;
    car.transform().SetPosition(position);
    car.transform().SetRotation(engine::EulerDegrees(Vec3(0, yaw, 0)));
    // Has to be on the car before the controller wakes: VehicleController::Awake adds a 1400 kg
    // body of its own when it finds none, and the spec's mass would be lost.
    car.AddComponent<engine::Rigidbody>(params.mass);

    engine::GameObject& body = e.CreateObject("Body", &car);
    body.tag = params.tag;
    // The box is placed by its centre, so half its height is added: 0.3 + 1.0 / 2 = 0.8 m by
    // default, which leaves the underside at the ground clearance.
    body.transform().localPosition = Vec3(0, params.groundClearance + params.bodySize.y * 0.5f, 0);
    body.AddComponent<engine::BoxCollider>(params.bodySize);

    // Wheel tops sit so that the car stands on its origin at rest.
    const float sag = params.mass * 9.81f / 4.f / std::max(1.f, params.spring);
    // With the defaults each spring carries 3433.5 N and sags 3433.5 / 38000 = 0.09 m, so the
    // mount sits at 0.36 + (0.25 - 0.09) = 0.52 m. If the sag exceeds the travel, the mount stays
    // at one wheel radius.
    const float top = params.wheelRadius + std::max(0.f, params.suspensionDistance - sag);
    engine::GameObject& wheels = e.CreateObject("Wheels", &car);
    engine::GameObject& models = e.CreateObject("Wheel Models", &car);
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    engine::WheelCollider* wc[4] = {};
    engine::GameObject* wm[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Even indices are left and the first two are front, giving the order FL, FR, RL, RR that
        // the controller's slots below rely on. The defaults put the wheels at x = ±0.78 and z =
        // ±1.3.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * params.track;
        const float z = (i < 2 ? 0.5f : -0.5f) * params.wheelBase;
        engine::GameObject& w = e.CreateObject(names[i], &wheels);
        w.transform().localPosition = Vec3(x, top, z);
        auto& c = w.AddComponent<engine::WheelCollider>();
        c.radius = params.wheelRadius;
        c.suspensionDistance = params.suspensionDistance;
        c.spring = params.spring;
        c.damper = params.damper;
        // Tyre forces act nearer the centre of mass: the car leans less.
        c.forceAppPointDistance = 0.2f;
        wc[i] = &c;
        engine::GameObject& m = e.CreateObject(names[i], &models);
        // Placed at the resting wheel centre, lower than the collider's mount. This is only a
        // starting pose, since the controller's PoseModels moves the model to the collider's pose
        // on each Update.
        m.transform().localPosition = Vec3(x, params.wheelRadius, z);
        wm[i] = &m;
    }

    // VehicleController::Awake finds this group by its exact name, so a rename must be made in
    // both places. It is created even without an engine sound, so allAudioSources() still has an
    // object to return.
    engine::GameObject& sounds = e.CreateObject("All Audio Sources", &car);
    if (params.engineSound) {
        auto& src = sounds.AddComponent<engine::AudioSource>();
        src.SetClip(EngineClip());
        src.SetLoop(true);
        // A starting level only: UpdateSound then sets volume from the throttle and pitch from the
        // revs.
        src.SetVolume(0.4f);
        src.spatialBlend = 1;
    }

    auto& ctl = car.AddComponent<VehicleController>();
    ctl.drive = params.drive;
    ctl.maxEngineTorque = params.maxEngineTorque;
    // Brake and handbrake torque, reverse speed and air drag are not part of CarSpec and keep the
    // controller's defaults.
    ctl.maxSpeed = params.maxSpeed;
    ctl.centerOfMass = Vec3(0, params.groundClearance + 0.1f, 0.1f);
    ctl.frontLeft = wc[0];
    ctl.frontRight = wc[1];
    ctl.rearLeft = wc[2];
    ctl.rearRight = wc[3];
    ctl.frontLeftModel = wm[0];
    ctl.frontRightModel = wm[1];
    ctl.rearLeftModel = wm[2];
    ctl.rearRightModel = wm[3];
    return car;
}

namespace {

using engine::ui::ImageWidget;

// Stretches over the whole parent, so widgets inside can anchor to its corners as if they sat on
// the canvas itself.
engine::GameObject& Group(engine::Engine& e, const char* name, engine::GameObject& parent) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    auto& rt = engine::ui::RectOf(o);
    rt.SetAnchors(Vec2(0), Vec2(1));
    rt.SetSizeDelta(Vec2(0));
    return o;
}

}  // namespace

engine::GameObject& CreateDrivingControls(engine::Engine& e, const std::string& name) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& root = e.CreateObject(name);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = 5;
    canvas.scaleMode = engine::ui::ScaleMode::Fit;  // on screen whole at any window shape
    engine::ui::RectOf(root);
    using engine::ui::PadLook;
    using engine::ui::PadWidget;
    // Turns a finished pad widget into a pressable one and returns the button for VehicleInput's
    // slot.
    auto button = [&](engine::GameObject& o) -> engine::ui::Button* {
        auto& b = o.AddComponent<engine::ui::Button>();
        b.colors.pressed = engine::ui::kPadPressedTint;
        b.navigable = false;  // held with a finger, never a stop for keyboard navigation
        return &b;
    };

    // The genre's layout: pedals under the right thumb (gas outermost), the handbrake just above
    // the gas, steering under the left thumb. Sizes are the 1280x720 reference's.
    auto& input = root.AddComponent<VehicleInput>();
    // Both anchors are bottom corners, so offsets on the right side are negative to move inwards.
    const Vec2 right(1, 0), left(0, 0);
    const PadLook pedal{{0.12f, 0.13f, 0.17f, 0.5f}, "rounded:30", "gas", {0.92f, 0.94f, 0.96f, 0.95f}, 0.88f};
    input.gasButton = button(PadWidget(e, "Gas", root, right, Vec2(-100, 140), Vec2(150, 210), pedal));
    PadLook brake = pedal;
    brake.icon = "brake";
    brake.iconShare = 0.95f;
    input.brakeButton = button(PadWidget(e, "Brake", root, right, Vec2(-275, 110), Vec2(170, 150), brake));
    const PadLook hand{{0.75f, 0.2f, 0.16f, 0.6f}, "circle", "handbrake", {1.f, 1.f, 1.f, 0.95f}, 0.7f};
    input.handbrakeButton = button(PadWidget(e, "Handbrake", root, right, Vec2(-100, 305), Vec2(110, 110), hand));

    // The buttons, wheel and joystick share the bottom left corner and overlap, so each has its
    // own group that can be switched as a whole.
    engine::GameObject& buttons = Group(e, "Buttons", root);
    input.buttonsGroup = &buttons;
    PadLook arrow{{0.12f, 0.13f, 0.17f, 0.5f}, "circle", "arrow_left", {1.f, 1.f, 1.f, 0.92f}, 0.55f};
    input.leftButton = button(PadWidget(e, "Left", buttons, left, Vec2(110, 115), Vec2(170, 170), arrow));
    arrow.icon = "arrow_right";
    input.rightButton = button(PadWidget(e, "Right", buttons, left, Vec2(300, 115), Vec2(170, 170), arrow));

    engine::GameObject& wheelGroup = Group(e, "SteeringWheel", root);
    input.steeringWheelGroup = &wheelGroup;
    // The wheel is its own picture: the whole square catches the finger and turns as it turns.
    engine::GameObject& wheel = ImageWidget(e, "Wheel", wheelGroup, left, Vec2(190, 180), Vec2(290, 290),
                                            {0.95f, 0.96f, 0.98f, 0.85f});
    wheel.GetComponent<engine::ui::Image>()->sprite = "icon:wheel";
    // Sits on the object that holds the image, because that image is what catches the finger.
    input.steeringWheel = &wheel.AddComponent<SteeringWheelControl>();

    engine::GameObject& stickGroup = Group(e, "Joystick", root);
    input.joystickGroup = &stickGroup;
    engine::GameObject& stick =
        PadWidget(e, "Stick", stickGroup, left, Vec2(180, 170), Vec2(260, 260), {{0.12f, 0.13f, 0.17f, 0.45f}, "circle"});
    engine::GameObject& knob = PadWidget(e, "Knob", stick, Vec2(0.5f), Vec2(0), Vec2(110, 110),
                                         {{0.92f, 0.94f, 0.96f, 0.85f}, "circle", "joystick", {0.2f, 0.22f, 0.28f, 0.9f}, 0.6f});
    // The knob covers the middle of the stick. With its raycast off, a press there lands on the
    // stick's own image, where the JoystickControl is.
    knob.GetComponent<engine::ui::Image>()->raycastTarget = false;
    auto& joy = stick.AddComponent<JoystickControl>();
    joy.knob = &knob;
    input.joystick = &joy;

    // Tilt steering has nothing to touch on the left; a sign says the phone itself steers.
    engine::GameObject& tiltGroup = Group(e, "Tilt", root);
    input.tiltGroup = &tiltGroup;
    engine::GameObject& tilt = PadWidget(e, "TiltSign", tiltGroup, left, Vec2(130, 130), Vec2(150, 150),
                                         {{0.12f, 0.13f, 0.17f, 0.4f}, "circle", "tilt", {1.f, 1.f, 1.f, 0.8f}, 0.7f});
    // The sign is only a picture, so it must not catch touches.
    tilt.GetComponent<engine::ui::Image>()->raycastTarget = false;

    // The keys (or the pad's buttons) that drive, under the clock at the top.
    using engine::Action;
    using Item = engine::ui::PromptStrip::Item;
    engine::ui::PromptStrip::Create(root, "Prompts", Vec2(0.5f, 1), Vec2(0, -118),
                                    {Item{Action::DriveAccelerate, Action::Count, "", "RT", "gas"},
                                     Item{Action::DriveBrake, Action::Count, "", "LT", "brake"},
                                     Item{Action::DriveLeft, Action::DriveRight, "joystick", "", "steer"},
                                     Item{Action::DriveHandbrake, Action::Count, "", "", "handbrake"}});

    // A second call replaces the first canvas as the active one.
    VehicleSceneManager::Get().activePlayerCanvas = &root;
    return root;
}

}  // namespace vehicle
