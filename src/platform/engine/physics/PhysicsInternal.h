#pragma once
// Bullet side of the physics world. Only the physics .cpp files include this; game code sees the
// engine types alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/WheelCollider.h"

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(glm::normalize(q)), ToBt(p)); }

/// Notices when a transform or any of its ancestors (up to `stop`) changed, by comparing the local
/// values against a snapshot: no world matrices are built while nothing moves. Short chains (the
/// usual case) live inside the record, so the per-step check touches no extra memory.
struct PoseTrack {
    struct Entry {
        const Transform* t;
        Vec3 p;
        Quat r;
        Vec3 s;
    };
    static constexpr size_t kInline = 4;
    Entry near[kInline];
    std::vector<Entry> far;  // levels beyond kInline
    size_t count = 0;

    const Entry& At(size_t i) const { return i < kInline ? near[i] : far[i - kInline]; }

    bool Changed(const Transform& from, const Transform* stop) const {
        size_t i = 0;
        for (const Transform* t = &from; t && t != stop; t = t->parent(), ++i) {
            if (i >= count) return true;
            const Entry& e = At(i);
            if (e.t != t || e.p != t->localPosition || e.r != t->localRotation || e.s != t->localScale) return true;
        }
        return i != count;
    }
    void Capture(const Transform& from, const Transform* stop) {
        count = 0;
        far.clear();
        for (const Transform* t = &from; t && t != stop; t = t->parent()) {
            const Entry e{t, t->localPosition, t->localRotation, t->localScale};
            if (count < kInline)
                near[count] = e;
            else
                far.push_back(e);
            ++count;
        }
    }
};

struct BodyRec;
struct PhysicsImpl;

struct ObjRec {
    enum class Kind { Collider, Body };
    explicit ObjRec(Kind k) : kind(k) {}
    Kind kind;
};

struct ColliderRec : ObjRec {
    ColliderRec() : ObjRec(Kind::Collider) {}
    Collider* collider = nullptr;
    Transform* xf = nullptr;  // the collider's transform (stable for its life)
    Ref<Collider> ref;
    uint32_t id = 0;
    bool trigger = false;
    /// Needs placing (a body child, an attached trigger or static scenery) at the next flush.
    bool homeless = true;
    bool shapeDirty = true;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;  // for concave meshes
    std::vector<btScalar> meshVertices;                     // world-scaled copy the mesh shape reads
    std::vector<int> meshIndices;
    /// Shape frame relative to the object's unscaled world frame (scaled centre, terrain centring).
    btTransform shapeOffset = btTransform::getIdentity();
    Vec3 builtScale{1.f};

    /// Standalone world object: static scenery, or a trigger (also one that follows a body).
    std::unique_ptr<btCollisionObject> object;
    BodyRec* body = nullptr;  // the body this collider belongs to
    int childIndex = -1;      // in the body's compound
    btTransform local = btTransform::getIdentity();  // shape frame in the body's frame (attached)
    PoseTrack track;          // standalone: up to the root; attached: up to the body's object
    int contacts = 0;         // touching pairs
    size_t listIndex = 0;     // in PhysicsImpl::colliders
    size_t staticIndex = SIZE_MAX;  // in PhysicsImpl::statics
    ColliderRec* nextOnObject = nullptr;  // the next static collider of the same object

    GameObject& object_() const { return collider->gameObject(); }
    int layer() const { return collider->gameObject().layer; }
};

class WheelAction;

struct BodyRec : ObjRec {
    BodyRec() : ObjRec(Kind::Body) {}
    Rigidbody* rb = nullptr;
    Transform* xf = nullptr;  // the body object's transform
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderRec*> children;  // compound children, by child index
    std::vector<ColliderRec*> triggers;  // triggers that follow this body
    std::unique_ptr<WheelAction> wheels;
    Vec3 com{0.f};  // centre of mass in the object's unscaled frame
    PoseTrack track;
    Vec3 prevPos{0.f}, curPos{0.f};
    Quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
    Vec3 scale{1.f};
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};  // velocities before the last step (impact speeds)
    bool shapeDirty = true;
    bool kinematic = false;
    bool moveRequested = false;   // MovePosition: move (with velocity), not a teleport
    bool teleport = false;        // SetPosition: no velocity
    size_t listIndex = 0;

    /// Body frame (centre of mass) from the object's world pose.
    btTransform FrameFromObject(const Vec3& pos, const Quat& rot) const {
        return btTransform(ToBt(glm::normalize(rot)), ToBt(pos + rot * com));
    }
};

