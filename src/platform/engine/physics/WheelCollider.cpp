/*
 * Holds a car up on rays instead of round bodies, and turns the result into wheel poses. Before
 * the solver runs, UpdateWheels casts one ray per wheel, applies the suspension push and gathers a
 * contact for each grounded wheel, then solves drive, brake and side grip over all contacts
 * together. PoseWheels runs after the step and relies on the travel, hit directions and slip that
 * UpdateWheels left in each wheel. Wheels register in a list without a body when enabled, and
 * Detach undoes the links to a body.
 */
#include "platform/engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/PhysicsInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

// Detach clears body_, so a wheel that was already disabled has nothing left to undo. Otherwise
// the body's lists would go on naming a wheel that no longer exists.
WheelCollider::~WheelCollider() {
    if (body_.Get()) Detach();
}

void WheelCollider::OnEnable() { gameObject().engine().GetSystem<Physics>().AddWheel(*this); }

void WheelCollider::OnDisable() {
    if (Engine::HasCurrent())
        if (Physics* p = gameObject().engine().FindSystem<Physics>()) p->RemoveWheel(*this);
    Detach();
}

// Takes the body out of body_ before resetting it, as the rest still needs it. A second call finds
// no body and stops after clearing the ground state, so disabling and then destroying is harmless.
void WheelCollider::Detach() {
    grounded_ = false;
    hitCollider_.Reset();
    Rigidbody* rb = body_.Get();
    body_.Reset();
    if (!rb) return;
    rb->wheels_.erase(std::remove(rb->wheels_.begin(), rb->wheels_.end(), this), rb->wheels_.end());
    if (detail::BodyRec* rec = rb->rec_; rec && rec->wheels) {
        auto& list = rec->wheels->list;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& w) { return w.wheel == this; }),
                   list.end());
        if (Engine::HasCurrent())
            if (Physics* p = gameObject().engine().FindSystem<Physics>()) p->WheelsChanged(*rb);
    }
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    // UpdateWheels never fills hit_.collider; it keeps the collider in hitCollider_, which is read
    // at the time of the call.
    hit.collider = hitCollider_.Get();
    return true;
}

// With no body there is no stepped pose to return, so the wheel hangs at full travel below its
// top, without steer or spin.
void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    if (!body_.Get()) {
        position = transform().TransformPoint(center) - transform().up() * suspensionDistance;
        rotation = transform().rotation();
        return;
    }
    position = worldCenter_;
    rotation = worldRotation_;
}

float WheelCollider::compression() const {
    // Without travel there is nothing to divide by, so the wheel is either fully pressed or not.
    // Otherwise a travel_ of 0.1 out of 0.3 gives about 0.67.
    if (suspensionDistance <= 0) return grounded_ ? 1.f : 0.f;
    return std::clamp(1.f - travel_ / suspensionDistance, 0.f, 1.f);
}

void Physics::AddWheel(WheelCollider& w) {
    auto& list = impl_->homelessWheels;
    // Adding a wheel twice keeps one entry.
    if (std::find(list.begin(), list.end(), &w) == list.end()) list.push_back(&w);
}

void Physics::RemoveWheel(WheelCollider& w) {
    auto& list = impl_->homelessWheels;
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
}

