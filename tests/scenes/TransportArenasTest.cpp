// The on-foot arenas: the shipped table, broken entries, the arenas' place beside their roads and
// markers, and their navigation meshes in the built level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "harness/Harness.h"
#include "platform/nav/NavMesh.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FightArea.h"
#include "scenes/TransportArenas.h"
#include "scenes/TransportFixture.h"
#include "scenes/TransportLevels.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using velmorin::ArenaBox;
using velmorin::TransportArena;

/// Distance from the flat point p to the box, seen from above (0 inside).
float FlatDistanceToBox(Vec3 p, const ArenaBox& b) {
    // Turns the offset into the box's own axes, then takes off half of each side, so a negative
    // value means inside along that axis. With a 4 by 2 m box at yaw 0 and a point 5 m right and 5
    // m ahead, x is 3, z is 4 and the distance is 5.
    const float a = b.yaw * engine::kDeg2Rad;
    const Vec3 d = p - b.center;
    const float x = std::abs(d.x * std::cos(a) - d.z * std::sin(a)) - b.size.x * 0.5f;
    const float z = std::abs(d.x * std::sin(a) + d.z * std::cos(a)) - b.size.z * 0.5f;
    return glm::length(Vec2(std::max(x, 0.f), std::max(z, 0.f)));
}

/// Distance from the box to the polyline, seen from above (sampled along the box's outline).
float FlatDistanceToRoad(const ArenaBox& b, const std::vector<Vec3>& points) {
    // Tries a 9 by 9 grid of points over the whole box, inside included, so a road running through
    // the middle is noticed too. On a 4 m side the points are 0.5 m apart. With fewer than two
    // road points the start value of 1e9 comes back.
    float best = 1e9f;
    const float a = b.yaw * engine::kDeg2Rad;
    const Vec3 right(std::cos(a), 0, -std::sin(a)), fwd(std::sin(a), 0, std::cos(a));
    for (int i = 0; i <= 8; ++i)
        for (int k = 0; k <= 8; ++k) {
            const Vec3 q = b.center + right * (b.size.x * (float(i) / 8 - 0.5f)) + fwd * (b.size.z * (float(k) / 8 - 0.5f));
            for (size_t s = 0; s + 1 < points.size(); ++s) {
                Vec3 p0 = points[s], p1 = points[s + 1], qq = q;
                p0.y = p1.y = qq.y = 0;
                const Vec3 ab = p1 - p0;
                // The clamp keeps the foot of the perpendicular on the segment. The small floor on
                // the divisor covers two equal road points: t is then 0 and the distance is to
                // that point.
                const float t = std::clamp(glm::dot(qq - p0, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.f, 1.f);
                best = std::min(best, glm::length(p0 + ab * t - qq));
            }
        }
    return best;
}

}  // namespace

