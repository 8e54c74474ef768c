#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/WheelCollider.h"
#include "platform/vehicle/DrivingBehavior.h"

namespace vehicle {

using engine::Vec3;

namespace {
constexpr float kKmh = 3.6f;
constexpr int kGears = 5;
constexpr float kTraction = 0.85f;  // share of the tyre's grip the engine may use
constexpr float kSteerGrip = 1.0f;   // share of the front tyres' side grip a full lock asks for
constexpr float kSteerInTime = 0.45f;   // seconds from straight to full lock
constexpr float kSteerOutTime = 0.25f;  // and back

float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.f; }

float MoveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// Engine torque falls away towards top speed, so top speed is where drive meets drag.
float TorqueCurve(float fraction) {
    const float x = std::clamp(fraction, 0.f, 1.f);
    return 1.f - x * x * x;
}

engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* c : root.transform().children()) {
        if (!c->Alive()) continue;
        if (c->name == name) return c;
        if (engine::GameObject* d = FindDescendant(*c, name)) return d;
    }
    return nullptr;
}
}  // namespace

engine::Rigidbody* VehicleController::rigid() const { return body_.Get(); }

engine::WheelCollider* VehicleController::Wheel(int i) const {
    switch (i) {
        case 0: return frontLeft.Get();
        case 1: return frontRight.Get();
        case 2: return rearLeft.Get();
        default: return rearRight.Get();
    }
}

float VehicleController::speed() const {
    const engine::Rigidbody* rb = body_.Get();
    return rb ? glm::length(rb->velocity()) * kKmh : 0.f;
}

float VehicleController::forwardSpeed() const {
    const engine::Rigidbody* rb = body_.Get();
    return rb ? glm::dot(rb->velocity(), transform().forward()) * kKmh : 0.f;
}

bool VehicleController::isGrounded() const {
    for (int i = 0; i < 4; ++i)
        if (const engine::WheelCollider* w = Wheel(i); w && w->isGrounded()) return true;
    return false;
}

void VehicleController::FindWheels() {
    if (frontLeft && frontRight && rearLeft && rearRight) return;
    // Wheels left unset by the scene are taken from the children by where they sit.
    for (engine::WheelCollider* w : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
        const Vec3 p = transform().InverseTransformPoint(w->transform().TransformPoint(w->center));
        engine::Ref<engine::WheelCollider>& slot =
            p.z >= 0 ? (p.x < 0 ? frontLeft : frontRight) : (p.x < 0 ? rearLeft : rearRight);
        if (!slot) slot = w;
    }
    // The steering's grip lock works on the distance between the axles.
    if (frontLeft && rearLeft) {
        const auto z = [&](engine::WheelCollider* w) {
            return transform().InverseTransformPoint(w->transform().TransformPoint(w->center)).z;
        };
        wheelBase_ = std::max(1.f, z(frontLeft.Get()) - z(rearLeft.Get()));
    }
    if (!frontLeft || !frontRight || !rearLeft || !rearRight)
        engine::LogWarning("vehicle '" + gameObject().name + "' has fewer than four wheels; it drives on those it has");
}

void VehicleController::Awake() {
    engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    if (!rb) {
        engine::LogWarning("vehicle '" + gameObject().name + "' has no physics body; one of 1400 kg is added");
        rb = &gameObject().AddComponent<engine::Rigidbody>(1400.f);
    }
    body_ = rb;
    // The wheels act every step, so a sleeping chassis would stop answering the controls.
    rb->SetNeverSleep(true);
    rb->SetCenterOfMass(centerOfMass);
    FindWheels();
    if (engine::GameObject* group = FindDescendant(gameObject(), "All Audio Sources")) {
        soundGroup_ = group;
        engineSound_ = group->GetComponentInChildren<engine::AudioSource>(true);
    }
}

void VehicleController::OnEnable() { appliedVersion_ = -1; }

void VehicleController::OnDisable() { Park(); }

void VehicleController::Park() {
    for (int i = 0; i < 4; ++i)
        if (engine::WheelCollider* w = Wheel(i)) {
            w->motorTorque = 0;
            w->brakeTorque = maxBrakeTorque * 0.5f;
        }
}

void VehicleController::ReleaseInputs() { throttleInput = brakeInput = handbrakeInput = steerInput = 0; }

void VehicleController::ApplyBehavior() {
    const int v = VehicleSettings::version();
    if (v == appliedVersion_) return;
    appliedVersion_ = v;
    if (engine::Rigidbody* rb = rigid()) rb->SetAngularDrag(VehicleSettings::current().angularDrag);
}

