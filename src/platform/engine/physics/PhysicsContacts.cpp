// Contacts: after each step the touching collider pairs are read from Bullet's manifolds (and the
// trigger overlaps of ShapeTests.cpp), grouped per pair (at most four points), diffed against the
// last step's pairs and dispatched. Callbacks may disable, deactivate or destroy either side:
// every callout is followed by a fresh lookup.
#include <algorithm>

#include "platform/engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {
// Solid contacts count while the surfaces are this close (resting contact hovers around zero, so
// a strict test would flicker between enter and exit). Triggers need a real overlap.
constexpr float kContactSlop = 0.01f;
constexpr float kTriggerSlop = 0.f;

ColliderRec* PartOf(ObjRec* r, int index) {
    if (r->kind == ObjRec::Kind::Collider) return static_cast<ColliderRec*>(r);
    auto* b = static_cast<BodyRec*>(r);
    if (b->children.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(b->children.size())) index = 0;
    return b->children[static_cast<size_t>(index)];
}

// Speed at the point before the step's solver acted, so an impact reports its closing speed.
btVector3 VelocityAt(const ColliderRec* c, const btVector3& p) {
    if (!c->body || !c->body->body) return btVector3(0, 0, 0);
    const BodyRec& b = *c->body;
    const btRigidBody& rb = *b.body;
    if (b.kinematic) return rb.getVelocityInLocalPoint(p - rb.getCenterOfMassPosition());
    return b.preLinear + b.preAngular.cross(p - rb.getCenterOfMassPosition());
}

Ref<Rigidbody> BodyRef(const ColliderRec* c) { return c && c->body ? Ref<Rigidbody>(c->body->rb) : Ref<Rigidbody>(); }

}  // namespace

void PhysicsImpl::DropContact(const Ref<Collider>& ref, uint32_t id) {
    // The record counts only if the collider was not registered again since.
    if (Collider* c = ref.Get(); c && c->rec_ && c->rec_->id == id && c->rec_->contacts > 0) --c->rec_->contacts;
}

void PhysicsImpl::CollectContacts() {
    found.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        auto* r0 = static_cast<ObjRec*>(m->getBody0()->getUserPointer());
        auto* r1 = static_cast<ObjRec*>(m->getBody1()->getUserPointer());
        if (!r0 || !r1) continue;
        const size_t start = found.size();
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRec* c0 = PartOf(r0, pt.m_index0);
            ColliderRec* c1 = PartOf(r1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            if (pt.getDistance() > (trigger ? kTriggerSlop : kContactSlop)) continue;
            const bool swap = c0->id > c1->id;
            ColliderRec* a = swap ? c1 : c0;
            ColliderRec* b = swap ? c0 : c1;
            const uint64_t key = PairKey(a->id, b->id);
            Found* f = nullptr;
            for (size_t k = start; k < found.size(); ++k)
                if (found[k].key == key) {
                    f = &found[k];
                    break;
                }
            const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            if (!f) {
                found.push_back({});
                f = &found.back();
                f->key = key;
                f->a = a;
                f->b = b;
                f->trigger = trigger;
                f->count = 0;
                f->impulseOnA = Vec3(0.f);
                f->relVelAtoB = FromBt(VelocityAt(b, mid) - VelocityAt(a, mid));
            }
            const btVector3 normalToA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            const PointData pd{FromBt(mid), FromBt(normalToA), pt.getDistance()};
            if (f->count < Collision::kMaxContacts) {
                f->points[f->count++] = pd;
            } else {
                int shallow = 0;
                for (int k = 1; k < f->count; ++k)
                    if (f->points[k].separation > f->points[shallow].separation) shallow = k;
                if (pd.separation < f->points[shallow].separation) f->points[shallow] = pd;
            }
            f->impulseOnA += FromBt(normalToA * pt.getAppliedImpulse());
        }
    }
    // Trigger pairs the shape tests answered: an overlap, no points.
    for (const TriggerOverlap& o : triggerOverlaps) {
        const bool swap = o.a->id > o.b->id;
        ColliderRec* a = swap ? o.b : o.a;
        ColliderRec* b = swap ? o.a : o.b;
        Found f{};
        f.key = PairKey(a->id, b->id);
        f.a = a;
        f.b = b;
        f.trigger = true;
        f.count = 0;
        f.impulseOnA = Vec3(0.f);
        f.relVelAtoB = FromBt(VelocityAt(b, o.mid) - VelocityAt(a, o.mid));
        found.push_back(f);
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
    // One pair can come from several manifolds (a mesh, a compound against a compound).
    size_t w = 0;
    for (size_t r = 0; r < found.size(); ++r) {
        if (w > 0 && found[w - 1].key == found[r].key) {
            Found& into = found[w - 1];
            for (int k = 0; k < found[r].count && into.count < Collision::kMaxContacts; ++k)
                into.points[into.count++] = found[r].points[k];
            into.impulseOnA += found[r].impulseOnA;
            continue;
        }
        if (w != r) found[w] = found[r];
        ++w;
    }
    found.resize(w);
}

