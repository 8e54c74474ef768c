/*
 * Front end of one body: it keeps the settings and turns calls on them into Bullet calls. The
 * stored fields are what lasts; rec_ links to the physics world and is null outside it, and even
 * with a record the Bullet body may still be unbuilt. Damping, constraints and sleep go straight
 * to Bullet, while mass, kinematic, gravity and swept collision go through Physics::BodyChanged.
 * Velocity, force and torque calls run Prepare first so that they meet a current body, and what
 * can be kept without one goes into the pending velocities. Pose calls write the transform and
 * leave a flag on the record.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/physics/PhysicsInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
// Null when no engine is current or it has no Physics, so callers test the result. HasCurrent
// comes first, before the object's engine is touched.
Physics* Existing(const Component& c) {
    if (!Engine::HasCurrent()) return nullptr;
    return c.gameObject().engine().FindSystem<Physics>();
}
// Null both without a record and with a record whose Bullet body is not built yet.
btRigidBody* Built(detail::BodyRec* r) { return r ? r->body.get() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() {
    if (rec_)
        if (Physics* p = Existing(*this)) p->RemoveBody(*this);
}

// Does nothing without a record or a Physics, so callers look the body up again afterwards and
// handle null.
void Rigidbody::Prepare() {
    // A body that was just enabled (or reshaped) enters the world before it is pushed.
    if (rec_ && (rec_->shapeDirty || !rec_->body))
        if (Physics* p = Existing(*this)) p->impl_->Flush();
}

void Rigidbody::OnEnable() { gameObject().engine().GetSystem<Physics>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (Physics* p = Existing(*this)) p->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the mass above zero: Bullet treats a mass of 0 as immovable, and AddForce
    // divides by it.
    mass_ = std::max(0.001f, mass);
    if (rec_)
        if (Physics* p = Existing(*this)) p->BodyChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Drops a velocity stored before the body was kinematic, which would otherwise come back and
    // break the start at rest.
    if (!kinematic) pendingVelocity_ = pendingAngular_ = Vec3(0.f);
    if (rec_)
        if (Physics* p = Existing(*this)) p->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (rec_)
        if (Physics* p = Existing(*this)) p->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.f, drag);
    // Bullet scales velocity by (1 - damping)^dt, so this form makes it decay as exp(-drag * dt)
    // whatever the step length. A drag of 1 gives about 0.632, leaving some 37% of the speed after
    // a second. The call sets both dampings, so the other one is passed again.
    if (btRigidBody* b = Built(rec_))
        b->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.f, drag);
    if (btRigidBody* b = Built(rec_))
        b->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints & FreezeAll;
    // Factors are 0 on frozen axes and 1 on free ones: FreezePositionY gives (1, 0, 1), which
    // turns a velocity of (3, -2, 0) into (3, 0, 0).
    const Vec3 lf(constraints_ & FreezePositionX ? 0.f : 1.f, constraints_ & FreezePositionY ? 0.f : 1.f,
                  constraints_ & FreezePositionZ ? 0.f : 1.f);
    const Vec3 af(constraints_ & FreezeRotationX ? 0.f : 1.f, constraints_ & FreezeRotationY ? 0.f : 1.f,
                  constraints_ & FreezeRotationZ ? 0.f : 1.f);
    pendingVelocity_ *= lf;
    pendingAngular_ *= af;
    if (btRigidBody* b = Built(rec_)) {
        b->setLinearFactor(ToBt(lf));
        b->setAngularFactor(ToBt(af));
        // Bullet's factors only scale forces and impulses applied later, so motion already present
        // on a frozen axis has to be removed here.
        b->setLinearVelocity(b->getLinearVelocity() * ToBt(lf));
        b->setAngularVelocity(b->getAngularVelocity() * ToBt(af));
        // The frozen values are taken from the pose at the start of each step.
        b->setInterpolationWorldTransform(b->getWorldTransform());
        // Without this a sleeping body whose axis was just freed would hang where it is until
        // something else woke it.
        b->activate(true);
    }
}

void Rigidbody::SetContinuousCollision(bool on) {
    if (ccd_ == on) return;
    ccd_ = on;
    if (rec_)
        if (Physics* p = Existing(*this)) p->BodyChanged(*this);
}

void Rigidbody::SetNeverSleep(bool never) {
    if (neverSleep_ == never) return;
    neverSleep_ = never;
    if (btRigidBody* b = Built(rec_); b && !kinematic_) {
        // Forced, because Bullet's plain setActivationState refuses to leave DISABLE_DEACTIVATION,
        // and sleep could then never be turned back on.
        b->forceActivationState(never ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b->activate(true);
    }
}

Vec3 Rigidbody::centerOfMass() const { return rec_ && !customCenter_ ? rec_->com : centerOfMass_; }

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    customCenter_ = true;
    // The body frame has its origin at the centre of mass, so moving the centre means rebuilding
    // the shape around it. The flag also keeps a record from being queued twice.
    if (rec_ && !rec_->shapeDirty) {
        rec_->shapeDirty = true;
        if (Physics* p = Existing(*this)) p->impl_->dirtyBodies.push_back(rec_);
    }
}

void Rigidbody::ResetCenterOfMass() {
    customCenter_ = false;
    if (rec_ && !rec_->shapeDirty) {
        rec_->shapeDirty = true;
        if (Physics* p = Existing(*this)) p->impl_->dirtyBodies.push_back(rec_);
    }
}

// Scale is left out on purpose of the frame: BodyRec::com is unscaled, and FrameFromObject
// combines it the same way.
Vec3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass(); }

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Built(rec_)) return FromBt(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (kinematic_) return;
    Prepare();
    if (btRigidBody* b = Built(rec_)) {
        // Setting a velocity bypasses Bullet's factor, so it is applied by hand to keep frozen
        // axes still.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        b->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Built(rec_)) return FromBt(b->getAngularVelocity());
    return pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (kinematic_) return;
    Prepare();
    if (btRigidBody* b = Built(rec_)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    } else {
        pendingAngular_ = w;
    }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r. With v
    // (5, 0, 0), w (0, 2, 0) and r (1, 0, 0) the result is (5, 0, -2).
    if (btRigidBody* b = Built(rec_)) return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
    return pendingVelocity_;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (kinematic_) return;
    Prepare();
    btRigidBody* b = Built(rec_);
    if (!b) {
        // Before the body is in the world only instant changes can be kept.
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += f;
        // An impulse of 10 on a mass of 2 is stored as a change of 5. Force and Acceleration are
        // dropped here.
        if (mode == ForceMode::Impulse) pendingVelocity_ += f / mass_;
        return;
    }
    // Applying a force does not wake a Bullet body, and a sleeping one would not move.
    b->activate(true);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * mass_)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (kinematic_) return;
    Prepare();
    btRigidBody* b = Built(rec_);
    if (!b) {
        // With no body there is no lever arm, so only the linear part can be kept and no spin
        // results.
        AddForce(f, mode);
        return;
    }
    b->activate(true);
    // The arm is in world axes: a force of (0, 0, 10) at (1, 0, 0) from the centre adds a torque
    // of (0, -10, 0), and one through the centre adds none.
    const btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: b->applyForce(ToBt(f * mass_), rel); break;
        case ForceMode::Impulse: b->applyImpulse(ToBt(f), rel); break;
        // Multiplying by the mass cancels Bullet's division, so free axes gain exactly f; the spin
        // still depends on the inertia.
        case ForceMode::VelocityChange: b->applyImpulse(ToBt(f * mass_), rel); break;
    }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (kinematic_) return;
    Prepare();
    btRigidBody* b = Built(rec_);
    if (!b) {
        // The other modes have no effect before the body exists.
        if (mode == ForceMode::VelocityChange) pendingAngular_ += t;
        return;
    }
    b->activate(true);
    const btMatrix3x3& invI = b->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force: b->applyTorque(ToBt(t)); break;
        case ForceMode::Acceleration: {
            // torque = I * alpha; I is the inverse of the world inverse inertia.
            const btScalar det = invI.determinant();
            // A zero inverse inertia on some axis makes the matrix singular; inverting it would
            // divide by zero, so no torque is applied.
            if (std::abs(det) > 1e-12f) b->applyTorque(invI.inverse() * ToBt(t));
            break;
        }
        case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetPosition(const Vec3& world) {
    transform().SetPosition(world);
    // The Bullet body is not moved here; the flag marks the transform change as a jump that must
    // not be read as velocity.
    if (rec_) rec_->teleport = true;
}

void Rigidbody::SetRotation(const Quat& world) {
    transform().SetRotation(glm::normalize(world));
    if (rec_) rec_->teleport = true;
}

void Rigidbody::MovePosition(const Vec3& world) {
    transform().SetPosition(world);
    if (rec_) {
        // Only a kinematic body turns the change of pose into a velocity that pushes others; a
        // dynamic one jumps.
        if (kinematic_)
            rec_->moveRequested = true;
        else
            rec_->teleport = true;
    }
}

void Rigidbody::MoveRotation(const Quat& world) {
    transform().SetRotation(glm::normalize(world));
    if (rec_) {
        if (kinematic_)
            rec_->moveRequested = true;
        else
            rec_->teleport = true;
    }
}

Vec3 Rigidbody::InterpolatedPosition() const {
    if (!rec_ || !rec_->body) return transform().position();
    const Physics* p = Existing(*this);
    const float a = p ? p->InterpolationAlpha() : 1.f;
    // Alpha 0 is the older step and 1 the newer: from x = 2 to x = 4, an alpha of 0.25 gives 2.5.
    // Without a Physics the newer pose is used.
    return glm::mix(rec_->prevPos, rec_->curPos, a);
}

Quat Rigidbody::InterpolatedRotation() const {
    if (!rec_ || !rec_->body) return transform().rotation();
    const Physics* p = Existing(*this);
    const float a = p ? p->InterpolationAlpha() : 1.f;
    return glm::slerp(rec_->prevRot, rec_->curRot, a);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Built(rec_);
    // A body that is only about to fall asleep still counts as awake, and so does one that is not
    // built.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Built(rec_); b && !kinematic_ && !neverSleep_) {
        // Velocities are cleared first, so that waking the body later does not resume the old
        // motion.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Built(rec_)) b->activate(true);
}

}  // namespace engine