namespace detail {

namespace {
// The least share of sideways grip a driven tyre keeps. The ellipse falls to it when drive reaches
// about 0.71 of the forward limit.
constexpr float kMinSideShare = 0.7f;

struct TyreContact {
    WheelCollider* wheel;
    btVector3 at;    // where the tyre forces act
    btVector3 fwd;   // rolling direction on the ground
    btVector3 side;  // axle direction on the ground
    // Null when the ray hit something that is not a rigid body; the ground then counts as still
    // and takes no reaction.
    btRigidBody* ground;
    float load;      // newtons
    float drive;     // newtons
    float lonLimit, latLimit;  // impulse limits this step
    // Totals over all solver passes, in newton seconds. The limits apply to these, not to the
    // single corrections.
    float lonImp, latImp;
    float stiffness;
};
// Shared by all bodies and cleared at the start of each update, so two bodies must not be updated
// at the same time.
std::vector<TyreContact> contacts;  // scratch, reused every step
}  // namespace

void PhysicsImpl::UpdateWheels(BodyRec& b, btScalar dt) {
    if (!b.body || !b.wheels || dt <= 0) return;
    btRigidBody& body = *b.body;
    const btTransform& frame = body.getWorldTransform();
    // Bullet puts a body's origin at its centre of mass, while entry.top is in the object's space;
    // shifting by -com joins the two.
    const btTransform objectFrame = frame * btTransform(btQuaternion::getIdentity(), ToBt(-b.com));
    const btVector3 up = frame.getBasis().getColumn(1);
    const btVector3 fwd = frame.getBasis().getColumn(2);
    // A kinematic chassis still records hits and load, but gets no impulses and gives none to the
    // ground.
    const bool dynamic = !b.kinematic;
    const btVector3 com = body.getCenterOfMassPosition();
    const Quat chassisRot = FromBt(frame.getRotation());
    contacts.clear();

    for (auto& entry : b.wheels->list) {
        WheelCollider& w = *entry.wheel;
        const float radius = std::max(0.01f, w.radius);
        const float travelMax = std::max(0.f, w.suspensionDistance);
        const btVector3 top = objectFrame * ToBt(entry.top);
        // At full extension the tyre's bottom is one radius below the wheel centre, so the ray
        // must reach that far.
        const float rayLen = travelMax + radius;
        RayHitsCallback cb(QueryFilter{this, w.layerMask, false, &b});
        const btVector3 to = top - up * rayLen;
        RayTest(top, to, cb);

        const float steer = w.steerAngle * kDeg2Rad;
        const Quat steerRot = glm::angleAxis(steer, Vec3(0, 1, 0));
        if (!cb.hasHit()) {
            w.grounded_ = false;
            w.hitCollider_.Reset();
            w.travel_ = travelMax;
            // In the air the wheel loses one percent of its speed per step; PoseWheels goes on
            // turning it from rpm_.
            w.rpm_ *= 0.99f;
        } else {
            const float hitDist = cb.best.fraction * rayLen;
            // With travel 0.3 and radius 0.35, a hit at 0.5 leaves 0.15 of travel and 0.15 of
            // compression. A hit closer than the radius counts as fully compressed.
            w.travel_ = std::clamp(hitDist - radius, 0.f, travelMax);
            const float compression = travelMax - w.travel_;
            const btVector3 point = top + (to - top) * cb.best.fraction;
            btVector3 n = cb.best.normal;
            // The normal must face the body's up side, or the cross product below would point the
            // axle the other way.
            if (n.dot(up) < 0) n = -n;
            // The ground's own motion counts (a moving deck carries the car); only a dynamic
            // ground takes the reaction (kinematic bodies have no inverse mass).
            btRigidBody* ground = btRigidBody::upcast(const_cast<btCollisionObject*>(cb.m_collisionObject));
            const btVector3 vGround =
                ground ? ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition()) : btVector3(0, 0, 0);
            const btVector3 vRel = body.getVelocityInLocalPoint(point - com) - vGround;
            const float compressionRate = -vRel.dot(up);
            // The suspension pushes but never pulls. At 35000 N/m and 0.1 m compression the spring
            // gives 3500 N; sinking at 0.2 m/s with a damper of 4500 adds 900, while rising at 1
            // m/s would give -1000 and so becomes 0.
            const float load = std::max(0.f, w.spring * compression + w.damper * compressionRate);

            btVector3 wf = ToBt(chassisRot * (steerRot * Vec3(0, 0, 1)));
            wf = wf - n * n.dot(wf);
            // A wheel pointing straight along the normal leaves no direction on the ground, and
            // normalising it would divide by zero.
            if (wf.length2() < 1e-8f) wf = fwd;
            wf.normalize();
            const btVector3 side = n.cross(wf).normalized();

            if (dynamic && load > 0) {
                // Applied at once, so wheels later in the list already measure the changed chassis
                // velocity.
                const btVector3 j = up * (load * dt);
                body.applyImpulse(j, point - com);
                if (ground) ground->applyImpulse(-j, point - ground->getCenterOfMassPosition());
            }
            const float muF = std::max(0.f, w.forwardFriction.grip) * load;
            const float muS = std::max(0.f, w.sidewaysFriction.grip) * load;
            // Torque over radius is force: 350 N m at 0.35 m is 1000 N, cut to what the tyre can
            // hold under its load.
            const float drive = std::clamp(w.motorTorque / radius, -muF, muF);
            const float brake = std::max(0.f, w.brakeTorque) / radius + std::max(0.f, w.rollingResistance) * load;
            TyreContact c{};
            c.wheel = &w;
            c.at = point + up * std::max(0.f, w.forceAppPointDistance);
            c.fwd = wf;
            c.side = side;
            c.ground = ground;
            c.load = load;
            c.drive = drive;
            c.lonLimit = std::min(brake, muF) * dt;
            // Friction ellipse: drive uses up grip across the tyre, but never all of it, so a
            // car flooring it in a straight line keeps its tail behind it.
            const float used = muF > 0 ? std::abs(drive) / muF : 0.f;
            // Half the forward limit spent on drive leaves sqrt(1 - 0.25), about 0.87 of the side
            // grip.
            c.latLimit = muS * std::sqrt(std::max(kMinSideShare * kMinSideShare, 1.f - used * used)) * dt;
            c.stiffness = std::clamp(w.sidewaysFriction.stiffness, 0.f, 1.f);
            contacts.push_back(c);

            w.grounded_ = true;
            w.hit_.point = FromBt(point);
            w.hit_.normal = FromBt(n);
            w.hit_.forwardDir = FromBt(wf);
            w.hit_.sidewaysDir = FromBt(side);
            w.hit_.force = load;
            w.hit_.forwardSlip = 0;
            w.hit_.sidewaysSlip = vRel.dot(side);
            w.hitCollider_ = cb.best.collider;
        }
    }

