#pragma once
// The on-foot player: an upright capsule body that walks and runs where it looks, jumps from the
// ground, turns with the view (yaw on the body, pitch on the camera rig) and has a Health. When
// it dies it stops, and ShooterHooks::characterDied fires once.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace shooter {

class Health;
class Weapon;

class FpsCharacter : public engine::Component {
public:
    /// The camera (or its holder) that pitches up and down.
    engine::Ref<engine::GameObject> cameraRig;
    engine::Ref<Weapon> weapon;
    /// Metres per second.
    float walkSpeed = 4.5f;
    float runSpeed = 7.5f;
    /// Upward speed of a jump, m/s.
    float jumpSpeed = 5.f;
    /// Share of steering kept in the air, 0..1.
    float airControl = 0.3f;
    /// Degrees the view may look up or down.
    float maxPitch = 80.f;

    // What the player asks for; the controls (or a test) set these.
    /// x strafes right, y walks forward; each -1..1.
    engine::Vec2 moveInput{0.f};
    bool runInput = false;

    /// Turns the view by degrees (positive yaw turns right, positive pitch looks down).
    void Look(float yawDegrees, float pitchDegrees);
    /// Jumps at the next physics step when standing on something.
    void Jump() { jumpRequested_ = true; }

    bool isGrounded() const { return grounded_; }
    bool isDead() const;
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    Health* health() const;
    engine::Rigidbody* rigid() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    void Died();
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<Health> health_;
    float yaw_ = 0, pitch_ = 0;
    bool grounded_ = false;
    bool jumpRequested_ = false;
    bool diedReported_ = false;
};

}  // namespace shooter
