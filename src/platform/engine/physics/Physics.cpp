/*
 * Runs Bullet for the engine: places colliders and bodies in a Bullet world, steps it, and answers
 * ray and overlap queries. Added or changed colliders, bodies and wheels are only queued at first;
 * Flush places the colliders, then rebuilds each dirty body once, before a step or a query uses
 * the world. A fixed step goes in a set order: SyncIn carries transforms written by the game into
 * Bullet, the world steps, WriteBack copies the results to the transforms, and then contacts are
 * gathered, compared and dispatched. Solid colliders below a body become children of its compound
 * shape, while triggers and scenery get collision objects of their own. A captured track per
 * object tells a pose written by the game from one this code wrote itself.
 */
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/physics/PhysicsInternal.h"

namespace engine {

using namespace detail;

namespace detail {

namespace {
// Bodies below these speeds (m/s, rad/s) for two seconds go to sleep. Bullet's own defaults are
// high enough that a slowly rolling crate would freeze in mid-roll.
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

// A root object's local pose is its world pose, so it is stored directly. With a parent, the world
// setters must work out the local values.
void WriteObjectPose(Transform& t, const Vec3& pos, const Quat& rot) {
    if (!t.parent()) {
        t.localPosition = pos;
        t.localRotation = rot;
    } else {
        t.SetPosition(pos);
        t.SetRotation(rot);
    }
}

// Volume of the bounding box, not of the shape: a sphere of radius 0.5 counts as about 1, not
// 0.52. It serves as a weight for the centre of mass in RebuildBody; the floor of 1e-6 keeps flat
// shapes in the sum and the total above zero, so the division there is defined.
float Volume(const btCollisionShape& s) {
    btVector3 mn, mx;
    s.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = mx - mn;
    return std::max(1e-6f, e.x() * e.y() * e.z());
}
}  // namespace

PhysicsImpl::PhysicsImpl(Physics& a, Engine& e) : api(a), engine(e) {
    // Static scenery never moves by itself; its bounds are refreshed only when its transform does.
    world.setForceUpdateAllAabbs(false);
    // The filter replaces Bullet's group and mask test, which is why objects are added with group
    // 1 and mask -1 throughout: ShouldPair makes the decision.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Split impulse pushes overlapping objects apart without adding that push to their velocities,
    // so a deep overlap does not launch them.
    world.getSolverInfo().m_splitImpulse = 1;
    // The last argument asks for the call before the step, so wheel forces take part in the same
    // solve. The user pointer set here is what PreTick reads back.
    world.setInternalTickCallback(&PhysicsImpl::PreTick, this, true);
    dispatcher.setNearCallback(&PhysicsImpl::NearCallback);
    // Scratch lists reused every step; sized so the first contacts of a level allocate nothing.
    receivers.reserve(64);
    events.reserve(64);
    pairs.reserve(64);
    nextPairs.reserve(64);
    pendingExits.reserve(64);
    exitBatch.reserve(64);
    found.reserve(64);
    triggerOverlaps.reserve(64);
}

// A static function because Bullet takes a plain function pointer; the instance comes back through
// the world's user info.
void PhysicsImpl::PreTick(btDynamicsWorld* w, btScalar dt) {
    auto* self = static_cast<PhysicsImpl*>(w->getWorldUserInfo());
    for (auto& b : self->bodies)
        if (b->wheels && !b->wheels->list.empty()) self->UpdateWheels(*b, dt);
}

// Bodies and objects leave the world while their shapes still exist. Components may outlive this
// system, so their rec_ is cleared and they cannot reach a freed record.
PhysicsImpl::~PhysicsImpl() {
    for (auto& b : bodies) {
        RemoveFromWorld(*b);
        if (Rigidbody* rb = b->rb) rb->rec_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        c->collider->rec_ = nullptr;
    }
}

// User pointers are stored as ObjRec*, so they must be read back as ObjRec* before the downcast;
// the void* round trip keeps only that address. Returns null for a body or an object without a
// record.
ColliderRec* PhysicsImpl::Rec(const btCollisionObject* o) const {
    auto* r = static_cast<ObjRec*>(o->getUserPointer());
    return r && r->kind == ObjRec::Kind::Collider ? static_cast<ColliderRec*>(r) : nullptr;
}

// A body record is its own answer; a collider gives the body it is attached to, or null when it is
// scenery or not placed.
BodyRec* PhysicsImpl::BodyOf(ObjRec* r) const {
    if (!r) return nullptr;
    if (r->kind == ObjRec::Kind::Body) return static_cast<BodyRec*>(r);
    return static_cast<ColliderRec*>(r)->body;
}

// Walks from the object itself up to the root and stops at the first body with a record. A
// Rigidbody without one is passed over, so a collider below it belongs to the next body above, or
// to the scenery.
BodyRec* PhysicsImpl::NearestBody(GameObject& from) const {
    for (GameObject* o = &from; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return impl_.ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                            static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Decides whether the broadphase keeps a pair. At least one side must belong to a body and the two
// sides must not share one; then the layers must not ignore each other. A trigger pairs with
// whatever is left, even a kinematic body, while two solids need a dynamic body on at least one
// side.
bool PhysicsImpl::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    auto* ra = static_cast<ObjRec*>(a->getUserPointer());
    auto* rb = static_cast<ObjRec*>(b->getUserPointer());
    if (!ra || !rb) return false;
    BodyRec* ba = BodyOf(ra);
    BodyRec* bb = BodyOf(rb);
    if (!ba && !bb) return false;  // scenery against scenery
    if (ba == bb) return false;    // parts of one body
    const bool trigA = ra->kind == ObjRec::Kind::Collider && static_cast<ColliderRec*>(ra)->trigger;
    const bool trigB = rb->kind == ObjRec::Kind::Collider && static_cast<ColliderRec*>(rb)->trigger;
    // A body pairs by the layer of its own object, whatever layers its parts have. A collider with
    // its own object uses its own layer.
    const int la = ra->kind == ObjRec::Kind::Collider ? static_cast<ColliderRec*>(ra)->layer()
                                                     : static_cast<BodyRec*>(ra)->rb->gameObject().layer;
    const int lb = rb->kind == ObjRec::Kind::Collider ? static_cast<ColliderRec*>(rb)->layer()
                                                     : static_cast<BodyRec*>(rb)->rb->gameObject().layer;
    // Testing one direction is enough, since IgnoreLayerCollision writes both rows. The range test
    // keeps a bad layer from indexing outside the table.
    if (la >= 0 && la < 32 && (ignore[la] & LayerBit(lb))) return false;
    if (trigA || trigB) return true;
    // Solid contacts need something that moves by the simulation.
    return (ba && !ba->kinematic) || (bb && !bb->kinematic);
}

// ---------------------------------------------------------------- shapes and placement

void PhysicsImpl::BuildShape(ColliderRec& c, const Vec3& scale) {
    // The scale is baked into the shape, because Bullet poses carry only position and rotation.
    // That is why a changed lossyScale leads to a new shape everywhere, and why builtScale is
    // recorded.
    const ShapeDesc d = c.collider->Describe();
    const Vec3 s = glm::abs(scale);
    const float maxS = std::max(s.x, std::max(s.y, s.z));
    // The shape goes before the vertex array it points into. Whatever used the old shape in the
    // world must have let go of it by now.
    c.shape.reset();
    c.meshData.reset();
    // The centre uses the signed scale, so a mirrored object has its collider on the mirrored
    // side, while sizes use the absolute scale.
    c.shapeOffset = btTransform(btQuaternion::getIdentity(), ToBt(c.collider->center() * scale));
    c.builtScale = scale;
    // Bullet's triangle mesh with a BVH is meant for objects that do not move, so a mesh built
    // while it is under a body becomes a convex hull.
    const bool onBody = c.body != nullptr || NearestBody(c.collider->gameObject()) != nullptr;

    auto box = [&](Vec3 full) {
        // Bullet takes half sizes. The floor of 1 mm keeps a box with a zero side from becoming
        // degenerate.
        const Vec3 half = glm::max(glm::abs(full) * 0.5f, Vec3(0.001f));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        // The margin is a fifth of the smallest half size, at most 0.04. A plate 0.1 thick has a
        // half size of 0.05 and gets 0.01; the default 0.04 would take up most of its thickness.
        shape->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
        c.shape = std::move(shape);
    };

    switch (d.kind) {
        case ShapeDesc::Kind::Box: box(d.size * s); break;
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 3, 1)
        // gives 1.5.
        case ShapeDesc::Kind::Sphere: c.shape = std::make_unique<btSphereShape>(std::max(0.001f, d.radius * maxS)); break;
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.axis, 0, 2);
            const float along = s[axis];
            // The radius follows the larger of the two axes across the capsule, and the length
            // follows its own axis. With axis 1 these are axes 2 and 0.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(0.001f, d.radius * across);
            // Bullet's capsule height leaves out the two caps, while the described height includes
            // them: height 2 and radius 0.5 leave a cylinder of 1. A height below the diameter
            // gives 0, which is a sphere.
            const float cyl = std::max(0.f, d.height * along - 2 * r);
            if (axis == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2)
                c.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                c.shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case ShapeDesc::Kind::Mesh:
        case ShapeDesc::Kind::ConvexMesh: {
            const auto* verts = d.vertices;
            const auto* idx = d.indices;
            const bool convex = d.kind == ShapeDesc::Kind::ConvexMesh || onBody;
            // A hull needs only vertices; a triangle mesh also needs at least one full triangle.
            // The tiny box keeps the shape non-null, which the code that places it relies on.
            if (!verts || verts->empty() || (!convex && (!idx || idx->size() < 3))) {
                LogWarning("mesh collider on '" + c.collider->gameObject().name + "' has no triangles; using a small box");
                box(Vec3(0.01f));
                break;
            }
            if (convex) {
                if (d.kind == ShapeDesc::Kind::Mesh)
                    LogWarning("mesh collider on body '" + c.collider->gameObject().name +
                               "' is not convex; its convex hull is used");
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds update for each point; recalcLocalAabb then
                // does it once for the whole hull.
                for (const Vec3& v : *verts) hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                c.shape = std::move(hull);
                break;
            }
            // The scaled copies live in the record because btTriangleIndexVertexArray keeps
            // pointers to them and copies nothing. They must not be resized while the shape is in
            // use.
            c.meshVertices.resize(verts->size() * 3);
            for (size_t i = 0; i < verts->size(); ++i) {
                const Vec3 v = (*verts)[i] * scale;
                c.meshVertices[i * 3] = v.x;
                c.meshVertices[i * 3 + 1] = v.y;
                c.meshVertices[i * 3 + 2] = v.z;
            }
            // A trailing incomplete triangle is dropped: 8 indices make 2 triangles.
            const size_t tris = idx->size() / 3;
            c.meshIndices.resize(tris * 3);
            for (size_t i = 0; i < tris * 3; ++i) {
                const uint32_t k = (*idx)[i];
                // An index past the vertices becomes vertex 0, so Bullet does not read outside the
                // array; at worst the triangle is misshapen.
                c.meshIndices[i] = k < verts->size() ? static_cast<int>(k) : 0;
            }
            c.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(tris), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(verts->size()), c.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true);
            break;
        }
        case ShapeDesc::Kind::HeightField: {
            const auto* h = d.heights;
            if (!h || d.columns < 2 || d.rows < 2 || h->size() < size_t(d.columns) * size_t(d.rows)) {
                LogWarning("terrain collider on '" + c.collider->gameObject().name + "' has no height samples; using a small box");
                box(Vec3(0.01f));
                break;
            }
            // Only the samples of the grid count towards the range; the vector may hold more than
            // columns times rows.
            auto [mn, mx] = std::minmax_element(h->begin(), h->begin() + long(d.columns) * d.rows);
            float lo = *mn, hi = *mx;
            // Level ground still gets a range of 1 mm, so its bounds have some height: samples all
            // at 3 give 3 to 3.001.
            if (hi - lo < 1e-3f) hi = lo + 1e-3f;
            // Bullet reads the samples in place, so the height vector must stay alive and unmoved
            // for as long as this shape does.
            auto terrain = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, h->data(), lo, hi, 1, false);
            // The field has one unit between samples, so the local scaling holds the cell size.
            // There is one cell fewer than samples: 101 columns over 100 m give cells of 1 m.
            const float cellX = d.size.x / float(d.columns - 1), cellZ = d.size.z / float(d.rows - 1);
            terrain->setLocalScaling(btVector3(cellX * s.x, s.y, cellZ * s.z));
            terrain->buildAccelerator();
            // Bullet centres the field on its bounds; ours starts at the object's origin.
            c.shapeOffset.setOrigin(c.shapeOffset.getOrigin() +
                                    btVector3(d.size.x * s.x * 0.5f, (lo + hi) * 0.5f * s.y, d.size.z * s.z * 0.5f));
            c.shape = std::move(terrain);
            break;
        }
    }
    c.shapeDirty = false;
}