namespace {
Event FromFound(const Found& f, ContactEvent type, int64_t frame) {
    Event e;
    e.frame = frame;
    e.type = type;
    e.trigger = f.trigger;
    e.toA = e.toB = true;
    e.key = f.key;
    e.a = f.a->ref;
    e.b = f.b->ref;
    e.rawA = f.a->collider;
    e.rawB = f.b->collider;
    e.bodyA = BodyRef(f.a);
    e.bodyB = BodyRef(f.b);
    e.count = f.count;
    for (int k = 0; k < f.count; ++k) e.points[k] = f.points[k];
    e.impulseOnA = f.impulseOnA;
    e.relVelAtoB = f.relVelAtoB;
    return e;
}

Event ExitOf(const Pair& p, Ref<Rigidbody> bodyA, Ref<Rigidbody> bodyB, int64_t frame) {
    Event e;
    e.frame = frame;
    e.rawA = p.a.Get();
    e.rawB = p.b.Get();
    e.type = ContactEvent::Exit;
    e.trigger = p.trigger;
    e.toA = p.deliveredA;
    e.toB = p.deliveredB;
    e.key = p.key;
    e.a = p.a;
    e.b = p.b;
    e.bodyA = bodyA;
    e.bodyB = bodyB;
    e.count = 0;
    e.impulseOnA = Vec3(0.f);
    e.relVelAtoB = Vec3(0.f);
    return e;
}

Ref<Rigidbody> CurrentBody(const Ref<Collider>& c) {
    Collider* col = c.Get();
    return col ? Ref<Rigidbody>(col->attachedRigidbody()) : Ref<Rigidbody>();
}
}  // namespace

void PhysicsImpl::Diff() {
    events.clear();
    nextPairs.clear();
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
            const Pair& p = pairs[i++];
            DropContact(p.a, p.idA);
            DropContact(p.b, p.idB);
            if (p.deliveredA || p.deliveredB) events.push_back(ExitOf(p, CurrentBody(p.a), CurrentBody(p.b), engine.time().frameCount()));
        } else if (i == pairs.size() || found[j].key < pairs[i].key) {
            const Found& f = found[j++];
            ++f.a->contacts;
            ++f.b->contacts;
            nextPairs.push_back({f.key, f.a->ref, f.b->ref, f.a->id, f.b->id, f.trigger, false, false});
            events.push_back(FromFound(f, ContactEvent::Enter, engine.time().frameCount()));
        } else {
            nextPairs.push_back(pairs[i++]);
            events.push_back(FromFound(found[j++], ContactEvent::Stay, engine.time().frameCount()));
        }
    }
    pairs.swap(nextPairs);
}