/// The ray-cast wheels of one body. They act at the start of each step, after gravity and the
/// step's forces are known and before the solver, so a car at rest reads zero velocity.
class WheelAction {
public:
    struct Wheel {
        WheelCollider* wheel;
        Vec3 top;  // wheel top in the body's object frame (unscaled)
        PoseTrack track;
    };
    std::vector<Wheel> list;
};

/// A contact point as collected after the step (normal from b towards a).
struct PointData {
    Vec3 point;
    Vec3 normal;
    float separation;
};

enum class ContactEvent : uint8_t { Enter, Stay, Exit };

struct Found {
    uint64_t key;
    ColliderRec* a;
    ColliderRec* b;
    bool trigger;
    int count;
    PointData points[Collision::kMaxContacts];
    Vec3 impulseOnA;
    Vec3 relVelAtoB;  // velocity of b relative to a
};

struct Pair {
    uint64_t key;
    Ref<Collider> a, b;
    uint32_t idA, idB;
    bool trigger;
    bool deliveredA, deliveredB;  // the enter reached that side (so its exit must too)
};

struct Event {
    ContactEvent type;
    bool trigger;
    bool toA, toB;  // exits: the sides that saw the enter
    uint64_t key;
    Ref<Collider> a, b;
    // A side destroyed earlier in this frame still has its memory until the frame ends, so an
    // exit made this frame can name it.
    Collider* rawA;
    Collider* rawB;
    int64_t frame;
    Ref<Rigidbody> bodyA, bodyB;
    int count;
    PointData points[Collision::kMaxContacts];
    Vec3 impulseOnA;
    Vec3 relVelAtoB;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsImpl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    PhysicsImpl& impl_;
};

/// The world's dispatcher, with a way back to the physics it serves (for the near callback).
struct Dispatcher : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* config, PhysicsImpl* owner) : btCollisionDispatcher(config), impl(owner) {}
    PhysicsImpl* impl;
};

/// A trigger pair found overlapping by the shape tests (no manifold), and where between them.
struct TriggerOverlap {
    ColliderRec* a;
    ColliderRec* b;
    btVector3 mid;
};

struct PhysicsImpl {
    PhysicsImpl(Physics& api, Engine& engine);
    ~PhysicsImpl();

    Physics& api;
    Engine& engine;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<ColliderRec*> statics;  // standalone colliders without a body
    /// The static colliders of each object that has any (first of a chain through nextOnObject).
    std::unordered_map<const Transform*, ColliderRec*> staticsOn;
    size_t staticSweep = 0;       // where the slow check of scenery poses goes on next step
    bool warnedUnseenMove = false;
    std::vector<ColliderRec*> homeless;
    std::vector<BodyRec*> dirtyBodies;
    std::vector<WheelCollider*> homelessWheels;
    uint32_t nextId = 1;
    uint32_t ignore[32] = {};

    std::vector<Pair> pairs, nextPairs;  // sorted by key
    std::vector<Found> found;
    std::vector<TriggerOverlap> triggerOverlaps;  // this step's, from the near callback
    std::vector<Event> events, pendingExits, exitBatch;
    std::vector<Ref<Component>> receivers;
    bool dispatching = false;
    bool unloading = false;
    uint64_t endings = 0;  // contacts ended outside the diff; while unchanged, pairs need no lookup
    uint64_t dispatchEndings = 0;

