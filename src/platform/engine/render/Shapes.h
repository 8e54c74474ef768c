#pragma once
// The shapes models are made of, built in code: bevelled boxes, lathed solids (cylinders, tyres,
// hubs, lamp heads), extruded outlines (a car's side profile, a ramp) and the triangles between
// them. A MeshBuilder collects the pieces of one model part, each in the material slot it is drawn
// with, and makes one mesh of them (a sub-mesh per slot). Every shape is placed by a matrix, and
// faces are wound outwards whatever the matrix (mirrors included), so recipes need not care.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/render/Mesh.h"

namespace engine::shapes {

class MeshBuilder {
public:
    /// Pieces added from now on go into material slot `slot` (0..15).
    void SetSlot(int slot);
    int slot() const { return slot_; }
    /// A corner at `p` with normal `n`, both in the shape's own space; returns its index.
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv = Vec2(0.f));
    /// A triangle whose front faces `outward` (in the shape's own space).
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
    /// A quad a-b-c-d (in order round its edge) whose front faces `outward`.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward);
    /// Where the next shapes go; corners and normals are transformed as they are added.
    void SetTransform(const Mat4& m);
    const Mat4& transform() const { return m_; }

    bool empty() const;
    size_t triangleCount() const;
    /// One mesh of everything added: a sub-mesh per slot from 0 to the highest used (empty slots
    /// give empty sub-meshes, so slot n is always drawn with material n).
    std::shared_ptr<const Mesh> Build() const;

private:
    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::vector<uint32_t>> slots_{1};
    int slot_ = 0;
    Mat4 m_{1.f};
    glm::mat3 n_{1.f};
};

/// A box of `size` centred on the origin with its edges and corners cut off by `bevel` metres.
void BevelBox(MeshBuilder& b, Vec3 size, float bevel);
/// A solid of revolution about +Y: `profile` lists (radius, height) points from bottom to top.
/// Smooth shades round (normals follow the surface); ends with a radius are closed by flat discs.
void Lathe(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, bool smooth);
/// An upright cylinder centred on the origin, its rims rounded by `bevel`.
void Cylinder(MeshBuilder& b, float radius, float height, int segments, float bevel = 0);
/// A tyre about the X axis (a wheel's axle): rounded shoulders, open in the middle for a rim.
void Tyre(MeshBuilder& b, float radius, float width, int segments);
/// A flat outline in the XY plane (a simple polygon, either winding) made solid along Z, `depth`
/// thick and centred on Z = 0.
void Extrude(MeshBuilder& b, const std::vector<Vec2>& outline, float depth);

/// Triangles (index triples into `outline`) that fill a simple polygon; empty for fewer than 3
/// points or a polygon that folds over itself so no ear can be cut.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& outline);

}  // namespace engine::shapes
