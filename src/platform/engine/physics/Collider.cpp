/*
 * Keeps the shape values of colliders and tells the physics world when they change. Enabling a
 * collider hands it to Physics, and rec_ is its record there while it is in the world. Setters
 * store the new value first and then call ShapeChanged(), which passes the change on only if that
 * record exists; values set earlier simply wait in the members. Describe() turns the members into
 * a ShapeDesc, from which the backend builds its own shape.
 */
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/physics/PhysicsInternal.h"

namespace engine {

// ---- Collision / RaycastHit helpers ----

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }
bool Collision::CompareTag(std::string_view tag) const { return gameObject && gameObject->CompareTag(tag); }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// ---- Collider ----

namespace {
// Null when no engine is running or it has no Physics system, so the removal and change paths have
// to check the result.
Physics* Existing(const Component& c) {
    if (!Engine::HasCurrent()) return nullptr;
    return c.gameObject().engine().FindSystem<Physics>();
}
}  // namespace

// The derived class is already destroyed when this runs, so RemoveCollider must not call
// Describe() on the collider from here.
Collider::~Collider() {
    if (rec_)
        if (Physics* p = Existing(*this)) p->RemoveCollider(*this);
}

void Collider::OnEnable() { gameObject().engine().GetSystem<Physics>().AddCollider(*this); }

void Collider::OnDisable() {
    if (Physics* p = Existing(*this)) p->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // The rec_ test comes first so that SetCenter, which some constructors call, returns before
    // Existing() asks for the game object.
    if (rec_)
        if (Physics* p = Existing(*this)) p->ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_ && rec_->body) return rec_->body->rb;
    // With a record that is neither attached to a body nor homeless, the answer is final: static,
    // even if a parent has a Rigidbody.
    if (rec_ && !rec_->homeless) return nullptr;  // placed as scenery
    // Not placed yet (placing waits for the next step or query): the nearest body in the parents.
    for (const GameObject* o = &gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->inWorld()) return rb;
    return nullptr;
}

void Collider::GetBounds(Vec3& min, Vec3& max) const {
    min = max = Vec3(0.f);
    if (!rec_ || rec_->homeless || !rec_->shape) return;
    btVector3 mn, mx;
    // A collider with its own collision object has its world transform there. One that is part of
    // a body is a child of the compound, so its place is the body's transform times the child's:
    // with an unrotated body at x = 10 and a child offset of 2, the bounds lie around x = 12.
    if (rec_->object) {
        rec_->object->getCollisionShape()->getAabb(rec_->object->getWorldTransform(), mn, mx);
    } else if (rec_->body && rec_->body->body && rec_->childIndex >= 0 && rec_->body->compound &&
               rec_->childIndex < rec_->body->compound->getNumChildShapes()) {
        const btTransform t =
            rec_->body->body->getWorldTransform() * rec_->body->compound->getChildTransform(rec_->childIndex);
        rec_->shape->getAabb(t, mn, mx);
    } else {
        return;
    }
    min = detail::FromBt(mn);
    max = detail::FromBt(mx);
}

// ---- shapes ----

void BoxCollider::SetSize(const Vec3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size_;
    return d;
}

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    return d;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Out-of-range axes go to the nearest valid one: 5 becomes 2 (z), -1 becomes 0 (x).
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius_;
    d.height = height_;
    d.axis = direction_;
    return d;
}

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices, bool convex)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), convex_(convex) {}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Must follow both assignments: they normally replace the buffers, so element pointers taken
    // through an earlier Describe() no longer hold.
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc d;
    d.kind = convex_ ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::Mesh;
    // Points at the members instead of copying them, so the description must not outlive the
    // collider.
    d.vertices = &vertices_;
    d.indices = &indices_;
    return d;
}

void TerrainCollider::SetHeights(int columns, int rows, std::vector<float> heights, float sizeX, float sizeZ) {
    // Everything is checked before anything is stored, so a rejected call keeps the old terrain
    // whole. Two samples each way make the smallest cell, and the negated comparisons also reject
    // NaN sizes.
    if (columns < 2 || rows < 2 || heights.size() != size_t(columns) * size_t(rows) || !(sizeX > 0) || !(sizeZ > 0)) {
        LogError("terrain '" + gameObject().name + "': " + std::to_string(columns) + " x " + std::to_string(rows) +
                 " samples over " + std::to_string(sizeX) + " x " + std::to_string(sizeZ) + " m do not match " +
                 std::to_string(heights.size()) + " heights; the terrain is left unchanged");
        return;
    }
    columns_ = columns;
    rows_ = rows;
    heights_ = std::move(heights);
    sizeX_ = sizeX;
    sizeZ_ = sizeZ;
    ShapeChanged();
}

float TerrainCollider::SampleHeight(float x, float z) const {
    if (columns_ < 2 || rows_ < 2) return 0;
    // Points outside the terrain read the height of the nearest edge.
    const float fx = std::clamp(x / sizeX_ * float(columns_ - 1), 0.f, float(columns_ - 1));
    const float fz = std::clamp(z / sizeZ_ * float(rows_ - 1), 0.f, float(rows_ - 1));
    // The cell index stops one short of the last sample so that i + 1 stays valid. With 5 columns
    // over 8 m, x = 8 gives fx = 4, i = 3 and u = 1.
    const int i = std::min(int(fx), columns_ - 2), j = std::min(int(fz), rows_ - 2);
    const float u = fx - float(i), v = fz - float(j);
    auto h = [&](int a, int b) { return heights_[size_t(b) * size_t(columns_) + size_t(a)]; };
    // The same split of each cell as the collision surface: the diagonal from (i+1, j) to (i, j+1).
    if (u + v <= 1.f) return h(i, j) + (h(i + 1, j) - h(i, j)) * u + (h(i, j + 1) - h(i, j)) * v;
    // Each half of the cell is a flat triangle, not a bilinear blend. If only the (i+1, j+1)
    // corner is raised, to 4, then u = v = 0.5 gives 0 and u = v = 0.75 gives 4 - 1 - 1 = 2.
    return h(i + 1, j + 1) + (h(i, j + 1) - h(i + 1, j + 1)) * (1.f - u) + (h(i + 1, j) - h(i + 1, j + 1)) * (1.f - v);
}

ShapeDesc TerrainCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::HeightField;
    d.columns = columns_;
    d.rows = rows_;
    d.heights = &heights_;
    // The y value is the height scale; 1 keeps the samples as given.
    d.size = Vec3(sizeX_, 1.f, sizeZ_);
    return d;
}

}  // namespace engine