// Gives a collider its own collision object, for scenery and for triggers on a body. The shape
// must be built already, and c.body decides between the two cases.
void PhysicsImpl::AddStandalone(ColliderRec& c) {
    Transform& t = *c.xf;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape.get());
    obj->setUserPointer(static_cast<ObjRec*>(&c));
    int flags = obj->getCollisionFlags();
    // A trigger is still detected, but the solver makes no push from it.
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!c.body) flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    const PhysicMaterial& m = c.collider->material();
    obj->setFriction(m.friction);
    obj->setRestitution(m.bounciness);
    obj->setRollingFriction(m.rollingFriction);
    if (c.body) {
        // An attached trigger rides on a moving body, so it must not fall asleep and drop out of
        // the checks.
        obj->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Sleeping scenery is skipped by the per-step bounds refresh.
        obj->forceActivationState(ISLAND_SLEEPING);
    }
    c.object = std::move(obj);
    if (c.body) {
        // Captured with the body's transform as the reference, so that riding along with the body
        // does not count as a move of the trigger.
        c.track.Capture(t, &*c.body->xf);
    } else {
        c.track.Capture(t, nullptr);
        c.object->setWorldTransform(ToBt(t.position(), t.rotation()) * c.shapeOffset);
        // Moving a parent moves the collider too, so the whole chain up to the root is watched.
        for (Transform* p = &t; p; p = p->parent()) p->Watch();
    }
    world.addCollisionObject(c.object.get(), 1, -1);
}

