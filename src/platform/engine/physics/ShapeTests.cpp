// Exact, cheap tests for the shapes the levels are made of. A ray against a box is a slab test (the
// same surface Bullet's precise GJK cast converges on, at a fraction of its cost), and a trigger
// against a box or sphere is an overlap test that builds no contact manifold. Shapes without a
// closed form here go through Bullet as before.
#include <algorithm>
#include <cmath>

#include "platform/engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {

const btBoxShape* AsBox(const btCollisionShape* s) {
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(s) : nullptr;
}

enum class RayBox { Miss, Hit, Inside };

/// Ray from..to against a box placed at `xf`. On a hit, `fraction` is along the segment and
/// `normal` the world normal of the face entered. A ray that starts inside is left to Bullet.
RayBox RayAgainstBox(const btVector3& from, const btVector3& to, const btTransform& xf, const btBoxShape& box,
                     btScalar& fraction, btVector3& normal) {
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = xf.getBasis();
    // Into the box's frame: transpose of an orthonormal basis.
    const btVector3 o = (from - xf.getOrigin()) * basis;
    const btVector3 d = (to - from) * basis;
    if (std::abs(o.x()) <= h.x() && std::abs(o.y()) <= h.y() && std::abs(o.z()) <= h.z()) return RayBox::Inside;
    btScalar enter = 0, exit = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (std::abs(o[i]) > h[i]) return RayBox::Miss;
            continue;
        }
        const btScalar inv = 1 / d[i];
        btScalar t0 = (-h[i] - o[i]) * inv;
        btScalar t1 = (h[i] - o[i]) * inv;
        btScalar s = -1;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return RayBox::Miss;
    }
    if (axis < 0) return RayBox::Miss;  // only possible when starting inside, handled above
    fraction = enter;
    normal = basis.getColumn(axis) * sign;
    return RayBox::Hit;
}

struct ExactRay : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromXf, toXf;
    btCollisionWorld::RayResultCallback& result;

    ExactRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r) : from(f), to(t), result(r) {
        fromXf.setIdentity();
        fromXf.setOrigin(f);
        toXf.setIdentity();
        toXf.setOrigin(t);
        btVector3 dir = t - f;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(t - f);
    }

    /// Reports a box hit; false when the box needs Bullet's own test.
    bool Box(const btCollisionObject* o, const btTransform& xf, const btBoxShape& box, btCollisionWorld::LocalShapeInfo* info) {
        btScalar fraction;
        btVector3 normal;
        switch (RayAgainstBox(from, to, xf, box, fraction, normal)) {
            case RayBox::Inside: return false;
            case RayBox::Miss: return true;
            case RayBox::Hit: break;
        }
        if (fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult r(o, info, normal, fraction);
            result.addSingleResult(r, true);
        }
        return true;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& xf = o->getWorldTransform();
        if (const btBoxShape* box = AsBox(shape)) {
            if (Box(o, xf, *box, nullptr)) return true;
        } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
                   BoxesOutside(*static_cast<const btCompoundShape*>(shape), xf)) {
            // A body of boxes the ray starts outside of (else the whole body goes to Bullet).
            const auto& compound = *static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                btCollisionWorld::LocalShapeInfo info;
                info.m_shapePart = -1;
                info.m_triangleIndex = i;
                Box(o, xf * compound.getChildTransform(i), *AsBox(compound.getChildShape(i)), &info);
            }
            return true;
        }
        btCollisionWorld::rayTestSingle(fromXf, toXf, o, shape, xf, result);
        return true;
    }

    /// Every part is a box and none holds the ray's start.
    bool BoxesOutside(const btCompoundShape& c, const btTransform& xf) const {
        for (int i = 0; i < c.getNumChildShapes(); ++i) {
            const btBoxShape* box = AsBox(c.getChildShape(i));
            if (!box) return false;
            const btVector3 o = (xf * c.getChildTransform(i)).invXform(from);
            const btVector3 h = box->getHalfExtentsWithMargin();
            if (std::abs(o.x()) <= h.x() && std::abs(o.y()) <= h.y() && std::abs(o.z()) <= h.z()) return false;
        }
        return true;
    }
};

// ---------------------------------------------------------------- overlap

/// A shape placed in the world, reduced to what the overlap tests need.
struct Solid {
    enum class Kind { Box, Sphere } kind;
    btTransform xf;
    btVector3 half;  // box
    btScalar radius;  // sphere
};