Pair* PhysicsImpl::FindPair(uint64_t key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

void PhysicsImpl::EndContacts(ColliderRec& rec, bool toSelf) {
    if (rec.contacts == 0) return;
    ++endings;
    for (size_t i = 0; i < pairs.size();) {
        const Pair& p = pairs[i];
        if (p.idA != rec.id && p.idB != rec.id) {
            ++i;
            continue;
        }
        const bool isA = p.idA == rec.id;
        DropContact(isA ? p.b : p.a, isA ? p.idB : p.idA);
        if (p.deliveredA || p.deliveredB) {
            Ref<Rigidbody> mine = BodyRef(&rec);
            Ref<Rigidbody> others = CurrentBody(isA ? p.b : p.a);
            Event e = ExitOf(p, isA ? mine : others, isA ? others : mine, engine.time().frameCount());
            // A collider that is going with its object (deactivated, destroyed) hears nothing more.
            if (!toSelf) (isA ? e.toA : e.toB) = false;
            if (e.toA || e.toB) pendingExits.push_back(e);
        }
        pairs.erase(pairs.begin() + static_cast<long>(i));
    }
    rec.contacts = 0;
}

void PhysicsImpl::Dispatch(std::vector<Event>& list) {
    const bool outer = !dispatching;
    dispatching = true;
    dispatchEndings = endings;
    for (size_t k = 0; k < list.size(); ++k) Deliver(list[k]);
    if (outer) dispatching = false;
}

void PhysicsImpl::FlushPendingExits() {
    if (dispatching || pendingExits.empty()) return;
    if (unloading) {
        // The whole scene goes; nobody is left to hear about it.
        pendingExits.clear();
        return;
    }
    for (int round = 0; round < 64 && !pendingExits.empty(); ++round) {
        exitBatch.clear();
        exitBatch.swap(pendingExits);
        Dispatch(exitBatch);
    }
    exitBatch.clear();
}

void PhysicsImpl::Deliver(const Event& e) {
    const uint64_t seen = endings;
    auto gone = [&] { return endings != seen && !FindPair(e.key); };
    if (e.type == ContactEvent::Enter) {
        Pair* p = FindPair(e.key);
        if (!p) return;  // ended by an earlier callback
        // Both sides are owed this enter, and so an exit if the contact ends while it is told.
        p->deliveredA = p->deliveredB = true;
    } else if (e.type == ContactEvent::Stay && endings != dispatchEndings && !FindPair(e.key)) {
        return;
    }
    Collider* a = SideA(e);
    Collider* b = SideB(e);
    if (!a || !b) return;
    if (e.type != ContactEvent::Exit || e.toA) DeliverSide(a, b, e.bodyA.Get(), e.bodyB.Get(), e, true);
    if (e.type == ContactEvent::Stay && gone()) return;
    a = SideA(e);
    b = SideB(e);
    if (!a || !b) return;
    if (e.type != ContactEvent::Exit || e.toB) DeliverSide(b, a, e.bodyB.Get(), e.bodyA.Get(), e, false);
}

Collider* PhysicsImpl::SideA(const Event& e) const {
    if (Collider* c = e.a.Get()) return c;
    return e.frame == engine.time().frameCount() ? e.rawA : nullptr;
}

Collider* PhysicsImpl::SideB(const Event& e) const {
    if (Collider* c = e.b.Get()) return c;
    return e.frame == engine.time().frameCount() ? e.rawB : nullptr;
}

void PhysicsImpl::DeliverSide(Collider* self, Collider* other, Rigidbody* selfBody, Rigidbody* otherBody,
                              const Event& e, bool sideA) {
    const uint64_t seen = endings;
    Collision col;
    if (!e.trigger) {
        col.collider = other;
        col.thisCollider = self;
        col.rigidbody = otherBody;
        col.gameObject = otherBody ? &otherBody->gameObject() : &other->gameObject();
        col.relativeVelocity = sideA ? e.relVelAtoB : -e.relVelAtoB;
        col.impulse = sideA ? e.impulseOnA : -e.impulseOnA;
        col.contactCount = e.count;
        for (int k = 0; k < e.count; ++k) {
            ContactPoint& cp = col.contacts[static_cast<size_t>(k)];
            cp.point = e.points[k].point;
            cp.normal = sideA ? e.points[k].normal : -e.points[k].normal;
            cp.separation = e.points[k].separation;
            cp.thisCollider = self;
            cp.otherCollider = other;
        }
    }
    Ref<GameObject> targets[2] = {Ref<GameObject>(&self->gameObject()),
                                  selfBody && &selfBody->gameObject() != &self->gameObject()
                                      ? Ref<GameObject>(&selfBody->gameObject())
                                      : Ref<GameObject>()};
    for (const Ref<GameObject>& target : targets) {
        GameObject* obj = target.Get();
        if (!obj || !obj->activeInHierarchy()) continue;
        const size_t mark = receivers.size();
        for (const auto& c : obj->components())
            if (c->Alive()) receivers.emplace_back(c.get());
        const size_t end = receivers.size();
        for (size_t k = mark; k < end; ++k) {
            Component* c = receivers[k].Get();
            if (!c) continue;
            obj = target.Get();
            Collider* o = sideA ? SideB(e) : SideA(e);
            if (!obj || !obj->activeInHierarchy() || !o) break;
            if (e.trigger) {
                switch (e.type) {
                    case ContactEvent::Enter: c->OnTriggerEnter(*o); break;
                    case ContactEvent::Stay: c->OnTriggerStay(*o); break;
                    case ContactEvent::Exit: c->OnTriggerExit(*o); break;
                }
            } else {
                switch (e.type) {
                    case ContactEvent::Enter: c->OnCollisionEnter(col); break;
                    case ContactEvent::Stay: c->OnCollisionStay(col); break;
                    case ContactEvent::Exit: c->OnCollisionExit(col); break;
                }
            }
            // A contact that ended during this side's callbacks gets no further stays (an enter
            // still reaches everyone it is owed to; the exit follows).
            if (e.type == ContactEvent::Stay && endings != seen && !FindPair(e.key)) break;
        }
        receivers.resize(mark);
        if (e.type == ContactEvent::Stay && endings != seen && !FindPair(e.key)) return;
    }
}

}  // namespace engine::detail