// Lists a static collider twice: in statics for the slow sweep of SyncIn, and in a linked list per
// transform, so that a moved transform finds its colliders without a search.
void PhysicsImpl::WatchStatic(ColliderRec& c) {
    c.staticIndex = statics.size();
    statics.push_back(&c);
    ColliderRec*& first = staticsOn[c.xf];
    c.nextOnObject = first;
    first = &c;
}

// Removes in constant time from statics by moving the last entry into the gap: taking slot 1 of 5
// puts the entry of slot 4 there and corrects its index. The index of c is reset only afterwards,
// so the case where c is itself the last one also ends right.
void PhysicsImpl::ForgetStatic(ColliderRec& c) {
    const size_t i = c.staticIndex;
    statics[i] = statics.back();
    statics[i]->staticIndex = i;
    statics.pop_back();
    c.staticIndex = SIZE_MAX;
    auto it = staticsOn.find(c.xf);
    if (it == staticsOn.end()) return;
    for (ColliderRec** link = &it->second; *link; link = &(*link)->nextOnObject)
        if (*link == &c) {
            *link = c.nextOnObject;
            break;
        }
    c.nextOnObject = nullptr;
    // An empty list is erased, so that no key stays behind for a transform that may be gone.
    if (!it->second) staticsOn.erase(it);
}

void PhysicsImpl::UpdateStandalonePose(ColliderRec& c) {
    Transform& t = *c.xf;
    if (t.lossyScale() != c.builtScale) {
        // A new scale needs a new shape.
        world.removeCollisionObject(c.object.get());
        c.object.reset();
        BuildShape(c, t.lossyScale());
        AddStandalone(c);
        return;
    }
    c.object->setWorldTransform(ToBt(t.position(), t.rotation()) * c.shapeOffset);
    // Scenery is asleep and the world refreshes bounds only for active objects, so the new bounds
    // must be pushed by hand; otherwise the broadphase would still find it at the old place.
    world.updateSingleAabb(c.object.get());
    c.track.Capture(t, nullptr);
    for (Transform* p = &t; p; p = p->parent()) p->Watch();  // a new parent is watched from now on
}

// Gives a homeless collider its place. Without a body it becomes watched scenery, a trigger gets
// an object listed with the body, and a solid only joins the body's children and gets into the
// world when RebuildBody runs.
void PhysicsImpl::Place(ColliderRec& c) {
    BodyRec* b = NearestBody(c.collider->gameObject());
    // Set before BuildShape, which looks at the body to choose between a mesh and a hull.
    c.body = b;
    Transform& t = *c.xf;
    if (c.shapeDirty || !c.shape || t.lossyScale() != c.builtScale) BuildShape(c, t.lossyScale());
    if (!b) {
        AddStandalone(c);
        WatchStatic(c);
    } else if (c.trigger) {
        b->triggers.push_back(&c);
        AddStandalone(c);
        if (b->body) PlaceAttachedTriggers(*b);
    } else {
        b->children.push_back(&c);
        // The flag also means that the body is already in dirtyBodies, so ten colliders placed on
        // one body cause a single rebuild.
        if (!b->shapeDirty) {
            b->shapeDirty = true;
            dirtyBodies.push_back(b);
        }
    }
    c.homeless = false;
}

