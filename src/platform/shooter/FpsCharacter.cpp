/*
 * Moves a person on foot from the input fields and the view angles. Awake makes sure there is a
 * body, a collider and a health to work with, and takes the starting angles from the scene. Look
 * keeps the yaw that FixedUpdate then uses to turn the input into a world velocity, so walking
 * follows the view. Death arrives through the health's onDeath and is announced once per life.
 */
#include "platform/shooter/FpsCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/Health.h"
#include "platform/shooter/Hooks.h"
#include "platform/shooter/Weapon.h"

namespace shooter {

using engine::Vec3;

Health* FpsCharacter::health() const { return health_.Get(); }
engine::Rigidbody* FpsCharacter::rigid() const { return body_.Get(); }

// Without a Health it counts as alive.
bool FpsCharacter::isDead() const {
    const Health* h = health_.Get();
    return h && h->isDead();
}

void FpsCharacter::Awake() {
    engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    if (!rb) {
        engine::LogWarning("character '" + gameObject().name + "' has no physics body; an 80 kg one is added");
        rb = &gameObject().AddComponent<engine::Rigidbody>(80.f);
    }
    // Upright: it turns by its view only.
    rb->SetConstraints(engine::FreezeRotation);
    rb->SetNeverSleep(true);
    body_ = rb;
    // Centred at 0.9 with a height of 1.8, the added capsule stands on the feet origin.
    if (!GetComponent<engine::Collider>() && !gameObject().GetComponentInChildren<engine::Collider>())
        gameObject().AddComponent<engine::CapsuleCollider>(0.35f, 1.8f).SetCenter(Vec3(0, 0.9f, 0));
    Health* h = GetComponent<Health>();
    if (!h) h = &gameObject().AddComponent<Health>();
    health_ = h;
    // The handler holds a Ref and tests it, since the Health may outlive this component.
    h->onDeath.Add([self = engine::Ref<FpsCharacter>(this)](Health&) {
        if (self) self->Died();
    });
    yaw_ = transform().eulerAngles().y;
    if (engine::GameObject* rig = cameraRig.Get()) {
        float p = rig->transform().localEulerAngles().x;
        // Maps angles to -180..180: a rig tilted to 350 starts at -10. Left at 350, the first Look
        // would clamp it to maxPitch.
        pitch_ = p > 180 ? p - 360 : p;
    }
}

void FpsCharacter::Look(float yawDegrees, float pitchDegrees) {
    // One NaN added to the stored angles would stay in them for good, so such input is dropped.
    if (isDead() || ShooterHooks::Paused() || !std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    yaw_ = std::fmod(yaw_ + yawDegrees, 360.f);
    pitch_ = std::clamp(pitch_ + pitchDegrees, -maxPitch, maxPitch);
    if (engine::Rigidbody* rb = body_.Get())
        rb->SetRotation(engine::EulerDegrees(Vec3(0, yaw_, 0)));
    else
        transform().SetRotation(engine::EulerDegrees(Vec3(0, yaw_, 0)));
    if (engine::GameObject* rig = cameraRig.Get()) rig->transform().SetLocalEulerAngles(Vec3(pitch_, 0, 0));
}

void FpsCharacter::FixedUpdate() {
    engine::Rigidbody* rb = body_.Get();
    if (!rb || rb->isKinematic()) return;
    const float dt = engine::GameTime().fixedDeltaTime();
    // Feet on the ground: a short ray down from the waist, past our own capsule.
    engine::RaycastHit hit;
    // From 0.5 above the feet, a 0.65 ray reaches 0.15 below them, so slight dips still count as
    // ground.
    const Vec3 origin = transform().position() + Vec3(0, 0.5f, 0);
    grounded_ = FirstHitExcept(origin, Vec3(0, -1, 0), 0.65f, engine::kAllLayers, &gameObject(), hit);

    Vec3 v = rb->velocity();
    if (ShooterHooks::Paused()) {
        // A rise is cut to 0 but a fall goes on, so a pause in mid-air still lets it land.
        rb->SetVelocity(Vec3(0, std::min(v.y, 0.f), 0));
        jumpRequested_ = false;
        return;
    }
    if (!isDead()) diedReported_ = false;  // revived: a later death counts again
    if (isDead()) {
        rb->SetVelocity(Vec3(0, v.y, 0));
        return;
    }
    const engine::Quat heading = engine::EulerDegrees(Vec3(0, yaw_, 0));
    engine::Vec2 in = moveInput;
    // Holding two directions (1, 1) is no faster than one; shorter input keeps its length and
    // walks slower.
    if (glm::length(in) > 1.f) in = glm::normalize(in);
    const Vec3 want = heading * Vec3(in.x, 0, in.y) * (runInput ? runSpeed : walkSpeed);
    if (grounded_) {
        v.x = want.x;
        v.z = want.z;
        if (jumpRequested_) v.y = jumpSpeed;
    } else {
        // The share of the gap closed per step: airControl 0.5 at 0.02 s gives 0.1. The clamp
        // prevents overshoot.
        const float k = std::clamp(airControl * 10.f * dt, 0.f, 1.f);
        v.x += (want.x - v.x) * k;
        v.z += (want.z - v.z) * k;
    }
    // A request lasts one step, so a jump asked for in the air does not go off on landing.
    jumpRequested_ = false;
    rb->SetVelocity(v);
}

void FpsCharacter::Died() {
    if (diedReported_) return;
    // Set before the hook runs, so a death raised again from a handler is not reported twice.
    diedReported_ = true;
    moveInput = engine::Vec2(0.f);
    engine::Log("on-foot character '" + gameObject().name + "' died");
    ShooterHooks::characterDied().Invoke(*this);
}

}  // namespace shooter
