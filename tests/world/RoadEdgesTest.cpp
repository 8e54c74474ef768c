#include <gtest/gtest.h>

#include <cmath>

#include "harness/Harness.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "world/Build.h"
#include "world/Ground.h"
#include "world/Kit.h"

namespace world = velmorin::world;
using engine::Vec3;

namespace {

struct Edges {
    harness::Harness h;
    std::vector<Vec3> kerb, paint;  // corners in world space, by slot

    explicit Edges(const std::vector<world::Road>& roads) {
        auto& e = h.engine();
        {
            engine::Engine::BuildScope build(e);
            auto m = velmorin::kit::Material("Test/Road", {0.3f, 0.3f, 0.3f, 1});
            const world::RoadLook look{m, m, m, velmorin::kit::Material("Test/Line", {1, 1, 1, 1}), m, nullptr,
                                       velmorin::kit::Material("Test/Kerb", {0.8f, 0.8f, 0.8f, 1})};
            world::BuildRoads(e, look, roads, world::Empty(e, "Level", nullptr));
        }
        h.Frame();
        engine::GameObject* edges = h.FindPath("Level/RoadEdges");
        if (!edges) return;
        auto* r = edges->GetComponent<engine::MeshRenderer>();
        if (!r || !r->mesh) return;
        EXPECT_EQ(r->sharedMaterials().size(), 2u);
        const engine::MeshGeometry g = r->mesh->BuildGeometry();
        for (size_t s = 0; s < g.submeshes.size() && s < 2; ++s)
            for (uint32_t i = 0; i < g.submeshes[s].indexCount; ++i)
                (s == 0 ? kerb : paint).push_back(g.positions[g.indices[g.submeshes[s].firstIndex + i]]);
    }
};

/// Whether some triangle of `tris` (seen from above) holds the point (x, z).
bool Covers(const std::vector<Vec3>& tris, float x, float z) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec3 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        const auto side = [&](Vec3 p, Vec3 q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
        const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
        const bool neg = d0 < 0 || d1 < 0 || d2 < 0, pos = d0 > 0 || d1 > 0 || d2 > 0;
        if (!(neg && pos) && (d0 != 0 || d1 != 0 || d2 != 0)) return true;
    }
    return false;
}

}  // namespace

TEST(RoadEdges, KerbsLineBothEdgesAndLeaveJunctionsOpen) {
    // A straight road north with a side road joining it from the east at z = 50.
    const Edges t({{{{0, 0, 0}, {0, 0, 100}}, 10, "asphalt"}, {{{0, 0, 50}, {60, 0, 50}}, 8, "asphalt"}});
    ASSERT_FALSE(t.kerb.empty()) << "no kerbs drawn";
    ASSERT_FALSE(t.paint.empty()) << "no lines painted";
    for (const Vec3& p : t.kerb) {
        // Raised a little above the road's top, never sunk in it or standing tall.
        EXPECT_GT(p.y, -0.1f);
        EXPECT_LT(p.y, 0.25f);
    }
    for (size_t i = 0; i + 2 < t.kerb.size(); i += 3) {
        const Vec3 c = (t.kerb[i] + t.kerb[i + 1] + t.kerb[i + 2]) / 3.f;
        // No kerb on either road's surface.
        EXPECT_FALSE(std::abs(c.x) < 4.95f && c.z > -4.9f && c.z < 104.9f) << c.x << "," << c.z;
        EXPECT_FALSE(c.x > -4.9f && std::abs(c.z - 50) < 3.95f) << c.x << "," << c.z;
    }
    // Along both edges of the main road, the far one past the junction too; open at its mouth.
    EXPECT_TRUE(Covers(t.kerb, -5.2f, 50.f));
    EXPECT_TRUE(Covers(t.kerb, -5.2f, 10.f));
    EXPECT_TRUE(Covers(t.kerb, 5.2f, 25.f));
    EXPECT_TRUE(Covers(t.kerb, 5.2f, 75.f));
    EXPECT_FALSE(Covers(t.kerb, 5.2f, 50.f));
    // The side road's kerbs run along it.
    EXPECT_TRUE(Covers(t.kerb, 30.f, 54.2f));
    EXPECT_TRUE(Covers(t.kerb, 30.f, 45.8f));
    // The centre line is dashed: painted at some points down the middle, not at others, and not
    // across the junction.
    int on = 0, off = 0;
    for (float z = 5; z < 45; z += 0.5f) (Covers(t.paint, 0, z) ? on : off)++;
    EXPECT_GT(on, 10);
    EXPECT_GT(off, 10);
    EXPECT_FALSE(Covers(t.paint, 0, 50.f));
    EXPECT_TRUE(Covers(t.paint, -4.55f, 50.f)) << "the far edge line runs on";
}

TEST(RoadEdges, OnlyAsphaltOnTheGroundGetsThem) {
    const std::vector<world::Road> cases[] = {
        {{{{0, 0, 0}, {0, 0, 60}}, 8, "dirt"}},
        {{{{0, 0, 0}, {0, 0, 60}}, 8, "gravel"}},
        {{{{0, 0, 0}, {0, 0, 60}}, 8, "bridge"}},
        {{{{0, 3, 0}, {0, 3, 60}}, 8, "asphalt"}},  // up on piers: railings, not kerbs
    };
    for (const auto& roads : cases) {
        const Edges t(roads);
        EXPECT_TRUE(t.kerb.empty()) << roads[0].surface << " at " << roads[0].points[0].y;
        // Paved ones keep their own centre strip.
        if (roads[0].surface != "dirt" && roads[0].surface != "gravel") {
            EXPECT_NE(t.h.FindPath("Level/Road0/Segment0/Line"), nullptr) << roads[0].surface;
        }
    }
}
