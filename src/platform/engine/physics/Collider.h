#pragma once
// Colliders: the shapes of physics. A collider on an object with a Rigidbody (on the object or an
// ancestor) is part of that body; a collider without one is static scenery that can still be moved
// through its transform. A trigger reports overlaps (OnTrigger*) and never pushes anything.
// Shapes follow the object's world scale. Changing shape values at run time rebuilds the shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Rigidbody;
class Physics;
namespace detail {
struct ColliderRec;
struct PhysicsImpl;
}

/// Surface values of a collider. Friction combines by product, bounciness by the larger value.
struct PhysicMaterial {
    /// Coulomb friction coefficient, 0 (ice) to about 1 (rubber on asphalt).
    float friction = 0.6f;
    /// Restitution, 0 (no bounce) to 1.
    float bounciness = 0.f;
    /// Resistance to rolling for spheres and capsules.
    float rollingFriction = 0.f;
};

/// Engine-side description of a shape; the physics backend builds its own shape from it.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh, ConvexMesh, HeightField };
    Kind kind = Kind::Box;
    Vec3 size{1.f};        // box: full extents; height field: extent along x, height scale, z
    float radius = 0.5f;   // sphere, capsule
    float height = 2.f;    // capsule: end to end, caps included
    int axis = 1;          // capsule: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<uint32_t>* indices = nullptr;
    int columns = 0, rows = 0;  // height field samples along x and z
    const std::vector<float>* heights = nullptr;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    /// The body this collider belongs to, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds (min, max) as the physics world sees them; zero when not in the world.
    void GetBounds(Vec3& min, Vec3& max) const;
    /// In the physics world: enabled, on an active object.
    bool inWorld() const { return rec_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    virtual ShapeDesc Describe() const = 0;

protected:
    /// Subclasses call this when a shape value changes.
    void ShapeChanged();

private:
    friend class Physics;
    friend struct detail::PhysicsImpl;
    detail::ColliderRec* rec_ = nullptr;
    Vec3 center_{0.f};
    PhysicMaterial material_{};
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.f)) : size_(size) { SetCenter(center); }
    /// Full extents in local units.
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);
    ShapeDesc Describe() const override;

private:
    Vec3 size_{1.f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.f)) : radius_(radius) { SetCenter(center); }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeDesc Describe() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1) : radius_(radius), height_(height), direction_(direction) {}
    float radius() const { return radius_; }
    /// End to end, caps included.
    float height() const { return height_; }
    /// Axis of the capsule: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis);
    ShapeDesc Describe() const override;

private:
    float radius_ = 0.5f, height_ = 2.f;
    int direction_ = 1;
};

/// Triangle mesh in local units. A mesh on a moving body must be convex (a hull is built from its
/// vertices); a concave mesh is for static scenery: ramps, roads, decks.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices, bool convex = false);
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    ShapeDesc Describe() const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    bool convex_ = false;
};

/// Height field for terrain: `columns` × `rows` samples (row-major, x fastest) spread over
/// size.x by size.z from the object's origin (its min corner); heights are in metres. Static only.
class TerrainCollider : public Collider {
public:
    TerrainCollider() = default;
    void SetHeights(int columns, int rows, std::vector<float> heights, float sizeX, float sizeZ);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const std::vector<float>& heights() const { return heights_; }
    /// Height of the surface at a local point (bilinear between samples).
    float SampleHeight(float localX, float localZ) const;
    ShapeDesc Describe() const override;

private:
    std::vector<float> heights_;
    int columns_ = 0, rows_ = 0;
    float sizeX_ = 0, sizeZ_ = 0;
};

}  // namespace engine
