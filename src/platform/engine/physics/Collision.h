#pragma once
// What contact callbacks and ray casts hand to game code. Every pointer here is valid during the
// callback (or until the end of the frame for a ray hit); keep Ref<> handles to hold on longer.
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// Layer masks are bit sets over the 32 object layers: layer 9 is mask 512.
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

/// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
    /// World position of the point (midway between the two surfaces).
    Vec3 point{0.f};
    /// Unit normal pointing from the other collider towards this one.
    Vec3 normal{0.f, 1.f, 0.f};
    /// Distance between the surfaces in metres; negative while they overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// The record passed to OnCollisionEnter/Stay/Exit: the other side of the contact and its points.
struct Collision {
    static constexpr int kMaxContacts = 4;

    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The other side's object: its body's object when it has a body, else the collider's object.
    GameObject* gameObject = nullptr;
    /// This side's collider (the one that touched).
    Collider* thisCollider = nullptr;
    /// Velocity of the other side relative to this side at the contact, metres per second.
    Vec3 relativeVelocity{0.f};
    /// Total impulse the solver applied on this side in the last step, newton seconds.
    Vec3 impulse{0.f};
    /// Points of this step (none in an exit).
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
    Transform* transform() const;
    /// Tag of the other side's object.
    bool CompareTag(std::string_view tag) const;
};

/// Result of a ray cast.
struct RaycastHit {
    Vec3 point{0.f};
    /// Unit surface normal at the hit, facing the ray.
    Vec3 normal{0.f, 1.f, 0.f};
    /// Metres from the ray's origin.
    float distance = 0;
    Collider* collider = nullptr;
    /// The hit collider's body, or null.
    Rigidbody* rigidbody = nullptr;
    /// Triangle of a mesh or terrain collider, else -1.
    int triangleIndex = -1;

    /// The object of the hit collider.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
