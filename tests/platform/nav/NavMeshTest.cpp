#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavMesh.h"

using engine::Vec2;
using engine::Vec3;

namespace {

float PathLength(const std::vector<Vec3>& c) {
    float len = 0;
    for (size_t i = 1; i < c.size(); ++i) len += glm::length(c[i] - c[i - 1]);
    return len;
}

/// Distance of (x, z) from the segment a-b, seen from above.
float FlatDistance(Vec3 p, Vec3 a, Vec3 b) {
    p.y = a.y = b.y = 0;
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.f, 1.f);
    return glm::length(a + ab * t - p);
}

}  // namespace

TEST(NavMesh, APathGoesRoundAWallAndKeepsClearOfItsEnds) {
    nav::Geometry g;
    g.AddFloor({-20, -20}, {20, 20}, 0);
    g.AddBox({0, 1.5f, 0}, {12, 3, 0.5f});  // across the straight line from start to goal
    std::string error;
    const auto mesh = nav::NavMesh::Build(g, {}, &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_GT(mesh->polygonCount(), 1);

    const Vec3 from(0, 0, -8), to(0, 0, 8);
    EXPECT_FALSE(mesh->StraightWalk(from, to));
    std::vector<Vec3> path;
    ASSERT_TRUE(mesh->FindPath(from, to, path));
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(path.front().x, from.x, 0.3f);
    EXPECT_NEAR(path.back().z, to.z, 0.3f);
    // It passes an end of the wall, a person's radius clear of it, and no leg crosses the wall.
    bool roundAnEnd = false;
    for (const Vec3& c : path) roundAnEnd |= std::abs(c.x) >= 6.f + 0.35f && std::abs(c.z) < 1.f;
    EXPECT_TRUE(roundAnEnd);
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec3 a = path[i - 1], b = path[i];
        if ((a.z < -0.25f) != (b.z < -0.25f)) {
            const float x = a.x + (b.x - a.x) * ((-0.25f - a.z) / (b.z - a.z));
            EXPECT_GT(std::abs(x), 6.f) << "leg " << i << " goes through the wall";
        }
    }
    // Not a wild detour: about the way round one end.
    EXPECT_LT(PathLength(path), 2 * std::hypot(6.5f, 8.f) + 1.f);

    // With the wall gone the way is straight.
    nav::Geometry open;
    open.AddFloor({-20, -20}, {20, 20}, 0);
    const auto plain = nav::NavMesh::Build(open);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->StraightWalk(from, to));
    ASSERT_TRUE(plain->FindPath(from, to, path));
    EXPECT_EQ(path.size(), 2u);
}

TEST(NavMesh, NoPathLeadsIntoAClosedBoxButOneLeadsThroughItsDoor) {
    const auto pen = [](bool door) {
        nav::Geometry g;
        g.AddFloor({-20, -20}, {20, 20}, 0);
        // Four walls round a 6 m square; with `door` the south wall leaves a 2 m gap.
        g.AddBox({0, 1.5f, 3}, {6.4f, 3, 0.4f});
        g.AddBox({-3, 1.5f, 0}, {0.4f, 3, 6.4f});
        g.AddBox({3, 1.5f, 0}, {0.4f, 3, 6.4f});
        if (door) {
            g.AddBox({-2.1f, 1.5f, -3}, {2.2f, 3, 0.4f});
            g.AddBox({2.1f, 1.5f, -3}, {2.2f, 3, 0.4f});
        } else {
            g.AddBox({0, 1.5f, -3}, {6.4f, 3, 0.4f});
        }
        return nav::NavMesh::Build(g);
    };
    const Vec3 outside(0, 0, -12), inside(0, 0, 0);
    std::vector<Vec3> path{Vec3(1.f)};
    const auto shut = pen(false);
    ASSERT_TRUE(shut);
    EXPECT_FALSE(shut->FindPath(outside, inside, path));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(shut->FindPath(inside, outside, path));
    Vec3 snapped;
    EXPECT_TRUE(shut->Nearest(inside, snapped)) << "the floor inside is walkable, only not reachable";

    const auto open = pen(true);
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->FindPath(outside, inside, path));
    // The last leg comes in through the door.
    bool throughDoor = false;
    for (size_t i = 1; i < path.size(); ++i) throughDoor |= FlatDistance(Vec3(0, 0, -3), path[i - 1], path[i]) < 0.6f;
    EXPECT_TRUE(throughDoor);
}

TEST(NavMesh, BadShapesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        nav::Geometry g;
        nav::BuildSettings s;
    };
    nav::Geometry badIndex;
    badIndex.vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    badIndex.triangles = {0, 1, 7};
    nav::Geometry nan;
    nan.AddFloor({0, 0}, {1, 1}, std::nanf(""));
    nav::Geometry tooSmall;  // a floor narrower than a person
    tooSmall.AddFloor({0, 0}, {0.5f, 0.5f}, 0);
    nav::Geometry huge;
    huge.AddFloor({-1e5f, -1e5f}, {1e5f, 1e5f}, 0);
    nav::Geometry floor;
    floor.AddFloor({0, 0}, {5, 5}, 0);
    nav::BuildSettings zeroCell;
    zeroCell.cellSize = 0;
    const Case cases[] = {
        {"nothing", {}, {}},          {"a vertex index out of range", badIndex, {}},
        {"not a number", nan, {}},    {"too small to stand on", tooSmall, {}},
        {"too big a grid", huge, {}}, {"zero cell size", floor, zeroCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(nav::NavMesh::Build(c.g, c.s, &error));
        EXPECT_FALSE(error.empty());
    }
}