void VehicleController::FixedUpdate() {
    engine::Rigidbody* rb = rigid();
    if (!rb) return;
    ApplyBehavior();
    const BehaviorSettings& b = VehicleSettings::current();
    if (rb->centerOfMass() != centerOfMass) rb->SetCenterOfMass(centerOfMass);
    const float dt = engine::GameTime().fixedDeltaTime();

    float throttle = Clamp(throttleInput, 0.f, 1.f);
    const float brake = Clamp(brakeInput, 0.f, 1.f);
    const float hand = Clamp(handbrakeInput, 0.f, 1.f);
    const float steerIn = Clamp(steerInput, -1.f, 1.f);
    if (!engineRunning) throttle = 0;

    const float fwd = forwardSpeed();
    const float spd = std::abs(fwd);
    float motor = 0, brakeT = 0;
    if (throttle > 0.01f) {
        if (fwd < -2.f)
            brakeT = throttle * maxBrakeTorque;  // rolling backwards: the gas pedal brakes first
        else
            motor = throttle * maxEngineTorque * TorqueCurve(fwd / std::max(1.f, maxSpeed));
    }
    if (brake > 0.01f) {
        if (fwd > 2.f || throttle > 0.01f)
            brakeT = std::max(brakeT, brake * maxBrakeTorque);
        else  // at a standstill the brake pedal reverses
            motor = -brake * maxEngineTorque * 0.6f * TorqueCurve(-fwd / std::max(1.f, maxReverseSpeed));
    }
    if (throttle <= 0.01f && brake <= 0.01f)
        // Engine braking while rolling; held still at a standstill, also on a slope.
        brakeT = spd < 3.f ? maxBrakeTorque * 0.5f : maxBrakeTorque * 0.04f;

    int driven = 0;
    for (int i = 0; i < 4; ++i)
        if (Wheel(i) && (drive == Drive::All || (drive == Drive::Front) == (i < 2))) ++driven;
    // The lock shrinks with speed to what the tyres can turn at it: a full lock at town speed asks
    // for a curve of about 0.8 g, not a spin. The wheels go over in a fixed time whatever the
    // lock, so a tap of the key steers a little and a held one ramps in; they come back quicker.
    const float along = spd / kKmh;
    const float gripLock = std::atan(wheelBase_ * kSteerGrip * b.frontSideGrip * 9.81f / std::max(0.1f, along * along)) * engine::kRad2Deg;
    const float speedLock = b.maxSteerAngle + (b.highSpeedSteerAngle - b.maxSteerAngle) * std::clamp(spd / std::max(1.f, maxSpeed), 0.f, 1.f);
    const float steerLock = std::max(3.f, std::min(gripLock, speedLock));
    const float wanted = steerIn * steerLock;
    const bool outwards = std::abs(wanted) > std::abs(steer_) && wanted * steer_ >= 0;
    const float rate = std::min(b.steerSpeed, steerLock / (outwards ? kSteerInTime : kSteerOutTime));
    steer_ = MoveTowards(steer_, wanted, rate * dt);

    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* w = Wheel(i);
        if (!w) continue;
        const bool front = i < 2;
        const bool isDriven = drive == Drive::All || (drive == Drive::Front) == front;
        w->motorTorque = isDriven && driven > 0 ? motor / float(driven) : 0.f;
        // Traction control: no more drive than the tyre can put down, and less while the tyre
        // slides sideways (drive would take the grip it needs to hold the line).
        if (engine::WheelHit hit; w->motorTorque != 0 && w->GetGroundHit(hit)) {
            const float slide = std::max(0.f, std::abs(hit.sidewaysSlip) - 0.3f);
            const float keep = std::max(0.25f, 1.f - slide * b.stability);
            const float limit = kTraction * b.forwardGrip * hit.force * w->radius * keep;
            w->motorTorque = std::clamp(w->motorTorque, -limit, limit);
        }
        w->brakeTorque = brakeT;
        w->forwardFriction.grip = b.forwardGrip;
        w->sidewaysFriction.stiffness = b.sideStiffness;
        if (front) {
            w->steerAngle = steer_;
            w->sidewaysFriction.grip = b.frontSideGrip;
        } else {
            w->steerAngle = 0;
            w->sidewaysFriction.grip = b.rearSideGrip * (1.f + (b.handbrakeRearGrip - 1.f) * hand);
            if (hand > 0.01f) {
                w->brakeTorque = std::max(w->brakeTorque, hand * handbrakeTorque);
                if (hand > 0.5f) w->motorTorque = 0;
            }
        }
    }

    // Anti-roll bars: the more compressed side of an axle pulls the other one down.
    const Vec3 up = transform().up();
    int grounded = 0;
    for (int axle = 0; axle < 2; ++axle) {
        engine::WheelCollider* l = Wheel(axle * 2);
        engine::WheelCollider* r = Wheel(axle * 2 + 1);
        if (!l || !r) continue;
        const float tl = l->isGrounded() ? 1.f - l->compression() : 1.f;
        const float tr = r->isGrounded() ? 1.f - r->compression() : 1.f;
        const float force = (tl - tr) * b.antiRoll;
        if (l->isGrounded()) rb->AddForceAtPosition(up * -force, l->transform().position());
        if (r->isGrounded()) rb->AddForceAtPosition(up * force, r->transform().position());
        grounded += l->isGrounded() + r->isGrounded();
    }

    const Vec3 v = rb->velocity();
    if (airDrag > 0) rb->AddForce(-v * (airDrag * glm::length(v)));
    const float yaw = transform().eulerAngles().y;
    if (grounded >= 2) {
        const float ms = glm::length(v);
        rb->AddForce(-up * (b.downforce * ms * ms));
        // Stability: no more yaw rate than the tyres can carry at this speed (a = v w <= grip g).
        if (b.stability > 0 && ms > 3.f) {
            Vec3 w = rb->angularVelocity();
            const float limit = 1.1f * std::max(b.frontSideGrip, b.rearSideGrip) * 9.81f / ms;
            const float over = std::abs(w.y) - limit;
            if (over > 0 && hand < 0.5f) {
                w.y -= (w.y > 0 ? over : -over) * b.stability;
                rb->SetAngularVelocity(w);
            }
        }
        // Steering help: the velocity turns with the heading by a share of this step's yaw.
        if (haveYaw_ && b.steeringHelper > 0 && ms > 1.f) {
            float delta = yaw - lastYaw_;
            if (delta > 180) delta -= 360;
            if (delta < -180) delta += 360;
            if (std::abs(delta) < 10.f)
                rb->SetVelocity(glm::angleAxis(delta * b.steeringHelper * engine::kDeg2Rad, Vec3(0, 1, 0)) * v);
        }
    } else if (grounded == 0 && b.airLeveling > 0) {
        // In the air: turn back towards upright, and damp the tumble.
        const Vec3 axis = glm::cross(up, Vec3(0, 1, 0));
        rb->AddTorque(axis * (6.f * b.airLeveling) - rb->angularVelocity() * (1.5f * b.airLeveling),
                      engine::ForceMode::Acceleration);
    }
    lastYaw_ = yaw;
    haveYaw_ = true;

    // A simple gearbox for the sound and the gauges.
    const float span = std::max(1.f, maxSpeed) / kGears;
    gear_ = fwd < -1.f ? -1 : std::min(kGears, 1 + int(spd / span));
    const float inGear = gear_ < 0 ? std::min(1.f, spd / std::max(1.f, maxReverseSpeed)) : (spd - float(gear_ - 1) * span) / span;
    const float target = engineRunning ? 900.f + 5400.f * std::clamp(inGear, 0.f, 1.f) + (isGrounded() ? 0.f : 1500.f * throttle) : 0.f;
    rpm_ = MoveTowards(rpm_, target, 12000.f * dt);
}