// Takes a collider out of the world and off its body but keeps its shape, so Place can use it
// again. A caller that keeps the collider must add it to the homeless list itself; the flag alone
// does not queue it.
void PhysicsImpl::Unplace(ColliderRec& c) {
    if (c.object) {
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (c.staticIndex != SIZE_MAX) ForgetStatic(c);
    if (BodyRec* b = c.body) {
        if (c.trigger) {
            b->triggers.erase(std::remove(b->triggers.begin(), b->triggers.end(), &c), b->triggers.end());
        } else {
            b->children.erase(std::remove(b->children.begin(), b->children.end(), &c), b->children.end());
            // The body must let go of the shape now: the shape may be deleted before the rebuild.
            if (b->compound && c.shape) b->compound->removeChildShape(c.shape.get());
            if (b->body && b->body->getCollisionShape() == c.shape.get()) {
                // A body must have some shape, so an empty one stands in until the rebuild.
                if (!b->empty) b->empty = std::make_unique<btEmptyShape>();
                b->body->setCollisionShape(b->empty.get());
            }
            if (!b->shapeDirty) {
                b->shapeDirty = true;
                dirtyBodies.push_back(b);
            }
        }
        c.body = nullptr;
        c.childIndex = -1;
    }
    c.homeless = true;
}

// Sends on the colliders and wheels whose nearest body has changed. Those under a deeper body of
// their own still find that body and keep their place; homeless ones are queued already.
void PhysicsImpl::MarkSubtreeHomeless(GameObject& root) {
    for (Collider* col : root.GetComponentsInChildren<Collider>()) {
        ColliderRec* r = col->rec_;
        if (!r || r->homeless) continue;
        if (NearestBody(col->gameObject()) == r->body) continue;
        Unplace(*r);
        homeless.push_back(r);
    }
    for (WheelCollider* w : root.GetComponentsInChildren<WheelCollider>()) {
        if (!w->isActiveAndEnabled()) continue;
        if (w->body_.Get() && w->body_->rec_ == NearestBody(w->gameObject())) continue;
        w->Detach();
        homelessWheels.push_back(w);
    }
}

void PhysicsImpl::RemoveFromWorld(BodyRec& b) {
    if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
}

void PhysicsImpl::AddToWorld(BodyRec& b) {
    // Adding a body makes Bullet refilter its pairs, and also gives it the world's gravity unless
    // its flags prevent that.
    world.addRigidBody(b.body.get(), 1, -1);
    if (!b.rb->useGravity()) b.body->setGravity(btVector3(0, 0, 0));
}

// Copies the component's settings to an existing Bullet body. Call it while the body is out of the
// world, as RebuildBody and BodyChanged do, because mass and kinematic state affect how the world
// files and pairs the body.
void PhysicsImpl::ApplyBodySettings(BodyRec& b) {
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    b.kinematic = rb.isKinematic();
    // Read before setMassProps, which itself turns on the static flag for mass 0, and written back
    // after it. A kinematic body therefore ends with the kinematic flag and without the static
    // one.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // Mass 0 means immovable to Bullet, so a dynamic body gets at least one gram.
        const float mass = std::max(0.001f, rb.mass());
        btCollisionShape* shape = body.getCollisionShape();
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE && !shape->isConcave() &&
            !(shape == b.compound.get() && b.compound->getNumChildShapes() == 0))
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        body.setMassProps(mass, inertia);
        body.forceActivationState(rb.neverSleeps() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
    }
    body.setCollisionFlags(flags);
    // setMassProps changes only the inertia in the body's own axes; this brings the world-space
    // tensor up to date with the current rotation.
    body.updateInertiaTensor();
    // Bullet multiplies the velocity by (1 - damping) to the power dt, so this form gives
    // exp(-drag * dt) whatever the step length. Drag 1 becomes a damping of about 0.632, and no
    // drag value reaches a full 1 on paper.
    body.setDamping(1.f - std::exp(-std::max(0.f, rb.drag())), 1.f - std::exp(-std::max(0.f, rb.angularDrag())));
    const uint32_t k = rb.constraints();
    // A factor of 0 on a frozen axis cancels the effect of forces and impulses along it.
    body.setLinearFactor(btVector3(k & FreezePositionX ? 0.f : 1.f, k & FreezePositionY ? 0.f : 1.f,
                                   k & FreezePositionZ ? 0.f : 1.f));
    body.setAngularFactor(btVector3(k & FreezeRotationX ? 0.f : 1.f, k & FreezeRotationY ? 0.f : 1.f,
                                    k & FreezeRotationZ ? 0.f : 1.f));
    int bodyFlags = body.getFlags();
    if (rb.useGravity()) {
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
        body.setFlags(bodyFlags);
        body.setGravity(world.getGravity());
    } else {
        // Without this flag, the world would give the body its own gravity again whenever it is
        // added or the world's gravity is set.
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
        body.setFlags(bodyFlags);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (rb.continuousCollision()) {
        btVector3 mn, mx;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = (mx - mn) * 0.5f;
        // Continuous collision sweeps a ball that must fit inside the shape, so it is sized by the
        // smallest half extent. A box of 0.2 by 1 by 1 gives 0.1: sweeping starts at 0.05 m of
        // motion per step, with a ball of radius 0.08.
        const float r = std::max(0.01f, std::min(e.x(), std::min(e.y(), e.z())));
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.8f);
    } else {
        // A threshold of 0 switches the sweep off.
        body.setCcdMotionThreshold(0);
    }
    PhysicMaterial m;
    // These values hold for the whole Bullet body and come from its first collider, or are the
    // defaults when it has none.
    if (!b.children.empty()) m = b.children.front()->collider->material();
    body.setFriction(m.friction);
    body.setRestitution(m.bounciness);
    body.setRollingFriction(m.rollingFriction);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// Makes the Bullet body anew from the current children, keeping velocities and recorded poses
// where there was one before. Bullet puts a body's origin at its centre of mass, so the centre is
// found first and the children are then shifted around it.
void PhysicsImpl::RebuildBody(BodyRec& b) {
    b.shapeDirty = false;
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    const Vec3 pos = t.position();
    const Quat rot = glm::normalize(t.rotation());
    const btTransform objectFrame = ToBt(pos, rot);
    const btTransform objectInv = objectFrame.inverse();

    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool hadBody = false;
    if (b.body) {
        hadBody = true;
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        RemoveFromWorld(b);
    } else {
        // On the first build the velocities are those kept on the component, which RemoveBody
        // saves there when a body is switched off.
        lin = ToBt(rb.pendingVelocity_);
        ang = ToBt(rb.pendingAngular_);
    }

    // Child frames in the object's frame; each child's scale is already in its shape.
    std::vector<btTransform> frames;
    frames.reserve(b.children.size());
    btVector3 weighted(0, 0, 0);
    float totalVolume = 0;
    for (ColliderRec* c : b.children) {
        Transform& ct = *c->xf;
        if (c->shapeDirty || !c->shape || ct.lossyScale() != c->builtScale) BuildShape(*c, ct.lossyScale());
        // The child's world pose is brought into the object's frame, and then the collider's own
        // centre offset is applied.
        const btTransform f = objectInv * ToBt(ct.position(), ct.rotation()) * c->shapeOffset;
        frames.push_back(f);
        const float v = Volume(*c->shape);
        weighted += f.getOrigin() * v;
        totalVolume += v;
        c->track.Capture(ct, &t);
    }
    // A custom centre wins; otherwise it is the volume-weighted mean. A child of volume 1 at x = 0
    // and one of volume 3 at x = 4 give x = 3. With no children it is the object's origin.
    b.com = rb.customCenter_ ? rb.centerOfMass_
                             : (totalVolume > 0 ? FromBt(weighted / totalVolume) : Vec3(0.f));

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    const btTransform toCom(btQuaternion::getIdentity(), ToBt(-b.com));
    for (size_t i = 0; i < b.children.size(); ++i) {
        // Children are added in list order, so the compound's child index equals the index in
        // b.children. HitCollider depends on that to turn a hit part into its collider.
        b.compound->addChildShape(toCom * frames[i], b.children[i]->shape.get());
        b.children[i]->childIndex = static_cast<int>(i);
    }
    btCollisionShape* shape = b.compound.get();
    if (b.children.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else if (b.children.size() == 1 && (toCom * frames[0]).getOrigin().length2() < 1e-10f &&
               (toCom * frames[0]).getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f) {
        // One shape centred on the body: Bullet collides it directly, without the compound's cost.
        shape = b.children[0]->shape.get();
    }

    // No motion state is given: WriteBack reads the body's world transform directly.
    btRigidBody::btRigidBodyConstructionInfo ci(std::max(0.001f, rb.mass()), nullptr, shape);
    auto body = std::make_unique<btRigidBody>(ci);
    body->setUserPointer(static_cast<ObjRec*>(&b));
    const btTransform frame = b.FrameFromObject(pos, rot);
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    b.body = std::move(body);
    // Must follow the assignment of b.body and its shape, since it takes inertia and sweep sizes
    // from them.
    ApplyBodySettings(b);
    if (!b.kinematic) {
        const btVector3 lf = b.body->getLinearFactor(), af = b.body->getAngularFactor();
        // Speed along a frozen axis is dropped here, because the factors act on later forces and
        // not on a velocity that is set.
        b.body->setLinearVelocity(lin * lf);
        b.body->setAngularVelocity(ang * af);
    }
    b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
    b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
    if (!hadBody) {
        // A new body has no earlier pose, so both recorded poses start at the current one.
        b.prevPos = b.curPos = pos;
        b.prevRot = b.curRot = rot;
    }
    b.scale = t.lossyScale();
    b.track.Capture(t, nullptr);
    AddToWorld(b);
    for (ColliderRec* c : b.triggers) c->track.Capture(*c->xf, &t);
    // Attached triggers: their frame in the body's frame.
    const btTransform frameInv = frame.inverse();
    for (ColliderRec* c : b.triggers) {
        Transform& ct = *c->xf;
        c->local = frameInv * ToBt(ct.position(), ct.rotation()) * c->shapeOffset;
    }
    PlaceAttachedTriggers(b);
    if (b.wheels)
        for (auto& w : b.wheels->list) {
            Transform& wt = w.wheel->transform();
            // The wheel's centre goes through its transform with scale, and is then kept in the
            // object's frame so it rides with the body.
            w.top = FromBt(objectInv * ToBt(wt.TransformPoint(w.wheel->center)));
            w.track.Capture(wt, &t);
        }
}

// Moves the triggers' objects to follow the body's current frame and refreshes their bounds, since
// they are not parts of its compound.
void PhysicsImpl::PlaceAttachedTriggers(BodyRec& b) {
    if (!b.body) return;
    const btTransform& frame = b.body->getWorldTransform();
    for (ColliderRec* c : b.triggers) {
        if (!c->object) continue;
        c->object->setWorldTransform(frame * c->local);
        world.updateSingleAabb(c->object.get());
    }
}

void PhysicsImpl::AttachWheels(BodyRec& b) {
    if (!b.wheels) b.wheels = std::make_unique<WheelAction>();
}

// Brings the world up to date with all queued changes. Queries call it too, so with nothing queued
// it must cost next to nothing.
void PhysicsImpl::Flush() {
    if (homeless.empty() && dirtyBodies.empty() && homelessWheels.empty()) return;
    // Placing a collider may dirty a body; bodies are rebuilt after every collider is placed.
    for (size_t i = 0; i < homeless.size(); ++i) {
        ColliderRec* c = homeless[i];
        // A collider can be listed more than once; after the first Place the flag is off and the
        // repeats do nothing.
        if (c->homeless) Place(*c);
    }
    homeless.clear();
    for (size_t i = 0; i < homelessWheels.size(); ++i) {
        WheelCollider* w = homelessWheels[i];
        if (!w || !w->isActiveAndEnabled() || w->body_) continue;
        BodyRec* b = NearestBody(w->gameObject());
        if (!b) {
            // It joins a body added above it later (AddBody looks for wheels below itself).
            LogWarning("wheel '" + w->gameObject().name + "' has no body above it; it does nothing until one is added");
            continue;
        }
        w->body_ = b->rb;
        b->rb->wheels_.push_back(w);
        AttachWheels(*b);
        b->wheels->list.push_back({w, Vec3(0.f), {}});
        // The wheel's position in the body's frame is still a placeholder here, and RebuildBody
        // fills it in.
        if (!b->shapeDirty) {
            b->shapeDirty = true;
            dirtyBodies.push_back(b);
        }
    }
    homelessWheels.clear();
    for (size_t i = 0; i < dirtyBodies.size(); ++i)
        if (dirtyBodies[i]->shapeDirty) RebuildBody(*dirtyBodies[i]);
    dirtyBodies.clear();
}

void PhysicsImpl::WakeAll() {
    for (auto& b : bodies)
        if (b->body && !b->kinematic) b->body->activate(true);
}

// Wakes the bodies in contact with this collider, going by the pairs list. Sleeping bodies do not
// notice that their support has gone or moved, and would otherwise hang in the air.
void PhysicsImpl::WakeTouching(uint32_t id) {
    for (const Pair& p : pairs) {
        if (p.idA != id && p.idB != id) continue;
        Collider* other = (p.idA == id ? p.b : p.a).Get();
        if (other && other->rec_ && other->rec_->body && other->rec_->body->body)
            other->rec_->body->body->activate(true);
    }
}

// ---------------------------------------------------------------- step

void PhysicsImpl::SyncStatic(ColliderRec& c) {
    if (!c.track.Changed(*c.xf, nullptr)) return;
    UpdateStandalonePose(c);
    if (c.contacts) WakeTouching(c.id);
}

// Children are visited too, since a moved parent carries their colliders along without any write
// to their own transforms.
void PhysicsImpl::SyncMovedScenery(const Transform& moved) {
    if (auto it = staticsOn.find(&moved); it != staticsOn.end())
        for (ColliderRec* c = it->second; c; c = c->nextOnObject) SyncStatic(*c);
    for (const GameObject* child : moved.children()) SyncMovedScenery(child->transform());
}

// Must run before the step. It handles moved scenery, then each built body with its parts,
// triggers and wheels, and ends with Flush, so that whatever it marked dirty is rebuilt in time.
void PhysicsImpl::SyncIn() {
    // Scenery: only what moved since the last step. The transforms of static colliders and of
    // their parents are watched, so each write to one lists it with the engine.
    const std::vector<Transform*>& moved = engine.MovedTransforms();
    if (!moved.empty()) {
        for (size_t i = 0; i < moved.size(); ++i) SyncMovedScenery(*moved[i]);
        engine.ClearMovedTransforms();
    }
    // A write the transform cannot see (through a plain reference to its value) is still found by
    // comparing a few scenery poses each step, all of them within about half a second.
    if (!statics.empty()) {
        // A twenty-fifth of the list plus one each step: 1000 colliders give 41 a step and a full
        // round in 25 steps, while 10 give 1 a step and a round in 10.
        const size_t n = std::min(statics.size(), statics.size() / 25 + 1);
        for (size_t k = 0; k < n; ++k) {
            // Checked before each use, because the list may have shrunk since the last step.
            if (staticSweep >= statics.size()) staticSweep = 0;
            ColliderRec& c = *statics[staticSweep++];
            if (!c.track.Changed(*c.xf, nullptr)) continue;
            if (!warnedUnseenMove) {
                warnedUnseenMove = true;
                LogWarning("physics: '" + c.object_().name +
                           "' was moved past its transform (through a reference to its value); its collider followed late");
            }
            SyncStatic(c);
        }
    }
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        // A body about to be rebuilt reads the transforms itself, so syncing it here would be
        // wasted.
        if (!b.body || b.shapeDirty) continue;
        // Kept from before the step, since the solver is about to change them.
        b.preLinear = b.body->getLinearVelocity();
        b.preAngular = b.body->getAngularVelocity();
        Transform& t = *b.xf;
        // WriteBack captures the pose it writes, so a difference here means that something else
        // moved the object.
        if (b.track.Changed(t, nullptr)) {
            const Vec3 pos = t.position();
            const Quat rot = glm::normalize(t.rotation());
            if (t.lossyScale() != b.scale) {
                b.shapeDirty = true;
                dirtyBodies.push_back(&b);
                continue;
            }
            const btTransform target = b.FrameFromObject(pos, rot);
            bool teleport = b.teleport || !b.kinematic;
            if (b.kinematic && !b.teleport && !b.moveRequested) {
                // An animated kinematic body pushes what it meets; a jump across the level does not.
                const btTransform& cur = b.body->getWorldTransform();
                const float dist = (target.getOrigin() - cur.getOrigin()).length();
                const float angle = target.getRotation().angleShortestPath(cur.getRotation());
                // Up to 1 m and 0.5 rad in one step counts as motion and more counts as a jump. A
                // platform that moves 0.3 m pushes what stands on it; one set 5 m away does not
                // fling it.
                teleport = dist > 1.0f || angle > 0.5f;
            }
            b.body->setWorldTransform(target);
            if (teleport) {
                // Bullet takes a kinematic body's velocity from the difference between this
                // transform and the world transform. Setting both alike gives no velocity; leaving
                // this one behind gives the speed of the move.
                b.body->setInterpolationWorldTransform(target);
                b.prevPos = pos;
                b.prevRot = rot;
            } else {
                b.prevPos = b.curPos;
                b.prevRot = b.curRot;
            }
            b.curPos = pos;
            b.curRot = rot;
            b.body->activate(true);
            b.track.Capture(t, nullptr);
            PlaceAttachedTriggers(b);
        }
        // Both requests hold for one step only.
        b.teleport = b.moveRequested = false;
        for (ColliderRec* c : b.children) {
            if (!c->track.Changed(*c->xf, &t)) continue;
            // A part moved on its body (a fork, a door): it moves within the compound, so the body
            // keeps its contacts and solver state. A new scale, or a body that collides with its one
            // shape directly, needs a rebuild.
            Transform& ct = *c->xf;
            if (ct.lossyScale() != c->builtScale || b.body->getCollisionShape() != b.compound.get() ||
                c->childIndex < 0 || c->childIndex >= b.compound->getNumChildShapes()) {
                if (!b.shapeDirty) {
                    b.shapeDirty = true;
                    dirtyBodies.push_back(&b);
                }
                // The rebuild captures every child again, so the others need no look now.
                break;
            }
            const btTransform objectInv = ToBt(t.position(), t.rotation()).inverse();
            const btTransform toCom(btQuaternion::getIdentity(), ToBt(-b.com));
            b.compound->updateChildTransform(c->childIndex,
                                             toCom * objectInv * ToBt(ct.position(), ct.rotation()) * c->shapeOffset);
            c->track.Capture(ct, &t);
            b.body->activate(true);
        }
        for (ColliderRec* c : b.triggers) {
            Transform& ct = *c->xf;
            if (!c->track.Changed(ct, &t)) continue;
            if (ct.lossyScale() != c->builtScale) {
                Unplace(*c);
                c->shapeDirty = true;
                homeless.push_back(c);
                // Unplace has just erased from the list this loop walks, so the loop must end.
                // Other moved triggers have not been captured, and are found in the next step.
                break;
            }
            c->local = b.body->getWorldTransform().inverse() * ToBt(ct.position(), ct.rotation()) * c->shapeOffset;
            c->track.Capture(ct, &t);
            PlaceAttachedTriggers(b);
        }
        if (b.wheels)
            for (auto& w : b.wheels->list) {
                Transform& wt = w.wheel->transform();
                if (!w.track.Changed(wt, &t)) continue;
                const btTransform objectInv = ToBt(t.position(), t.rotation()).inverse();
                w.top = FromBt(objectInv * ToBt(wt.TransformPoint(w.wheel->center)));
                w.track.Capture(wt, &t);
            }
    }
    Flush();
}

void PhysicsImpl::WriteBack() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.body || b.kinematic) {
            b.prevPos = b.curPos;
            b.prevRot = b.curRot;
            continue;
        }
        btRigidBody& body = *b.body;
        // A sleeping body has not moved, so its transform is left alone.
        if (!body.isActive()) {
            b.prevPos = b.curPos;
            b.prevRot = b.curRot;
            continue;
        }
        btTransform frame = body.getWorldTransform();
        const uint32_t k = b.rb->constraints();
        if (k != ConstraintsNone) {
            // Frozen axes stay exactly where they were (the solver's position correction can drift).
            const btTransform& before = body.getInterpolationWorldTransform();
            btVector3 o = frame.getOrigin();
            const btVector3 p = before.getOrigin();
            if (k & FreezePositionX) o.setX(p.x());
            if (k & FreezePositionY) o.setY(p.y());
            if (k & FreezePositionZ) o.setZ(p.z());
            frame.setOrigin(o);
            if ((k & FreezeRotation) == FreezeRotation) frame.setBasis(before.getBasis());
            body.setWorldTransform(frame);
        }
        const Quat rot = glm::normalize(FromBt(frame.getRotation()));
        // Bullet's frame sits at the centre of mass, so the turned offset is taken off again to
        // get the object's origin. With the centre at (0, 1, 0), no rotation and the frame at y =
        // 3, the object is at y = 2.
        const Vec3 pos = FromBt(frame.getOrigin()) - rot * b.com;
        Transform& t = *b.xf;
        WriteObjectPose(t, pos, rot);
        // Captured right after writing, or the next SyncIn would take this pose for a move by the
        // game and teleport the body to it.
        b.track.Capture(t, nullptr);
        b.prevPos = b.curPos;
        b.prevRot = b.curRot;
        b.curPos = pos;
        b.curRot = rot;
        PlaceAttachedTriggers(b);
    }
    const btScalar dt = engine.time().fixedDeltaTime();
    // A second pass, so that wheels are posed once all bodies have their final poses.
    for (auto& bp : bodies)
        if (bp->wheels && !bp->wheels->list.empty() && bp->body) PoseWheels(*bp, dt);
}

