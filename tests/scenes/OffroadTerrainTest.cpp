// The offroad ground drawn in chunks: every coarser mesh covers its chunk exactly, faces up, keeps
// every corner along the chunk's edge (so chunks of any two levels meet without a crack) and only
// uses the field's own heights; the picker draws the full mesh near the camera and coarser ones
// away from it, and holds still while the camera does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "harness/Harness.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "scenes/OffroadTerrain.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace {

using engine::Vec3;
using velmorin::offroadterrain::BuildGround;
using velmorin::offroadterrain::ChunkError;
using velmorin::offroadterrain::ChunkMesh;
using velmorin::offroadterrain::GroundDetail;
using velmorin::offroadterrain::Heights;

/// A bumpy field with a cliff through it (the kind a dug-out ravine leaves).
Heights Field(int cells, float cell) {
    Heights g;
    g.cells = cells;
    g.cell = cell;
    g.corner = Vec3(-10.f, 0.f, 5.f);
    const int n = cells + 1;
    g.heights.resize(static_cast<size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            g.heights[static_cast<size_t>(z * n + x)] =
                std::sin(float(x) * 0.9f) * 1.5f + std::cos(float(z) * 0.7f) + (x == cells / 2 + 1 ? -6.f : 0.f);
    return g;
}

float H(const Heights& g, int x, int z) { return g.heights[static_cast<size_t>(z * (g.cells + 1) + x)]; }

TEST(OffroadGround, EveryLevelOfDetailCoversItsChunkFacesUpAndKeepsEveryEdgeCorner) {
    const Heights g = Field(24, 2.f);
    struct Case {
        int x0, z0, nx, nz, step;
    };
    size_t fullTriangles = 0;
    for (Case c : {Case{0, 0, 16, 16, 1}, Case{0, 0, 16, 16, 2}, Case{0, 0, 16, 16, 4}, Case{0, 0, 16, 16, 8},
                   Case{16, 8, 8, 16, 4}, Case{8, 16, 16, 8, 8}, Case{4, 4, 2, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.z0 << " " << c.nx << "x" << c.nz << " step " << c.step);
        const auto mesh = ChunkMesh(g, c.x0, c.z0, c.nx, c.nz, c.step);
        const engine::MeshGeometry geo = mesh->BuildGeometry();
        ASSERT_EQ(geo.positions.size() % 3, 0u);
        const size_t triangles = geo.positions.size() / 3;
        if (c.step == 1 && c.nx == 16) fullTriangles = triangles;
        if (c.step > 1 && c.nx == 16 && c.nz == 16) {
            EXPECT_LT(triangles, fullTriangles);
        }
        // Corners of the field only, at its heights.
        for (const Vec3& p : geo.positions) {
            const float fx = p.x / g.cell, fz = p.z / g.cell;
            const int ix = static_cast<int>(std::lround(fx)), iz = static_cast<int>(std::lround(fz));
            ASSERT_NEAR(fx, float(ix), 1e-4f);
            ASSERT_NEAR(fz, float(iz), 1e-4f);
            ASSERT_GE(ix, c.x0);
            ASSERT_LE(ix, c.x0 + c.nx);
            ASSERT_GE(iz, c.z0);
            ASSERT_LE(iz, c.z0 + c.nz);
            ASSERT_FLOAT_EQ(p.y, H(g, ix, iz));
        }
        // Facing up, and the footprints add up to the chunk's (no hole, no overlap).
        double area = 0;
        std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> edges;
        auto corner = [&](const Vec3& p) {
            return std::pair{static_cast<int>(std::lround(p.x / g.cell)), static_cast<int>(std::lround(p.z / g.cell))};
        };
        for (size_t t = 0; t < triangles; ++t) {
            const Vec3 a = geo.positions[3 * t], b = geo.positions[3 * t + 1], cc = geo.positions[3 * t + 2];
            const Vec3 n = glm::cross(b - a, cc - a);
            ASSERT_GT(n.y, 0.f) << "triangle " << t << " faces down";
            area += 0.5 * double(n.y);
            const std::pair<int, int> k[3] = {corner(a), corner(b), corner(cc)};
            for (int e = 0; e < 3; ++e) ++edges[std::minmax(k[e], k[(e + 1) % 3])];
        }
        EXPECT_NEAR(area, double(c.nx) * double(c.nz) * g.cell * g.cell, 1e-2);
        // Along the chunk's edge: exactly the unit steps between neighbouring corners, each once.
        std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> border, expected;
        for (const auto& [edge, count] : edges) {
            const auto [p, q] = edge;
            const bool alongX = p.second == q.second && (p.second == c.z0 || p.second == c.z0 + c.nz);
            const bool alongZ = p.first == q.first && (p.first == c.x0 || p.first == c.x0 + c.nx);
            if (alongX || alongZ) {
                EXPECT_EQ(count, 1);
                border.insert(edge);
            } else {
                EXPECT_EQ(count, 2) << "an inner edge with one side open";
            }
        }
        for (int i = 0; i < c.nx; ++i)
            for (int z : {c.z0, c.z0 + c.nz}) expected.insert({{c.x0 + i, z}, {c.x0 + i + 1, z}});
        for (int j = 0; j < c.nz; ++j)
            for (int x : {c.x0, c.x0 + c.nx}) expected.insert({{x, c.z0 + j}, {x, c.z0 + j + 1}});
        EXPECT_EQ(border, expected);
    }
}

TEST(OffroadGround, TheErrorOfACoarserMeshIsTheLargestHeightDifferenceFromTheField) {
    Heights flat = Field(16, 1.f);
    for (int z = 0; z <= 16; ++z)
        for (int x = 0; x <= 16; ++x) flat.heights[static_cast<size_t>(z * 17 + x)] = 0.5f * float(x) - 0.25f * float(z);
    for (int step : {1, 2, 4, 8}) EXPECT_NEAR(ChunkError(flat, 0, 0, 16, 16, step), 0.f, 1e-4f) << step;
    // A spike on a corner that step 2 keeps (its coarse cells then rise half-way to it between
    // kept corners) and step 4 skips.
    flat.heights[static_cast<size_t>(6 * 17 + 6)] += 3.f;
    EXPECT_NEAR(ChunkError(flat, 0, 0, 16, 16, 2), 1.5f, 1e-4f);
    EXPECT_NEAR(ChunkError(flat, 0, 0, 16, 16, 4), 3.f, 1e-4f);
    EXPECT_NEAR(ChunkError(flat, 0, 0, 8, 8, 4), 3.f, 1e-4f);
    EXPECT_NEAR(ChunkError(flat, 8, 8, 8, 8, 4), 0.f, 1e-4f) << "a chunk without the spike";
}

// The field's corner is at (-10, 0, 5); chunks are 48 m square.
const Vec3 kOverChunk5{-10.f + 72.f, 6.f, 5.f + 72.f};

struct GroundRig {
    harness::Harness h;
    engine::GameObject* ground = nullptr;
    engine::Camera* camera = nullptr;
    GroundDetail* detail = nullptr;

    GroundRig() {
        engine::Engine& e = h.engine();
        engine::GameObject& root = e.CreateObject("Level");
        // Gentle slopes with small bumps: coarser meshes differ by a few centimetres.
        Heights g = Field(96, 2.f);
        for (int z = 0; z <= 96; ++z)
            for (int x = 0; x <= 96; ++x)
                g.heights[static_cast<size_t>(z * 97 + x)] = 0.05f * float(x) + 0.1f * std::sin(float(x + 2 * z) * 1.3f);
        ground = &BuildGround(e, g, velmorin::kit::Material("Test/Ground", {0.5f, 0.7f, 0.4f, 1}), root);
        detail = ground->GetComponent<GroundDetail>();
        // Over chunk 5 (the second of the second row), looking along +Z.
        camera = &velmorin::kit::Camera(e, "Eye", kOverChunk5, {20, 0, 0});
    }
    void Place(Vec3 at) { camera->transform().SetPosition(at); }
};

TEST(OffroadGround, TheGroundIsChunksUnderOneColliderAndTheMeshNearTheCameraIsTheFullOne) {
    GroundRig rig;
    ASSERT_NE(rig.detail, nullptr);
    ASSERT_NE(rig.ground->GetComponent<engine::TerrainCollider>(), nullptr);
    EXPECT_EQ(rig.detail->chunks.size(), 16u) << "96 cells in chunks of 24";
    EXPECT_EQ(rig.ground->transform().childCount(), 16);
    // Past the start (each level shown once), the chunk under the camera draws every corner and the
    // far corner of the field a coarser mesh.
    rig.h.Frames(6);
    EXPECT_EQ(rig.detail->LevelOf(5), 0);
    EXPECT_GT(rig.detail->LevelOf(15), 0);
    // Far away, everything is coarse; back again, full.
    rig.Place(kOverChunk5 + Vec3(0, 3000, 0));
    rig.h.Frames(1);
    for (size_t i = 0; i < rig.detail->chunks.size(); ++i) EXPECT_EQ(rig.detail->LevelOf(i), 3) << i;
    rig.Place(kOverChunk5);
    rig.h.Frames(1);
    EXPECT_EQ(rig.detail->LevelOf(5), 0);
    // A still camera changes nothing.
    const long long before = rig.detail->changes;
    rig.h.Frames(30);
    EXPECT_EQ(rig.detail->changes, before);
    EXPECT_EQ(rig.h.Errors(), 0);
}

TEST(OffroadGround, WhileTheLevelStartsEachLevelOfDetailIsShownOnceAndWithoutACameraNothingChanges) {
    GroundRig rig;
    rig.camera->gameObject().SetActive(false);
    std::set<int> shown;
    for (int f = 0; f < 6; ++f) {
        rig.h.Frame();
        shown.insert(rig.detail->LevelOf(0));
    }
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3}));
    const long long before = rig.detail->changes;
    rig.h.Frames(5);
    EXPECT_EQ(rig.detail->changes, before);
}

}  // namespace
