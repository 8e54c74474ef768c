#pragma once
// The physics world of the engine (Bullet underneath). Each fixed step it takes moved transforms
// into the world, steps once by the fixed step, writes the bodies back to their objects and then
// reports trigger and collision contacts: enter once when a collider pair starts touching, stay each
// step while it touches, exit once when it stops, also when either side is disabled, deactivated or
// destroyed. Contacts go to every component of both objects (and of a collider's body object) while
// the object is active, even to disabled components.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/physics/Collision.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;
namespace detail {
struct PhysicsImpl;
}

class Physics : public System {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;

    /// The physics world of the running engine.
    static Physics& Get();

    /// Metres per second²; changing it wakes every body.
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    /// Whether queries with QueryTriggers::UseGlobal report triggers.
    bool queriesHitTriggers = true;

    /// Closest hit along the ray within maxDistance, on the layers of layerMask. A ray that starts
    /// inside a collider does not hit that collider.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                 uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every hit along the ray, nearest first. Returns the count.
    int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders whose bounds meet a sphere (bounds test, then the exact shape).
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

    /// Layers that never touch each other (queries are not affected).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    /// How far this frame's time is between the last two steps, 0..1, for interpolated poses.
    float InterpolationAlpha() const { return alpha_; }

    // Statistics for tests and benchmarks.
    int bodyCount() const;
    int colliderCount() const;
    /// Collider pairs touching as of the last step.
    int contactPairCount() const;
    int64_t stepCount() const { return steps_; }

    void OnFixedStep(float dt) override;
    void OnInput() override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;
    friend struct detail::PhysicsImpl;

    // Called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyChanged(Rigidbody& b);
    void WheelsChanged(Rigidbody& b);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);

    std::unique_ptr<detail::PhysicsImpl> impl_;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    double simTime_ = 0;  // game time at the end of the last step
    float alpha_ = 1.f;
    int64_t steps_ = 0;
};

}  // namespace engine
