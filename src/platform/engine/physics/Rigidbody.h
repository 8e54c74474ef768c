#pragma once
// A simulated body. Its shape is every collider on its object and its children (up to the next
// body); the physics step moves the object. Game code may still move the transform: the body then
// jumps there (a teleport) and keeps its velocity. Values can be set before the body enters the world.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Physics;
class WheelCollider;
namespace detail {
struct BodyRec;
struct PhysicsImpl;
}

/// Axes a body may not move along or turn about, in world space. Combine with |.
enum RigidbodyConstraints : uint32_t {
    ConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class ForceMode {
    Force,           ///< newtons, spread over the next step (continuous)
    Acceleration,    ///< metres per second², mass ignored, over the next step
    Impulse,         ///< newton seconds, at once
    VelocityChange,  ///< metres per second, at once, mass ignored
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    explicit Rigidbody(float mass) : mass_(mass) {}
    ~Rigidbody() override;

    /// Kilograms (at least 0.001).
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// A kinematic body is moved only by its transform (or MovePosition); it pushes dynamic bodies
    /// and is not pushed. Switching keeps the pose; a body made dynamic again starts at rest.
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear and angular damping, per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    uint32_t constraints() const { return constraints_; }
    /// Freezing an axis also stops any motion along it.
    void SetConstraints(uint32_t constraints);
    /// Swept collision against static scenery for fast bodies.
    bool continuousCollision() const { return ccd_; }
    void SetContinuousCollision(bool on);
    /// A body that never sleeps (vehicles: the wheels act every step).
    bool neverSleeps() const { return neverSleep_; }
    void SetNeverSleep(bool never);

    /// Centre of mass in the object's local space. Unless set, the middle of the colliders.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    /// Metres per second, world space.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Radians per second, world space.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Velocity of the body at a world point.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    /// World pose of the body's object as of the last step (or as last set).
    Vec3 position() const;
    Quat rotation() const;
    /// Puts the body there at once (and its object), keeping its velocity.
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    /// Kinematic bodies: move there over the next step, pushing what is in the way.
    /// Dynamic bodies: same as SetPosition / SetRotation.
    void MovePosition(const Vec3& world);
    void MoveRotation(const Quat& world);

    /// Pose between the last two steps for the time of this frame, for drawing and cameras.
    Vec3 InterpolatedPosition() const;
    Quat InterpolatedRotation() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// The wheels on this body (see WheelCollider).
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    /// In the physics world: enabled, on an active object.
    bool inWorld() const { return rec_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend class WheelCollider;
    friend struct detail::PhysicsImpl;
    void Prepare();
    detail::BodyRec* rec_ = nullptr;
    std::vector<WheelCollider*> wheels_;
    float mass_ = 1.f;
    float drag_ = 0.f, angularDrag_ = 0.05f;
    uint32_t constraints_ = ConstraintsNone;
    Vec3 centerOfMass_{0.f};
    Vec3 pendingVelocity_{0.f}, pendingAngular_{0.f};
    bool customCenter_ = false;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool ccd_ = false;
    bool neverSleep_ = false;
};

}  // namespace engine
