#pragma once
// Mesh descriptions: the primitive shapes the game's props are made of, height-field terrain and
// custom triangle lists. A mesh is immutable once made and shared (std::shared_ptr<const Mesh>);
// primitives with equal parameters are one shared mesh, so a thousand crates are one GPU buffer.
// Local space follows the engine: +X right, +Y up, +Z forward.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/render/Geometry.h"

namespace engine {

enum class MeshKind : unsigned char { Box, Cylinder, Wedge, Plane, Capsule, Sphere, Terrain, Custom };

/// Index range of one sub-mesh (drawn with the renderer's material of the same index).
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Triangles ready for a vertex buffer. Flat shaded: each triangle has its own three vertices, so
/// normals are face normals (the low-poly look). Winding: for a triangle (a, b, c) the face normal
/// cross(b - a, c - a) points out of the front face; with the camera matrices of Camera.h front
/// faces come out clockwise on screen (a GL renderer sets glFrontFace(GL_CW)).
struct MeshGeometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;
};

class Mesh {
public:
    /// A box of `size`, centred on the origin.
    static std::shared_ptr<const Mesh> Box(const Vec3& size = Vec3(1.f));
    /// An upright cylinder (axis +Y) centred on the origin.
    static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 16);
    /// A ramp inside the box of `size` centred on the origin: the floor is the whole bottom face, the
    /// slope rises from the bottom edge at -Z to the top edge at +Z, and the +Z face is upright.
    static std::shared_ptr<const Mesh> Wedge(const Vec3& size = Vec3(1.f));
    /// A flat rectangle in the XZ plane facing +Y, centred on the origin.
    static std::shared_ptr<const Mesh> Plane(const Vec2& size = Vec2(10.f), int divisions = 1);
    /// An upright capsule (axis +Y): total height includes both caps (at least 2 × radius).
    static std::shared_ptr<const Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 16);
    static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 16);
    /// A height field of columns × rows cells of `cellSize` (x, z), from the local origin toward +X and
    /// +Z. `heights` holds (columns + 1) × (rows + 1) samples, row by row (z), each row along x. Data of
    /// the wrong size, or heights that are not finite numbers, are logged and read as 0.
    static std::shared_ptr<const Mesh> Terrain(int columns, int rows, const Vec2& cellSize,
                                               std::vector<float> heights);
    /// Triangles by index into `vertices`. `submeshes` empty: one sub-mesh of all indices. Triangles
    /// with an index out of range (and a trailing partial triangle) are logged and dropped. With
    /// `normals` (one per vertex) the corners are shaded with them (round shapes); without, each
    /// triangle is flat.
    static std::shared_ptr<const Mesh> Custom(std::vector<Vec3> vertices, std::vector<uint32_t> indices,
                                              std::vector<Vec2> uvs = {},
                                              std::vector<SubMesh> submeshes = {},
                                              std::vector<Vec3> normals = {});

    MeshKind kind() const { return kind_; }
    /// Box around the mesh in its local space.
    const Bounds& bounds() const { return bounds_; }
    int subMeshCount() const;
    /// Unique for the process; a renderer may key its GPU buffers on it.
    uint64_t id() const { return id_; }

    // Parameters (those that apply to the kind).
    const Vec3& size() const { return size_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int segments() const { return segments_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const Vec2& cellSize() const { return cell_; }
    const std::vector<float>& heights() const { return heights_; }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

    /// Terrain: the surface height at local (x, z), on the same two triangles per cell that are drawn
    /// (each cell is split along its diagonal from (x0, z0) to (x1, z1)); outside the field the edge
    /// is extended. 0 for other kinds.
    float HeightAt(float x, float z) const;

    /// Builds the triangles (not cached here: a renderer builds them once per mesh id).
    MeshGeometry BuildGeometry() const;

private:
    struct Key;
    explicit Mesh(MeshKind kind);
    static std::shared_ptr<const Mesh> Shared(const Mesh& proto);
    void ComputeBounds();
    float Sample(int x, int z) const { return heights_[static_cast<size_t>(z) * (columns_ + 1) + x]; }

    MeshKind kind_;
    Bounds bounds_;
    uint64_t id_ = 0;
    Vec3 size_{1.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int segments_ = 16;
    int columns_ = 0, rows_ = 0;
    Vec2 cell_{1.f};
    std::vector<float> heights_;
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Vec2> uvs_;
    std::vector<Vec3> normals_;
    std::vector<SubMesh> submeshes_;
};

}  // namespace engine