void VehicleController::Update() {
    PoseModels();
    UpdateSound();
}

void VehicleController::PoseModels() {
    const engine::Ref<engine::GameObject>* models[4] = {&frontLeftModel, &frontRightModel, &rearLeftModel, &rearRightModel};
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* w = Wheel(i);
        engine::GameObject* m = models[i]->Get();
        if (!w || !m) continue;
        Vec3 p;
        engine::Quat q;
        w->GetWorldPose(p, q);
        m->transform().SetPosition(p);
        m->transform().SetRotation(q);
    }
}

void VehicleController::UpdateSound() {
    engine::AudioSource* s = engineSound_.Get();
    if (!s || !s->isActiveAndEnabled()) return;
    const float throttle = Clamp(throttleInput, 0.f, 1.f);
    s->SetPitch(0.6f + rpm_ / 6500.f);
    s->SetVolume(engineRunning ? 0.35f + 0.65f * throttle : 0.f);
}

float VehicleController::RideHeight() const {
    // From the car's origin down to the lowest wheel bottom at full extension.
    float lowest = 0;
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (const engine::WheelCollider* w = Wheel(i)) {
            const Vec3 top = transform().InverseTransformPoint(w->transform().TransformPoint(w->center));
            const float bottom = top.y - w->suspensionDistance - w->radius;
            lowest = any ? std::min(lowest, bottom) : bottom;
            any = true;
        }
    return any ? -lowest : 0.f;
}

void VehicleController::ResetUpright() {
    engine::Rigidbody* rb = rigid();
    if (!rb) return;
    engine::Transform& t = transform();
    const Vec3 pos = t.position();
    // Keep the heading: the forward axis on the ground plane, or the roof's when it points straight up.
    Vec3 heading = t.forward();
    heading.y = 0;
    if (glm::length(heading) < 0.2f) {
        heading = t.up() * (t.forward().y > 0 ? -1.f : 1.f);
        heading.y = 0;
    }
    const float yaw = glm::length(heading) > 1e-3f ? std::atan2(heading.x, heading.z) * engine::kRad2Deg : 0.f;
    // The ground under the car (not the car itself).
    float groundY = pos.y - RideHeight();
    std::vector<engine::RaycastHit> hits;
    engine::Physics::Get().RaycastAll(pos + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), hits, 60.f, engine::kAllLayers,
                                      engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : hits)
        if (h.rigidbody != rb) {
            groundY = h.point.y;
            break;
        }
    rb->SetPosition(Vec3(pos.x, groundY + RideHeight() + 0.05f, pos.z));
    rb->SetRotation(engine::EulerDegrees(Vec3(0, yaw, 0)));
    rb->SetVelocity(Vec3(0.f));
    rb->SetAngularVelocity(Vec3(0.f));
    steer_ = 0;
    haveYaw_ = false;
}

}  // namespace vehicle