    // Placement.
    ColliderRec* Rec(const btCollisionObject* o) const;
    BodyRec* BodyOf(ObjRec* r) const;
    BodyRec* NearestBody(GameObject& from) const;
    void Flush();
    void Place(ColliderRec& c);
    void Unplace(ColliderRec& c);
    void BuildShape(ColliderRec& c, const Vec3& scale);
    void RebuildBody(BodyRec& b);
    void AddToWorld(BodyRec& b);
    void RemoveFromWorld(BodyRec& b);
    void ApplyBodySettings(BodyRec& b);
    void AddStandalone(ColliderRec& c);
    void UpdateStandalonePose(ColliderRec& c);
    void WatchStatic(ColliderRec& c);
    void ForgetStatic(ColliderRec& c);
    /// Brings the static colliders on and below a moved transform to where they are now.
    void SyncMovedScenery(const Transform& moved);
    void SyncStatic(ColliderRec& c);
    void PlaceAttachedTriggers(BodyRec& b);
    void AttachWheels(BodyRec& b);
    void MarkSubtreeHomeless(GameObject& root);
    void WakeTouching(uint32_t colliderId);
    void WakeAll();
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

    // Step.
    void SyncIn();
    void WriteBack();
    void CollectContacts();
    void Diff();
    void Dispatch(std::vector<Event>& list);
    void Deliver(const Event& e);
    void DeliverSide(Collider* self, Collider* other, Rigidbody* selfBody, Rigidbody* otherBody, const Event& e,
                     bool sideA);
    Collider* SideA(const Event& e) const;
    Collider* SideB(const Event& e) const;
    Pair* FindPair(uint64_t key);
    void DropContact(const Ref<Collider>& ref, uint32_t id);
    /// Ends every contact of `c`; exits go to the other sides, and to `c`'s side when `toSelf`.
    void EndContacts(ColliderRec& c, bool toSelf);
    void FlushPendingExits();

    // Wheels.
    void UpdateWheels(BodyRec& b, btScalar dt);
    void PoseWheels(BodyRec& b, btScalar dt);
    static void PreTick(btDynamicsWorld* world, btScalar dt);

    // Shape tests (ShapeTests.cpp).
    /// A ray through the world: exact slab tests against boxes, Bullet's precise test otherwise.
    void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);
    /// Tests a trigger pair by overlap and records it in `triggerOverlaps`; false when a shape
    /// has no overlap test here (Bullet then builds its manifold as for any pair).
    bool TriggerOverlaps(const btCollisionObject* o0, const btCollisionObject* o1);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    // Queries.
    Collider* HitCollider(const btCollisionObject* o, int childIndex) const;
};

// Layer, trigger and own-body filter shared by ray casts, wheels and overlap tests.
struct QueryFilter {
    const PhysicsImpl* impl;
    uint32_t mask;
    bool triggers;
    const BodyRec* exclude;

    bool Object(const btCollisionObject* o) const {
        auto* r = static_cast<ObjRec*>(o->getUserPointer());
        if (!r) return false;
        if (r->kind == ObjRec::Kind::Body) return r != exclude;
        auto* c = static_cast<ColliderRec*>(r);
        if (c->trigger && !triggers) return false;
        if (exclude && c->body == exclude) return false;
        return (mask & LayerBit(c->layer())) != 0;
    }
    /// The collider hit, or null when it is filtered out (compound parts carry their own layer).
    Collider* Part(const btCollisionObject* o, int child) const {
        Collider* c = impl->HitCollider(o, child);
        if (!c) return nullptr;
        if (static_cast<ObjRec*>(o->getUserPointer())->kind == ObjRec::Kind::Body &&
            !(mask & LayerBit(c->gameObject().layer)))
            return nullptr;
        return c;
    }
};

struct RayHitsCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    struct Hit {
        float fraction;
        btVector3 normal;
        Collider* collider;
        int triangle;
    };
    Hit best{};
    std::vector<Hit>* hits = nullptr;

    explicit RayHitsCallback(const QueryFilter& f) : filter(f) {
        // Bullet's default ray test against boxes and hulls is only good to about a centimetre;
        // a wheel's short ray onto a road slab then wobbles the suspension, and a parked car rocks.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        const bool compound = static_cast<ObjRec*>(o->getUserPointer())->kind == ObjRec::Kind::Body;
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = filter.Part(o, compound ? part : 0);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        n.safeNormalize();
        Hit h{r.m_hitFraction, n, c, compound ? -1 : part};
        if (all) {
            hits->push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        best = h;
        return r.m_hitFraction;
    }
};

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace engine::detail