bool Reduce(const btCollisionShape* s, const btTransform& xf, Solid& out) {
    out.xf = xf;
    if (const btBoxShape* box = AsBox(s)) {
        out.kind = Solid::Kind::Box;
        out.half = box->getHalfExtentsWithMargin();
        return true;
    }
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out.kind = Solid::Kind::Sphere;
        out.radius = static_cast<const btSphereShape*>(s)->getRadius();
        return true;
    }
    return false;
}

// Separating axis test of two oriented boxes; touching counts as overlapping.
bool BoxesOverlap(const Solid& a, const Solid& b) {
    const btMatrix3x3& A = a.xf.getBasis();
    const btMatrix3x3& B = b.xf.getBasis();
    const btVector3 d = b.xf.getOrigin() - a.xf.getOrigin();
    btScalar R[3][3], AbsR[3][3], t[3];
    constexpr btScalar kParallel = 1e-6f;  // keeps edge-edge axes of parallel boxes from vanishing
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = A.getColumn(i);
        for (int j = 0; j < 3; ++j) {
            R[i][j] = ai.dot(B.getColumn(j));
            AbsR[i][j] = std::abs(R[i][j]) + kParallel;
        }
        t[i] = d.dot(ai);
    }
    const btVector3& ha = a.half;
    const btVector3& hb = b.half;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereBoxOverlap(const Solid& sphere, const Solid& box) {
    const btVector3 c = box.xf.invXform(sphere.xf.getOrigin());
    const btVector3 nearest(std::clamp(c.x(), -box.half.x(), box.half.x()), std::clamp(c.y(), -box.half.y(), box.half.y()),
                            std::clamp(c.z(), -box.half.z(), box.half.z()));
    return (c - nearest).length2() <= sphere.radius * sphere.radius;
}

bool Overlap(const Solid& a, const Solid& b) {
    using K = Solid::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return BoxesOverlap(a, b);
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const btScalar r = a.radius + b.radius;
        return (a.xf.getOrigin() - b.xf.getOrigin()).length2() <= r * r;
    }
    return a.kind == K::Sphere ? SphereBoxOverlap(a, b) : SphereBoxOverlap(b, a);
}

/// The parts of one side of a pair: a collider's own shape, or a body's compound children.
struct Parts {
    static constexpr int kMax = 16;
    Solid solid[kMax];
    ColliderRec* rec[kMax];
    int count = 0;
};

bool Gather(const btCollisionObject* o, Parts& out) {
    auto* r = static_cast<ObjRec*>(o->getUserPointer());
    if (!r) return false;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& xf = o->getWorldTransform();
    if (r->kind == ObjRec::Kind::Collider) {
        out.rec[0] = static_cast<ColliderRec*>(r);
        out.count = 1;
        return Reduce(shape, xf, out.solid[0]);
    }
    auto* b = static_cast<BodyRec*>(r);
    if (b->children.empty()) return false;
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        out.rec[0] = b->children[0];
        out.count = 1;
        return Reduce(shape, xf, out.solid[0]);
    }
    const auto& compound = *static_cast<const btCompoundShape*>(shape);
    const int n = compound.getNumChildShapes();
    if (n > Parts::kMax || n != static_cast<int>(b->children.size())) return false;
    for (int i = 0; i < n; ++i) {
        out.rec[i] = b->children[static_cast<size_t>(i)];
        if (!Reduce(compound.getChildShape(i), xf * compound.getChildTransform(i), out.solid[i])) return false;
    }
    out.count = n;
    return true;
}

}  // namespace

void PhysicsImpl::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    ExactRay ray(from, to, result);
    broadphase.rayTest(from, to, ray);
}

bool PhysicsImpl::TriggerOverlaps(const btCollisionObject* o0, const btCollisionObject* o1) {
    Parts a, b;
    if (!Gather(o0, a) || !Gather(o1, b)) return false;
    for (int i = 0; i < a.count; ++i)
        for (int j = 0; j < b.count; ++j) {
            ColliderRec* ca = a.rec[i];
            ColliderRec* cb = b.rec[j];
            if (ca == cb || !(ca->trigger || cb->trigger)) continue;
            if (Overlap(a.solid[i], b.solid[j])) triggerOverlaps.push_back({ca, cb, (a.solid[i].xf.getOrigin() + b.solid[j].xf.getOrigin()) * 0.5f});
        }
    return true;
}

void PhysicsImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Triggers only need to know whether they overlap; neither is pushed.
    if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
        PhysicsImpl& impl = *static_cast<Dispatcher&>(dispatcher).impl;
        if (impl.TriggerOverlaps(o0, o1)) {
            if (pair.m_algorithm) {
                // The pair was tested by Bullet before (a shape it could not reduce then).
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine::detail
