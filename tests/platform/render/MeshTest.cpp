/*
 * Builds meshes through the factory functions of Mesh and checks the geometry, bounds, sharing and
 * height lookups that come back. One loop puts seven shapes through the same triangle checks, so a
 * new shape needs just a row in the table. Bad terrain samples and bad triangle indexes must be
 * reported once through the harness and still leave a usable mesh. The last test goes on to a
 * MeshRenderer, whose bounds must follow its parent's transform.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harness/Harness.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

using engine::Mesh;
using engine::MeshKind;
using engine::Vec3;

namespace {

struct Shape {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    bool convex;
    // The point is not free to choose: in the ramp the middle of the bounds lies on the slope,
    // where the outward test below would give 0, so the ramp names a point under it.
    Vec3 inside;  // a point strictly inside (convex shapes)
};

void ExpectNear(const Vec3& a, const Vec3& b, const char* what, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST(Mesh, GeometryFillsItsBoundsAndFacesOutward) {
    harness::Harness h;
    // A terrain of 4 x 3 cells has a sample at each cell corner, so 5 x 4 of them. The sine gives
    // heights on both sides of zero.
    std::vector<float> hills(5 * 4);
    for (size_t i = 0; i < hills.size(); ++i) hills[i] = std::sin(static_cast<float>(i)) * 3.f;
    const Shape shapes[] = {
        {"box", Mesh::Box(Vec3(2, 1, 4)), true, Vec3(0.f)},
        {"ramp", Mesh::Wedge(Vec3(3, 1, 6)), true, Vec3(0, -0.25f, 1.5f)},
        {"cylinder", Mesh::Cylinder(0.5f, 2, 16), true, Vec3(0.f)},
        {"capsule", Mesh::Capsule(0.5f, 3, 16), true, Vec3(0.f)},
        {"sphere", Mesh::Sphere(2, 12), true, Vec3(0.f)},
        {"plane", Mesh::Plane({10, 6}, 3), false, Vec3(0.f)},
        {"terrain", Mesh::Terrain(4, 3, {2, 1.5f}, hills), false, Vec3(0.f)},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const auto g = s.mesh->BuildGeometry();
        // These stop the test instead of just failing it, because the code below reads
        // submeshes[0] and takes the indexes in threes.
        ASSERT_FALSE(g.indices.empty());
        ASSERT_EQ(g.indices.size() % 3, 0u);
        ASSERT_EQ(g.submeshes.size(), 1u);
        EXPECT_EQ(g.submeshes[0].indexCount, g.indices.size());
        // Started inside out, so that the first position replaces both corners.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : g.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        ExpectNear(lo, s.mesh->bounds().min(), "lowest corner");
        ExpectNear(hi, s.mesh->bounds().max(), "highest corner");
        for (size_t t = 0; t < g.indices.size(); t += 3) {
            const Vec3 a = g.positions[g.indices[t]], b = g.positions[g.indices[t + 1]],
                       c = g.positions[g.indices[t + 2]];
            const Vec3 n = g.normals[g.indices[t]];
            ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
            // The winding agrees with the normal, and the normal points out of the shape.
            ASSERT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.f) << "triangle " << t / 3;
            // A closed convex shape has its outside on the far side of each face from an inner
            // point. The open sheets have no inside, so their faces must point up instead.
            if (s.convex)
                ASSERT_GT(glm::dot(n, (a + b + c) / 3.f - s.inside), 0.f) << "triangle " << t / 3;
            else
                ASSERT_GT(n.y, 0.f) << "triangle " << t / 3;
        }
    }
}

TEST(Mesh, EqualPrimitivesAreOneSharedMesh) {
    harness::Harness h;
    // Equality here is of pointers: the second call must hand back the first mesh, not an equal
    // copy.
    auto a = Mesh::Box(Vec3(1, 2, 3)), b = Mesh::Box(Vec3(1, 2, 3));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Mesh::Box(Vec3(1, 2, 4)));
    EXPECT_NE(a, Mesh::Wedge(Vec3(1, 2, 3)));
    EXPECT_NE(Mesh::Sphere(1, 8)->id(), Mesh::Sphere(1, 16)->id());
}

TEST(Mesh, TerrainHeightsFollowTheDrawnTriangles) {
    harness::Harness h;
    // 2 x 1 cells of 2 x 2 metres: samples row z=0: 0 4 0, row z=1: 2 2 8.
    auto t = Mesh::Terrain(2, 1, {2, 2}, {0, 4, 0, 2, 2, 8});
    EXPECT_FLOAT_EQ(t->HeightAt(0, 0), 0);
    EXPECT_FLOAT_EQ(t->HeightAt(2, 0), 4);
    EXPECT_FLOAT_EQ(t->HeightAt(4, 2), 8);
    EXPECT_FLOAT_EQ(t->HeightAt(1, 1), 1) << "on the split diagonal: half way from 0 to the far corner's 2";
    // Cell fractions are 0.75 in x and 0.25 in z, so the triangle with corners 0, 4 and 2 applies:
    // 3 - 0.5 = 2.5. The next point mirrors it over the diagonal and gives 1.5.
    EXPECT_FLOAT_EQ(t->HeightAt(1.5f, 0.5f), 0 + 0.75f * 4 + 0.25f * (2 - 4));
    EXPECT_FLOAT_EQ(t->HeightAt(0.5f, 1.5f), 0 + 0.75f * 2 + 0.25f * (2 - 2));
    EXPECT_FLOAT_EQ(t->HeightAt(-5, -5), 0) << "outside: the edge goes on";
    EXPECT_FLOAT_EQ(t->HeightAt(99, 99), 8);
    ExpectNear(t->bounds().min(), Vec3(0, 0, 0), "terrain min");
    ExpectNear(t->bounds().max(), Vec3(4, 8, 2), "terrain max");

    // Two faults at once: 3 samples where 3 x 3 = 9 are needed, and one of them is not a number.
    // Each gets its own error, missing samples become 0, and the good ones keep their place.
    auto broken = Mesh::Terrain(2, 2, {1, 1}, {1, 2, NAN});
    EXPECT_EQ(h.Errors("height samples for 2 x 2 cells"), 1);
    EXPECT_EQ(h.Errors("not numbers"), 1);
    EXPECT_EQ(broken->heights().size(), 9u);
    EXPECT_FLOAT_EQ(broken->HeightAt(2, 2), 0);
    EXPECT_FLOAT_EQ(broken->HeightAt(1, 0), 2);
}

TEST(Mesh, CustomTrianglesWithBadIndexesAreDropped) {
    harness::Harness h;
    std::vector<Vec3> v = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 2}};
    // The first range holds 0 1 2 (kept) and 1 3 9 (there is no vertex 9). The second holds 2 1 3
    // (kept) and a lone 0, so both submeshes end with 3 indexes.
    auto m = Mesh::Custom(v, {0, 1, 2, 1, 3, 9, 2, 1, 3, 0}, {}, {{0, 6}, {6, 4}});
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(h.Errors("dropped 2 triangles"), 1) << "index 9, and the one-index tail";
    const auto g = m->BuildGeometry();
    ASSERT_EQ(g.submeshes.size(), 2u);
    EXPECT_EQ(g.submeshes[0].indexCount, 3u);
    EXPECT_EQ(g.submeshes[1].indexCount, 3u);
    ExpectNear(m->bounds().max(), Vec3(1, 1, 2), "custom max");
}

TEST(Mesh, RendererBoundsFollowTheWorldTransform) {
    harness::Harness h;
    auto& parent = h.engine().CreateObject("Parent");
    parent.transform().localScale = Vec3(2, 1, 1);
    auto& child = h.engine().CreateObject("Crate", &parent);
    child.transform().localPosition = Vec3(1, 0, 0);
    child.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    auto& r = child.AddComponent<engine::MeshRenderer>();
    r.mesh = Mesh::Box(Vec3(1, 1, 4));
    // The long side turns onto X, where the parent doubles it.
    const auto b = r.bounds();
    // The length of 4 lies along X after the quarter turn and is doubled to 8. The centre moves
    // too: the local offset of 1 becomes 2.
    EXPECT_NEAR(b.size().x, 8, 1e-4);
    EXPECT_NEAR(b.size().z, 1, 1e-4);
    EXPECT_NEAR(b.center.x, 2, 1e-4);
}