// ---------------------------------------------------------------- queries

Collider* PhysicsImpl::HitCollider(const btCollisionObject* o, int childIndex) const {
    auto* r = static_cast<ObjRec*>(o->getUserPointer());
    if (!r) return nullptr;
    if (r->kind == ObjRec::Kind::Collider) return static_cast<ColliderRec*>(r)->collider;
    auto* b = static_cast<BodyRec*>(r);
    if (b->children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
    return b->children[static_cast<size_t>(childIndex)]->collider;
}

namespace {

bool TriggersFor(const Physics& p, QueryTriggers q) {
    return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && p.queriesHitTriggers);
}

// Bullet reports how far along the ray the hit lies, as a fraction: 0.25 of a 20 m ray is 5 m. dir
// must be a unit vector for the point to agree with the distance.
void FillHit(RaycastHit& out, const RayHitsCallback::Hit& h, const Vec3& origin, const Vec3& dir, float length) {
    out.distance = h.fraction * length;
    out.point = origin + dir * out.distance;
    out.normal = FromBt(h.normal);
    out.collider = h.collider;
    out.rigidbody = h.collider ? h.collider->attachedRigidbody() : nullptr;
    out.triangleIndex = h.triangle;
}

}  // namespace

}  // namespace detail

// ---------------------------------------------------------------- the system