// Goes through the shipped levels part by part, builds each arena's cover in world space with
// FrameOf and ArenaCoverBoxes, and measures the gaps from there. Names and ranges are gathered
// over all levels and judged at the end.
TEST(TransportArenas, EveryOnFootPartHasAnArenaClearOfItsRoadsAndSpots) {
    harness::Harness h;
    const auto table = velmorin::LoadTransportArenas();
    const auto levels = velmorin::LoadTransportLevels();
    EXPECT_TRUE(table.errors.empty()) << table.errors.front();
    std::set<std::string> names;
    std::set<float> ranges;
    for (const velmorin::TransportLevel& L : levels.levels)
        for (size_t k = 0; k < L.onFoot.size(); ++k) {
            SCOPED_TRACE("level " + std::to_string(L.index) + " part " + std::to_string(k));
            const TransportArena* a = table.Find(L.index, int(k));
            // Has to be an ASSERT: the pointer is dereferenced from the next line on.
            ASSERT_NE(a, nullptr) << "an on-foot part without an arena fights on open ground";
            names.insert(a->name);
            ranges.insert(a->range);
            const velmorin::TransportOnFoot& f = L.onFoot[k];
            EXPECT_EQ(a->enemies.size(), f.enemies.size()) << "the level counts its enemies";
            const velmorin::ArenaFrame frame = velmorin::FrameOf(f);
            const auto foes = velmorin::ArenaEnemyPoses(L, int(k), a);
            int tall = 0;
            for (const velmorin::ArenaCover& c : a->cover)
                for (const ArenaBox& b : velmorin::ArenaCoverBoxes(frame, c)) {
                    SCOPED_TRACE(c.type);
                    // Adds 1 for a box higher than 1.7 m and 0 for a lower one, so the count runs
                    // over the boxes of all the arena's covers together.
                    tall += b.size.y > 1.7f;
                    // Clear of every road by its half width and half a metre, so the car is never
                    // boxed in, and of the spots where people and the car stand.
                    for (const velmorin::TransportRoad& r : L.roads)
                        EXPECT_GT(FlatDistanceToRoad(b, r.points), r.width * 0.5f + 0.5f);
                    // These gaps run from the edge of the box, not its centre, and a spot inside a
                    // box gives 0, so it fails as well.
                    EXPECT_GT(FlatDistanceToBox(f.player.position, b), 1.f) << "the driver's spot";
                    EXPECT_GT(FlatDistanceToBox(f.returnMarker, b), 2.f) << "the way back";
                    EXPECT_GT(FlatDistanceToBox(f.car.position, b), 3.f) << "the car's spot";
                    for (const velmorin::TransportPose& en : foes) EXPECT_GT(FlatDistanceToBox(en.position, b), 0.6f) << "an enemy";
                }
            EXPECT_GE(tall, 3) << "enough cover to hide behind";
            // Near and far: the enemies stand at different distances from the driver.
            float nearest = 1e9f, farthest = 0;
            for (const velmorin::TransportPose& en : foes) {
                const float d = glm::length(en.position - f.player.position);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
            // Also demands at least two enemies: with one the difference is 0, and with none it is
            // far below zero.
            EXPECT_GT(farthest - nearest, 4.f);
        }
    // A set counts equal names once, so two parts that share an arena name would bring this under
    // six.
    EXPECT_EQ(names.size(), 6u) << "six arenas of their own";
    EXPECT_GE(ranges.size(), 4u) << "fought at different distances";
    EXPECT_EQ(h.Errors(), 0);
}

// Cover is given as metres to the driver's side and metres ahead of the marker. At yaw 90 ahead is
// +x and right is -z, so the crate at (8, 5) lands at x = 10 + 5 = 15 and z = 20 - 8 = 12, and its
// yaw is 90 + 30 = 120.
TEST(TransportArenas, AMovedMarkerTakesItsArenaAlongAndTheOtherSideMirrorsIt) {
    velmorin::TransportOnFoot f;
    f.marker = {Vec3(10, 0, 20), 90};
    f.player = {Vec3(10, 0, 13), 90};  // to the marker's right (facing +x, right is -z)
    const velmorin::ArenaCover crate{"crates", Vec2(8, 5), 30, 0};
    const ArenaBox at = velmorin::ArenaCoverBoxes(velmorin::FrameOf(f), crate)[0];
    EXPECT_NEAR(at.center.x, 15, 1e-4f);
    EXPECT_NEAR(at.center.z, 12, 1e-4f);
    EXPECT_NEAR(at.yaw, 120, 1e-4f);
    // The marker and its driver's spot moved and turned with their road.
    velmorin::TransportOnFoot moved = f;
    moved.marker = {Vec3(-40, 0, 5), 0};
    // The driver is now also 4 m ahead of the marker, which must not shift the cover: x = -40 + 8
    // = -32 and z = 5 + 5 = 10.
    moved.player = {Vec3(-33, 0, 9), 0};
    const ArenaBox there = velmorin::ArenaCoverBoxes(velmorin::FrameOf(moved), crate)[0];
    EXPECT_NEAR(there.center.x, -32, 1e-4f);
    EXPECT_NEAR(there.center.z, 10, 1e-4f);
    EXPECT_NEAR(there.yaw, 30, 1e-4f);
    // The driver set down on the left: the arena is on the left, turned the other way.
    velmorin::TransportOnFoot left = moved;
    // Just the driver's side changes, from 7 m right to 7 m left. The sideways 8 m and the crate's
    // own 30 degrees change sign, while the 5 m ahead stays.
    left.player.position = Vec3(-47, 0, 9);
    const ArenaBox mirrored = velmorin::ArenaCoverBoxes(velmorin::FrameOf(left), crate)[0];
    EXPECT_NEAR(mirrored.center.x, -48, 1e-4f);
    EXPECT_NEAR(mirrored.center.z, 10, 1e-4f);
    EXPECT_NEAR(mirrored.yaw, -30, 1e-4f);
}

TEST(TransportArenas, BrokenEntriesAreNamedAndLeftOut) {
    struct Case {
        const char* name;
        const char* text;
        // How many arenas must survive the parse: 1 where the fault is in a later entry or inside
        // the arena, 0 where the arena itself cannot be used.
        size_t arenas;
        const char* error;  // part of the first error
    };
    // The order matters: the checks after the loop pick the unknown cover and the broken enemy by
    // their indices, 6 and 7. Add new cases at the end.
    const Case cases[] = {
        {"not JSON", "{\"arenas\": [", 0, "arenas.json: not valid JSON"},
        {"no list", "{\"arenas\": 3}", 0, "arenas.json: arenas: must be a list"},
        {"no level", R"({"arenas": [{"center": [1, 2], "size": [20, 20]}]})", 0, "level 0: arenas[0].level"},
        {"size out of range", R"({"arenas": [{"level": 1, "center": [1, 2], "size": [2, 90]}]})", 0,
         "level 1: arenas[0].size: each side must be from 8 to 120 m"},
        {"too far from the marker", R"({"arenas": [{"level": 1, "center": [1, 900], "size": [20, 20]}]})", 0,
         "level 1: arenas[0].center"},
        {"a second arena for one part",
         R"({"arenas": [{"level": 1, "center": [1, 2], "size": [20, 20]}, {"level": 1, "center": [1, 2], "size": [20, 20]}]})", 1,
         "level 1: arenas[1].part: a second arena"},
        {"unknown cover",
         R"({"arenas": [{"level": 1, "center": [1, 2], "size": [20, 20], "cover": [{"type": "tank", "at": [1, 1]}, {"type": "crate", "at": [3, 3]}]}]})",
         1, "level 1: arenas[0].cover[0].type"},
        {"a broken enemy",
         R"({"arenas": [{"level": 1, "center": [1, 2], "size": [20, 20], "enemies": [{"at": [1, 1]}, {"at": [1, 1], "tactic": "dance"}]}]})",
         1, "level 1: arenas[0].enemies[1].tactic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The harness must exist before the parse, because the same error text is looked for
        // twice: in the returned list and in what the harness logged.
        harness::Harness h;
        const auto t = velmorin::ParseTransportArenas(c.text, "arenas.json");
        EXPECT_EQ(t.arenas.size(), c.arenas);
        ASSERT_FALSE(t.errors.empty());
        EXPECT_NE(t.errors.front().find(c.error), std::string::npos) << t.errors.front();
        EXPECT_TRUE(h.Logged(c.error));
    }
    // What is left of a broken arena stands: the good crate, and no half set of enemies.
    harness::Harness h;
    const auto t = velmorin::ParseTransportArenas(cases[6].text, "arenas.json");
    ASSERT_EQ(t.arenas.size(), 1u);
    // The unknown "tank" is dropped alone and the crate beside it stays.
    EXPECT_EQ(t.arenas[0].cover.size(), 1u);
    const auto e = velmorin::ParseTransportArenas(cases[7].text, "arenas.json");
    ASSERT_EQ(e.arenas.size(), 1u);
    // Enemies are all or nothing: the first entry is good, yet the bad tactic of the second
    // empties the whole list.
    EXPECT_TRUE(e.arenas[0].enemies.empty());
}

// Loads every level that has an on-foot part and asks the baked mesh for paths from the driver's
// spot of the first part. Only whether a path exists is checked, so the same vector serves for all
// the queries.
TEST(TransportArenas, InTheBuiltLevelEveryEnemyAndTheWayBackCanBeWalkedToFromTheDriversSpot) {
    const auto levels = velmorin::LoadTransportLevels();
    for (const velmorin::TransportLevel& L : levels.levels) {
        if (L.onFoot.empty()) continue;
        SCOPED_TRACE("level " + std::to_string(L.index));
        velmorin::testing::TransportRun run(L.index, L.index);
        run.h.Frames(2);
        auto* area = run.h.engine().FindObjectOfType<shooter::FightArea>();
        ASSERT_NE(area, nullptr);
        const auto& mesh = area->mesh();
        ASSERT_TRUE(mesh) << "the arena baked its navigation mesh";
        EXPECT_GE(area->coverSpots().size(), 8u);
        const velmorin::TransportOnFoot& f = L.onFoot[0];
        std::vector<Vec3> way;
        EXPECT_TRUE(mesh->FindPath(f.player.position, f.returnMarker, way)) << "the way back";
        int enemies = 0;
        for (auto* ai : run.h.engine().FindObjectsOfType<shooter::EnemyAI>(true)) {
            SCOPED_TRACE(ai->gameObject().name);
            ++enemies;
            // Compares the pointers, so an equal mesh baked a second time would not pass.
            EXPECT_EQ(ai->navMesh, mesh) << "it walks the arena's mesh";
            EXPECT_FALSE(ai->coverSpots.empty());
            EXPECT_TRUE(mesh->FindPath(f.player.position, ai->transform().position(), way));
        }
        EXPECT_EQ(enemies, L.enemies);
        EXPECT_EQ(run.h.Errors(), 0);
    }
}