    if (dynamic && !contacts.empty()) {
        // The solver will add this step's forces (gravity included); grip aims at the velocity
        // after them, so a car parked on a slope does not creep a step's worth of gravity.
        const btVector3 accel = body.getTotalForce() * body.getInvMass();
        // The turning counterpart of accel; crossed with the lever arm below, it gives the extra
        // acceleration at the contact.
        const btVector3 spin = body.getInvInertiaTensorWorld() * body.getTotalTorque();
        // Drive was already clamped and goes in whole before the passes, so brakes and side grip
        // react to the speed it produces.
        for (TyreContact& c : contacts) {
            if (c.drive == 0) continue;
            const btVector3 j = c.fwd * (c.drive * dt);
            body.applyImpulse(j, c.at - com);
            if (c.ground) c.ground->applyImpulse(-j, c.at - c.ground->getCenterOfMassPosition());
        }
        // Brakes and grip: a few passes of sequential impulses, each clamped by the tyre's limit.
        for (int pass = 0; pass < 4; ++pass) {
            for (TyreContact& c : contacts) {
                const btVector3 rel = c.at - com;
                auto solve = [&](const btVector3& dir, float& acc, float limit, float stiffness) {
                    btVector3 v = body.getVelocityInLocalPoint(rel) + (accel + spin.cross(rel)) * dt;
                    btScalar denom = body.computeImpulseDenominator(c.at, dir);
                    if (c.ground) {
                        const btVector3 grel = c.at - c.ground->getCenterOfMassPosition();
                        v -= c.ground->getVelocityInLocalPoint(grel);
                        denom += c.ground->computeImpulseDenominator(c.at, dir);
                    }
                    if (denom <= 0) return;
                    // The impulse that would cancel the slip is added to the total so far, and the
                    // total is clamped. With a limit of 100 and 80 already given, asking for 50
                    // more applies 20; a later pass can still take some back.
                    const float target = acc - v.dot(dir) * stiffness / denom;
                    const float next = std::clamp(target, -limit, limit);
                    const float delta = next - acc;
                    acc = next;
                    if (delta == 0) return;
                    body.applyImpulse(dir * delta, rel);
                    if (c.ground) c.ground->applyImpulse(-dir * delta, c.at - c.ground->getCenterOfMassPosition());
                };
                solve(c.fwd, c.lonImp, c.lonLimit, 1.f);
                // Stiffness acts in every pass: at 0.5, a lone wheel within its limit has about a
                // sixteenth of its slip left after four.
                solve(c.side, c.latImp, c.latLimit, c.stiffness);
            }
        }
        for (TyreContact& c : contacts) {
            const float lonForce = c.lonImp / dt;
            // Slip is reported only when the longitudinal impulse reached its limit. Rolling
            // resistance alone can reach it while coasting, which is why PoseWheels also asks for
            // brake torque before locking the wheel.
            c.wheel->hit_.forwardSlip = std::abs(lonForce) >= c.lonLimit / dt * 0.999f && c.lonLimit > 0
                                            ? body.getVelocityInLocalPoint(c.at - com).dot(c.fwd)
                                            : 0.f;
        }
    }

}

// Needs b.body and b.wheels to be set; unlike UpdateWheels it does not check.
void PhysicsImpl::PoseWheels(BodyRec& b, btScalar dt) {
    // After the step: wheel poses and spin for drawing and sound, on the chassis as written back.
    btRigidBody& body = *b.body;
    const btTransform& frame = body.getWorldTransform();
    const btTransform objectFrame = frame * btTransform(btQuaternion::getIdentity(), ToBt(-b.com));
    const btVector3 up = frame.getBasis().getColumn(1);
    const btVector3 com = body.getCenterOfMassPosition();
    const Quat chassisRot = FromBt(frame.getRotation());
    for (auto& entry : b.wheels->list) {
        WheelCollider& w = *entry.wheel;
        const btVector3 top = objectFrame * ToBt(entry.top);
        const btVector3 centre = top - up * w.travel_;
        w.worldCenter_ = FromBt(centre);
        float omega = w.rpm_ * (2.f * 3.14159265f / 60.f);
        if (w.grounded_) {
            const btVector3 v = body.getVelocityInLocalPoint(centre - com);
            // Rolling without slip: 10 m/s on a 0.35 m wheel is about 28.6 rad/s, or 273 turns per
            // minute.
            omega = v.dot(ToBt(w.hit_.forwardDir)) / std::max(0.01f, w.radius);
            if (w.brakeTorque > 0 && w.hit_.forwardSlip != 0) omega = 0;  // locked and sliding
        }
        w.rpm_ = omega * 60.f / (2.f * 3.14159265f);
        // Wrapped to one turn so the angle stays small enough to be precise; it keeps its sign
        // when rolling backwards.
        w.spin_ = std::fmod(w.spin_ + omega * dt, 2.f * 3.14159265f);
        // The rightmost rotation acts first: spin about the axle, then steer, then the chassis.
        // With spin and steer swapped, the steering axis would turn with the wheel.
        w.worldRotation_ = chassisRot * glm::angleAxis(w.steerAngle * kDeg2Rad, Vec3(0, 1, 0)) *
                           glm::angleAxis(w.spin_, Vec3(1, 0, 0));
    }
}

}  // namespace detail

}  // namespace engine