namespace detail {
void InstallWorldPointer(Engine& engine);
}

Physics::Physics(Engine& e) : System(e), impl_(std::make_unique<PhysicsImpl>(*this, e)) {
    impl_->world.setGravity(ToBt(gravity_));
    detail::InstallWorldPointer(e);
    // The simulated time starts at the engine's clock, so the first OnInput sees no old lag.
    simTime_ = e.time().timeAsDouble();
}

Physics::~Physics() = default;

Physics& Physics::Get() { return Engine::Current().GetSystem<Physics>(); }

// Existing bodies get the new value one by one, with zero for those that have gravity switched
// off. Bodies built later take it from the world.
void Physics::SetGravity(const Vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones must fall the new way when they wake.
    for (auto& b : impl_->bodies)
        if (b->body && !b->kinematic) b->body->setGravity(b->rb->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    impl_->WakeAll();
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused as well as zero and negative values.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
    const Vec3 dir = direction / len;
    // An infinite end point would give Bullet NaN or infinite coordinates, so an endless ray is
    // cut at 1000 km.
    const float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    // Colliders added or changed since the last step are found, because they are placed now. Plain
    // moves of a transform wait for SyncIn, so those objects are still met at their old pose.
    impl_->Flush();
    RayHitsCallback cb(QueryFilter{impl_.get(), layerMask, TriggersFor(*this, triggers), nullptr});
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    impl_->RayTest(from, to, cb);
    // On a miss the caller's hit is left as it was.
    if (!cb.hasHit()) return false;
    FillHit(hit, cb.best, origin, dir, dist);
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// Gathers every hit the filter lets through and returns them nearest first. The output vector is
// cleared even when the arguments are refused.
int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    hits.clear();
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0)) return 0;
    const Vec3 dir = direction / len;
    const float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    impl_->Flush();
    // The raw hits go in a list kept for the run (a query does not start another), so frames that
    // cast rays allocate nothing once it has grown.
    static std::vector<RayHitsCallback::Hit> raw;
    raw.clear();
    if (raw.capacity() < 64) raw.reserve(64);
    RayHitsCallback cb(QueryFilter{impl_.get(), layerMask, TriggersFor(*this, triggers), nullptr});
    cb.all = true;
    cb.hits = &raw;
    impl_->RayTest(ToBt(origin), ToBt(origin + dir * dist), cb);
    // The hits are not assumed to arrive in order along the ray. Sorting by fraction is sorting by
    // distance, since all share one length.
    std::sort(raw.begin(), raw.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    hits.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) FillHit(hits[i], raw[i], origin, dir, dist);
    return static_cast<int>(hits.size());
}

