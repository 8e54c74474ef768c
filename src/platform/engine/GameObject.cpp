/*
 * Keeps the object tree, works out world poses from local ones, and turns activation changes into
 * component lifecycle calls. World position, rotation and scale are not stored; they are computed
 * by walking up the parents on each call. A tree link is held on both sides, as the child's
 * parent_ and an entry in the parent's children_, and SetParent changes both together. SetActive
 * and SetParent both end in PropagateActive, which updates the cached activeInHierarchy_ down the
 * tree and has the engine awaken components, switch them live or stop their routines. Timers and
 * routines live in the engine, and the component methods pass themselves along as owner.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

// ---- Transform ----

void Transform::Watch() {
    // A second call must stop here, or watchedCount_ would count the same transform twice.
    if (watched()) return;
    localPosition.owner_ = localRotation.owner_ = localScale.owner_ = this;
    // Room for every watched transform on the moved list now, so a steady frame that moves one
    // for the first time allocates nothing.
    Engine& e = owner_->engine();
    // The increment inside the condition happens on every first watch. With capacity 4, the fifth
    // watched transform reserves 10, so the next growth comes at the eleventh.
    if (e.moved_.capacity() < ++e.watchedCount_) e.moved_.reserve(2 * e.watchedCount_);
}

// Stores the index the entry is about to get. There is no check for an existing entry here, so the
// caller must not list a transform twice.
void Transform::NoteMoved() {
    auto& moved = owner_->engine().moved_;
    movedSlot_ = static_cast<uint32_t>(moved.size());
    moved.push_back(this);
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = &t->parent_->transform();
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[static_cast<size_t>(index)]->transform();
}

// Descends one level per path part without backtracking: if two children are called A, "A/B"
// searches only the first live one. Inactive children match too. Empty parts are skipped, so
// "/A//B" equals "A/B", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (GameObject* c : t->children_)
            if (c->Alive() && c->name == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so a transform counts as a child of itself. SetParent relies
// on that to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent()) if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == parent_) return;
    // A cycle would make every walk up the parents endless.
    if (newParent && newParent->IsChildOf(*this)) {
        LogError("SetParent refused: '" + owner_->name + "' cannot become a child of its own descendant '" +
                 np->name + "'");
        return;
    }
    // Read before the links change, because these values are computed through the current parent
    // chain.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    }
    parent_ = np;
    if (np) np->transform().children_.push_back(owner_);
    if (watched()) detail::NoteTransformWrite(this);  // a new chain of parents is a move, even when the values stay
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. An axis where
        // the parent is 0 takes the world value instead of dividing by zero.
        const Vec3 ps = np ? np->transform().lossyScale() : Vec3(1.f);
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Comes last because it can run component callbacks, which should see finished links and
    // values. A root counts as having an active parent.
    owner_->PropagateActive(np ? np->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        int i = 0;
        for (GameObject* r : owner_->engine().RootObjects()) {
            if (r == owner_) return i;
            ++i;
        }
        return 0;
    }
    const auto& s = parent_->transform().children_;
    return static_cast<int>(std::find(s.begin(), s.end(), owner_) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is creation order
    auto& s = parent_->transform().children_;
    s.erase(std::remove(s.begin(), s.end(), owner_), s.end());
    // The clamp uses the size after removal, so with three siblings index 9 becomes 2, the last
    // place.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
    s.insert(s.begin() + static_cast<long>(at), owner_);
}

Mat4 Transform::LocalMatrix() const {
    // A point is scaled first, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1.f), localPosition) * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (const GameObject* p = parent_; p; p = p->transform().parent_) m = p->transform().LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->transform().TransformPoint(localPosition);
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat q = localRotation;
    for (const GameObject* p = parent_; p; p = p->transform().parent_) q = p->transform().localRotation * q;
    return q;
}

void Transform::SetRotation(const Quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->transform().rotation()) * world) : world;
}

// A per-axis product that ignores rotation, so under a rotated parent with uneven scale it only
// approximates what LocalToWorld does.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p; p = p->transform().parent_) s *= p->transform().localScale;
    return s;
}

void Transform::Translate(const Vec3& delta, bool world) {
    if (world)
        SetPosition(position() + delta);
    else
        SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(const Vec3& deg, bool world) {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    // Normalizing stops rounding errors from building up over repeated turns.
    const Quat r = EulerDegrees(deg);
    if (world)
        SetRotation(glm::normalize(r * rotation()));
    else
        localRotation = glm::normalize(localRotation * r);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target at the own position gives no direction, and normalizing a zero vector would yield
    // NaN.
    if (glm::length(dir) < 1e-6f) return;
    const Vec3 f = glm::normalize(dir);
    Vec3 up = worldUp;
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // Our forward is +Z; quatLookAtLH builds exactly that frame.
    SetRotation(glm::quatLookAtLH(f, up));
}

// ---- GameObject ----

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    // Under an inactive parent only the flag changes, since PropagateActive then finds the
    // effective state unchanged.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActive(transform_.parent_ ? transform_.parent_->activeInHierarchy_ : true);
}

// The flag sits on the current root, where survivesLoads looks it up, so moving the object under
// another root can change the answer.
void GameObject::SurviveLoads() { transform_.root().gameObject().survive_ = true; }

bool GameObject::survivesLoads() const {
    const GameObject* o = this;
    while (o->transform_.parent_) o = o->transform_.parent_;
    return o->survive_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint8_t callbacks) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->order_ = engine_->nextOrder_++;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(c));
    engine_->RegisterCallbacks(raw);
    // On an inactive object the component stays unawakened until PropagateActive first switches
    // the object on.
    if (activeInHierarchy_ && !destroyQueued_) {
        if (engine_->buildDepth_ > 0)
            engine_->awakeQueue_.push_back(raw);
        else
            engine_->Awaken(raw);
    }
}

namespace {
// Truncates a shared scratch stack back to where a call started, on every way out of the call.
template <class V>
struct ScratchMark {
    V& v;
    // An index rather than an iterator, because nested calls may reallocate the vector.
    size_t mark;
    explicit ScratchMark(V& vec) : v(vec), mark(vec.size()) {}
    ~ScratchMark() { v.resize(mark); }
};
}  // namespace

void GameObject::PropagateActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // The children depend on this value, so an unchanged one needs no descent.
    if (now == activeInHierarchy_) return;
    // Set before any callback runs, so that callbacks see the new state and the loop below can
    // detect a nested change.
    activeInHierarchy_ = now;
    Ref<GameObject> self(this);
    // Callbacks may change the hierarchy, so components and children are held by Ref on the
    // engine's scratch stacks (nested calls push above this call's entries and pop them again);
    // switching objects on and off allocates nothing once the stacks have grown.
    auto& comps = engine_->activeScratchComponents_;
    const ScratchMark compMark(comps);
    for (auto& c : components_) comps.emplace_back(c.get());
    const size_t compEnd = comps.size();
    for (size_t i = compMark.mark; i < compEnd; ++i) {
        // Copied out, since a callback may grow the stack and move its entries.
        const Ref<Component> ref = comps[i];
        Component* c = ref.Get();
        if (!c) continue;
        if (activeInHierarchy_ != now) break;  // a callback changed it again; that call did the rest
        if (now) {
            if (!c->awakened_) {
                if (engine_->buildDepth_ > 0)
                    engine_->awakeQueue_.push_back(c);
                else
                    engine_->Awaken(c);
            } else if (c->enabled_) {
                engine_->SetLive(c, true);
            }
        } else {
            if (c->live_) engine_->SetLive(c, false);
            // The Ref is tested again because SetLive may have led to the component's destruction.
            // Routines stop even on a component that was not live.
            if (ref && c->routineCount_ > 0) engine_->StopAllRoutines(c);
        }
        if (!self) return;
    }
    auto& kids = engine_->activeScratchObjects_;
    const ScratchMark kidMark(kids);
    for (GameObject* k : transform_.children_) kids.emplace_back(k);
    const size_t kidEnd = kids.size();
    for (size_t i = kidMark.mark; i < kidEnd; ++i) {
        if (!self) return;
        // Passes the current state instead of now, so a change made by a callback reaches the
        // children.
        if (GameObject* child = kids[i].Get()) child->PropagateActive(activeInHierarchy_);
    }
}

// ---- Component ----

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awakening only the flag is stored. On an inactive object an awakened component stays
    // off until PropagateActive reads enabled_.
    if (!awakened_ || !Alive() || destroyQueued_) return;
    owner_->engine().SetLive(this, enabled && owner_->activeInHierarchy());
}

// Needs owner_, which AttachComponent sets, so timers and routines cannot be started from a
// component's constructor.
void Component::ScheduleTimer(const OpKey& key, std::function<void(Component&)> call, float delay, float rate) {
    owner_->engine().ScheduleTimer(this, key, std::move(call), delay, rate);
}
void Component::CancelTimers(const OpKey* key) { owner_->engine().CancelTimers(this, key); }
bool Component::HasTimers(const OpKey* key) const { return owner_->engine().HasTimers(this, key); }
RoutineId Component::StartRoutine(Routine routine) {
    return owner_->engine().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { owner_->engine().StopRoutine(this, id); }
void Component::StopAllRoutines() { owner_->engine().StopAllRoutines(this); }
bool Component::IsRoutineRunning(RoutineId id) const { return owner_->engine().IsRoutineRunning(this, id); }

}  // namespace engine
