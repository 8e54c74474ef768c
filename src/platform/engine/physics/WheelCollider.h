#pragma once
// A ray-cast wheel on a body (the nearest Rigidbody in its parents). Each physics step it casts a
// ray down the body's local -Y from its position, springs the body up with the suspension and
// applies tyre forces at the contact: drive, brake and rolling resistance along the wheel, grip
// across it, both limited by the tyre's friction times the load.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/Collision.h"

namespace engine {

class Rigidbody;
class Collider;
namespace detail {
struct PhysicsImpl;
class WheelAction;
}

/// Tyre grip along one direction.
struct WheelFriction {
    /// Peak friction coefficient (force over load) before the tyre slides.
    float grip = 1.2f;
    /// How hard the tyre holds its line below the limit, 0..1 (1 stops all slip each step).
    float stiffness = 1.f;
};

/// The ground under a wheel.
struct WheelHit {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    /// Rolling direction and axle direction on the ground plane.
    Vec3 forwardDir{0.f, 0.f, 1.f};
    Vec3 sidewaysDir{1.f, 0.f, 0.f};
    /// Suspension load, newtons.
    float force = 0;
    /// Slip speeds at the contact, metres per second.
    float forwardSlip = 0, sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    ~WheelCollider() override;

    /// Metres.
    float radius = 0.35f;
    /// Travel from the wheel's position downwards, metres.
    float suspensionDistance = 0.3f;
    /// Newtons per metre of compression.
    float spring = 35000.f;
    /// Newton seconds per metre.
    float damper = 4500.f;
    WheelFriction forwardFriction{1.2f, 1.f};
    WheelFriction sidewaysFriction{1.2f, 1.f};
    /// Newton metres; positive drives forwards.
    float motorTorque = 0;
    /// Newton metres, at least 0.
    float brakeTorque = 0;
    /// Degrees about the body's up axis, positive turns right.
    float steerAngle = 0;
    /// Offset of the wheel's top in the object's local space.
    Vec3 center{0.f};
    /// Height above the contact where the tyre forces act, metres. Towards the centre of mass the
    /// body leans less in turns.
    float forceAppPointDistance = 0.f;
    /// Resistance to rolling, as a fraction of the load.
    float rollingResistance = 0.015f;
    /// Layers the wheel stands on.
    uint32_t layerMask = kAllLayers;

    bool isGrounded() const { return grounded_; }
    /// The ground under the wheel as of the last step; false in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// Where the wheel is drawn: centre and rotation (steer and spin included).
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// Turns per minute.
    float rpm() const { return rpm_; }
    /// 0 fully extended .. 1 fully compressed.
    float compression() const;
    Rigidbody* attachedRigidbody() const { return body_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend struct detail::PhysicsImpl;
    friend class detail::WheelAction;
    void Detach();

    Ref<Rigidbody> body_;
    WheelHit hit_{};
    Ref<Collider> hitCollider_;
    Vec3 worldCenter_{0.f};
    Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    float travel_ = 0;       // suspension length below the top, metres
    float lastTravel_ = -1;  // for the damper
    float spin_ = 0;         // radians
    float rpm_ = 0;
    bool grounded_ = false;
};

}  // namespace engine