// Tests a temporary sphere that is not added to the world against its objects, and lists each
// touching collider once, in no set order.
int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                           QueryTriggers triggers) {
    out.clear();
    if (!(radius > 0)) return 0;
    impl_->Flush();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* probe;
        std::vector<Collider*>* out;
        // Takes the place of Bullet's group and mask test, so layers and trigger rules are applied
        // before the costly shape test.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet also reports points that are close but still apart; only touching or
            // overlapping ones count.
            if (cp.getDistance() > 0) return 0;
            // Bullet may pass the pair in either order, so the side that is not the probe is
            // looked up for each point.
            const bool first = w0->getCollisionObject() != probe;
            const btCollisionObject* o = first ? w0->getCollisionObject() : w1->getCollisionObject();
            Collider* c = filter.Part(o, first ? i0 : i1);
            // One collider can give several points, for instance one per triangle of a mesh, so
            // repeats are skipped.
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.filter = QueryFilter{impl_.get(), layerMask, TriggersFor(*this, triggers), nullptr};
    cb.probe = &probe;
    cb.out = &out;
    impl_->world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

// Keeps the table symmetric, as ShouldPair reads only one of the two rows. Ignoring layers 3 and 9
// sets bit 512 in row 3 and bit 8 in row 9.
void Physics::IgnoreLayerCollision(int a, int b, bool ignoreIt) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LogWarning("IgnoreLayerCollision: layers must be 0 to 31");
        return;
    }
    if (ignoreIt) {
        impl_->ignore[a] |= LayerBit(b);
        impl_->ignore[b] |= LayerBit(a);
    } else {
        impl_->ignore[a] &= ~LayerBit(b);
        impl_->ignore[b] &= ~LayerBit(a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->ignore[a] & LayerBit(b)) != 0;
}

int Physics::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int Physics::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int Physics::contactPairCount() const { return static_cast<int>(impl_->pairs.size()); }

