#pragma once
// How cars drive: a few presets of grip, stability and steering help, and the package settings
// that last for the run (the preset in use and the phone's control type). Every vehicle reads the
// current preset each physics step, so a change applies at once.
#include "platform/engine/Statics.h"

namespace vehicle {

enum class BehaviorType {
    Default,     ///< plain tyres and light help
    SemiArcade,  ///< parking and taxi: sure grip, strong steering help, hard to spin
    Fun,         ///< offroad: grippy, very stable, quick steering, lands on its wheels
    Drift,       ///< loose rear end
};

/// Tyre and chassis values of a preset.
struct BehaviorSettings {
    const char* name;
    /// Tyre friction (force over load) along and across the wheels.
    float forwardGrip;
    float frontSideGrip;
    float rearSideGrip;
    /// How firmly the tyres hold their line below the limit, 0..1.
    float sideStiffness;
    /// 0..1: turns the car's velocity with its heading (less understeer and sliding).
    float steeringHelper;
    /// Angular damping of the chassis, per second.
    float angularDrag;
    /// Anti-roll bar stiffness per axle, newtons per unit of travel difference.
    float antiRoll;
    /// Newtons per (m/s)² pressing the car down.
    float downforce;
    /// Steering lock in degrees at standstill and at top speed.
    float maxSteerAngle;
    float highSpeedSteerAngle;
    /// Degrees per second the front wheels turn towards the asked angle.
    float steerSpeed;
    /// Share of the rear side grip left with the handbrake fully on.
    float handbrakeRearGrip;
    /// 0..1: in the air the car turns back towards upright.
    float airLeveling;
    /// 0..1: holds the yaw rate to what the tyres can carry, so the car does not spin out.
    float stability;
};

const BehaviorSettings& Behavior(BehaviorType type);

/// The phone's driving controls.
enum class MobileControlType {
    TouchScreen = 0,    ///< left, right, gas and brake buttons
    SteeringWheel = 1,  ///< a wheel turned with one finger
    Gyro = 2,           ///< tilting the device steers
    Joystick = 3,       ///< one stick for steering, gas and brake
};

/// Package settings for the rest of the run (a new run starts from the defaults).
class VehicleSettings {
public:
    static BehaviorType behavior() { return behavior_.Get(); }
    static void SetBehavior(BehaviorType type);
    static const BehaviorSettings& current() { return Behavior(behavior_.Get()); }
    static MobileControlType controlType() { return controlType_.Get(); }
    static void SetControlType(MobileControlType type);
    /// Bumped on every change, so components can notice cheaply.
    static int version() { return version_.Get(); }

private:
    static inline engine::RunStatic<BehaviorType> behavior_{BehaviorType::Default};
    static inline engine::RunStatic<MobileControlType> controlType_{MobileControlType::TouchScreen};
    static inline engine::RunStatic<int> version_{0};
};

}  // namespace vehicle
