#pragma once
// The car: turns throttle, brake, handbrake and steering inputs into wheel torques and steer angles
// on four ray-cast wheels, with the current driving behaviour's grip and stability help. Inputs
// are plain fields: the on-screen controls write them while they are shown, and game code may set
// them directly (a scripted climb up a truck ramp at throttle 0.4).
//
// A disabled controller parks the car: no drive, brakes on. The chassis never sleeps and its centre
// of mass sits low, so the car neither creeps at rest nor rolls over in ordinary turns.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"

namespace engine {
class Rigidbody;
class WheelCollider;
class AudioSource;
class GameObject;
}  // namespace engine

namespace vehicle {

class VehicleController : public engine::Component {
public:
    enum class Drive { Front, Rear, All };

    // ---- Inputs, each frame or step; clamped when used.
    /// 0..1.
    float throttleInput = 0;
    /// 0..1; at a standstill it reverses.
    float brakeInput = 0;
    /// 0..1, rear wheels.
    float handbrakeInput = 0;
    /// -1 (left) .. 1 (right): a share of the lock the tyres allow at the car's speed (the full
    /// 35 degrees when parking, a few at town speed); the wheels ramp towards it, not snap.
    float steerInput = 0;
    /// The player's controls drive this car (game code's inputs apply either way).
    bool canControl = true;
    bool engineRunning = true;

    // ---- Tuning, set by the scene.
    Drive drive = Drive::Rear;
    /// Newton metres at the driven wheels, all together, at full throttle.
    float maxEngineTorque = 5200;
    /// Newton metres per wheel at full brake.
    float maxBrakeTorque = 3200;
    /// Newton metres on each rear wheel at full handbrake.
    float handbrakeTorque = 6000;
    /// km/h.
    float maxSpeed = 150;
    float maxReverseSpeed = 35;
    /// Air resistance, newtons per (m/s)².
    float airDrag = 0.8f;
    /// Centre of mass in the car's local space (low, so it does not roll over).
    engine::Vec3 centerOfMass{0.f, 0.35f, 0.1f};
    engine::Ref<engine::WheelCollider> frontLeft, frontRight, rearLeft, rearRight;
    /// Drawn wheels, posed from the wheel colliders (optional).
    engine::Ref<engine::GameObject> frontLeftModel, frontRightModel, rearLeftModel, rearRightModel;

    /// km/h, whatever the direction.
    float speed() const;
    /// km/h along the car's heading (negative when reversing).
    float forwardSpeed() const;
    /// For the engine sound and the gauges.
    float engineRpm() const { return rpm_; }
    int gear() const { return gear_; }
    /// Steer angle of the front wheels now, degrees.
    float steerAngle() const { return steer_; }
    bool isGrounded() const;
    engine::Rigidbody* rigid() const;
    /// The child "All Audio Sources": the car's sound group, which the game switches on and off.
    engine::GameObject* allAudioSources() const { return soundGroup_.Get(); }

    /// Puts the car back on its wheels where it stands: same place and heading, upright, at rest.
    void ResetUpright();
    /// Zeroes every input.
    void ReleaseInputs();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    engine::WheelCollider* Wheel(int i) const;
    void FindWheels();
    void ApplyBehavior();
    void Park();
    void PoseModels();
    void UpdateSound();
    float RideHeight() const;

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::GameObject> soundGroup_;
    engine::Ref<engine::AudioSource> engineSound_;
    float steer_ = 0;
    float wheelBase_ = 2.6f;  // metres between the axles
    float rpm_ = 800;
    int gear_ = 1;
    int appliedVersion_ = -1;
    float lastYaw_ = 0;
    bool haveYaw_ = false;
};

}  // namespace vehicle