// The order matters: poses go in before the step and come out before the callbacks, so game code
// called from Dispatch sees the objects where this step left them. Exits put off during dispatch
// are sent at the end.
void Physics::OnFixedStep(float dt) {
    PhysicsImpl& w = *impl_;
    w.SyncIn();
    w.triggerOverlaps.clear();
    // One Bullet step per engine fixed step: the engine's accumulator already caps the steps.
    w.world.stepSimulation(dt, 0, dt);
    ++steps_;
    simTime_ += dt;
    w.WriteBack();
    w.CollectContacts();
    w.Diff();
    w.Dispatch(w.events);
    w.FlushPendingExits();
}

void Physics::OnInput() {
    impl_->FlushPendingExits();
    const double now = engine_.time().timeAsDouble();
    const double fdt = engine_.time().fixedDeltaTime();
    double lag = now - simTime_;
    if (lag > fdt) {
        simTime_ = now - fdt;  // the engine dropped time after a very long frame
        lag = fdt;
    }
    if (lag < 0) lag = 0;
    alpha_ = static_cast<float>(lag / fdt);
}

void Physics::OnSceneUnloading() { impl_->unloading = true; }

void Physics::OnSceneLoaded() {
    impl_->unloading = false;
    // Exits still waiting belong to the scene that has gone, so they are dropped, not delivered to
    // the new one.
    impl_->pendingExits.clear();
}

// ---------------------------------------------------------------- registration

void Physics::AddCollider(Collider& c) {
    if (c.rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->xf = &c.transform();
    rec->ref = &c;
    rec->id = impl_->nextId++;
    rec->trigger = c.isTrigger();
    rec->listIndex = impl_->colliders.size();
    c.rec_ = rec.get();
    impl_->homeless.push_back(rec.get());
    // The vector owns the record on the heap, so raw pointers to it stay valid when the vector
    // grows or its entries are swapped.
    impl_->colliders.push_back(std::move(rec));
}

void Physics::RemoveCollider(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    PhysicsImpl& w = *impl_;
    // Contacts are looked up through the record's id and the pairs list, so waking and ending them
    // comes before the collider is taken apart.
    w.WakeTouching(rec->id);
    // Only a collider switched off by itself, on an object that stays, hears its own exits.
    w.EndContacts(*rec, !c.enabled() && c.gameObject().activeInHierarchy());
    w.Unplace(*rec);
    // The record is about to be freed, so it must not stay in the queue that Flush reads.
    w.homeless.erase(std::remove(w.homeless.begin(), w.homeless.end(), rec), w.homeless.end());
    c.rec_ = nullptr;
    const size_t i = rec->listIndex;
    // The last record takes the freed slot and learns its new index, and pop_back then frees the
    // removed one. This also works when it is the last one itself.
    w.colliders[i].swap(w.colliders.back());
    w.colliders[i]->listIndex = i;
    w.colliders.pop_back();
    // During dispatch the exits wait, and OnFixedStep sends them once the running callbacks are
    // done.
    if (!w.dispatching) w.FlushPendingExits();
}

void Physics::ColliderChanged(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    PhysicsImpl& w = *impl_;
    if (rec->trigger != c.isTrigger()) {
        // A trigger and a solid are different contacts: end the old ones.
        w.EndContacts(*rec, true);
        rec->trigger = c.isTrigger();
    }
    if (!rec->homeless) {
        w.Unplace(*rec);
        w.homeless.push_back(rec);
    }
    // Makes the next Place build a new shape even if the scale is the same. A collider that was
    // already homeless is queued and needs no more than this flag.
    rec->shapeDirty = true;
    if (!w.dispatching) w.FlushPendingExits();
}

void Physics::AddBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->xf = &rb.transform();
    rec->id = impl_->nextId++;
    rec->kinematic = rb.isKinematic();
    rec->listIndex = impl_->bodies.size();
    rb.rec_ = rec.get();
    impl_->dirtyBodies.push_back(rec.get());
    impl_->bodies.push_back(std::move(rec));
    // Comes after rec_ is set, since NearestBody passes over bodies without a record and would not
    // find this one.
    impl_->MarkSubtreeHomeless(rb.gameObject());
}

void Physics::RemoveBody(Rigidbody& rb) {
    BodyRec* rec = rb.rec_;
    if (!rec) return;
    PhysicsImpl& w = *impl_;
    if (rec->body) {
        // Saved so that the body goes on at the same speed if it is added again: RebuildBody
        // starts from these values when there is no Bullet body yet.
        rb.pendingVelocity_ = FromBt(rec->body->getLinearVelocity());
        rb.pendingAngular_ = FromBt(rec->body->getAngularVelocity());
    }
    // Its colliders find a new home (a parent body or the scenery) at the next flush, unless they
    // are switched off too by then.
    std::vector<ColliderRec*> parts = rec->children;
    parts.insert(parts.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRec* c : parts) {
        w.Unplace(*c);
        w.homeless.push_back(c);
    }
    for (WheelCollider* wheel : std::vector<WheelCollider*>(rb.wheels_)) {
        wheel->Detach();
        if (wheel->isActiveAndEnabled()) w.homelessWheels.push_back(wheel);
    }
    w.RemoveFromWorld(*rec);
    // Must come after the Unplace calls, which may have queued this very body for a rebuild; the
    // record is freed below.
    w.dirtyBodies.erase(std::remove(w.dirtyBodies.begin(), w.dirtyBodies.end(), rec), w.dirtyBodies.end());
    rb.rec_ = nullptr;
    const size_t i = rec->listIndex;
    w.bodies[i].swap(w.bodies.back());
    w.bodies[i]->listIndex = i;
    w.bodies.pop_back();
}

void Physics::BodyChanged(Rigidbody& rb) {
    BodyRec* rec = rb.rec_;
    // A body not built yet or waiting for a rebuild needs nothing here, since RebuildBody applies
    // the settings itself.
    if (!rec || !rec->body || rec->shapeDirty) return;
    PhysicsImpl& w = *impl_;
    const bool wasKinematic = rec->kinematic;
    // Flags that change how the broadphase pairs this body need a fresh entry in the world.
    w.RemoveFromWorld(*rec);
    w.ApplyBodySettings(*rec);
    // While kinematic, its velocity came from how it was moved. Clearing it lets the body start
    // its simulated life at rest.
    if (wasKinematic && !rec->kinematic) {
        rec->body->setLinearVelocity(btVector3(0, 0, 0));
        rec->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Both transforms are made equal, so no difference is left that could be read as motion.
    rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
    w.AddToWorld(*rec);
}

void Physics::WheelsChanged(Rigidbody&) {}

}  // namespace engine
