#include <gtest/gtest.h>

#include "world/RoadGraph.h"

using velmorin::world::Road;
using velmorin::world::RoadGraph;
using engine::Vec3;

// A small town: a main street, a side street off it, a crossing street, a bridge high over the
// main street and a lane on its own.
TEST(RoadGraph, JoinsRoadsThatMeetAndNotThoseThatPassOver) {
    const std::vector<Road> roads = {
        {{{0, 0, 0}, {0, 0, 200}}, 10, "asphalt"},                     // 0 main street
        {{{0, 0, 80}, {60, 0, 80}}, 8, "asphalt"},                      // 1 side street from its edge
        {{{-50, 0, 150}, {50, 0, 150}}, 8, "asphalt"},                  // 2 crosses the main street
        {{{-40, 0, 40}, {-10, 6, 40}, {10, 6, 40}, {40, 0, 40}}, 8, "bridge"},  // 3 over it, 6 m up
        {{{100, 0, 0}, {100, 0, 90}}, 8, "dirt"},                       // 4 on its own
        {{{60, 0, 80}, {100, 0, 60}}, 8, "dirt"},                       // 5 joins 1 to 4
    };
    const RoadGraph g(roads);
    EXPECT_TRUE(g.Joined(0, 1));
    EXPECT_TRUE(g.Joined(0, 2)) << "crossing centre lines at one height meet";
    EXPECT_FALSE(g.Joined(0, 3)) << "a bridge over a road is no junction";
    EXPECT_TRUE(g.Joined(0, 4)) << "through the side street and the dirt track";
    const RoadGraph alone({roads[0], roads[3], roads[4]});
    EXPECT_FALSE(alone.Joined(0, 2));

    struct Case {
        const char* what;
        Vec3 p;
        int road;
    };
    const Case cases[] = {
        {"on the main street", {3, 0, 120}, 0},
        {"past its edge", {6, 0, 120}, -1},
        {"on the bridge deck", {0, 6, 40}, 3},
        {"under the bridge, on the street", {0, 0, 40}, 0},
        {"in a field", {50, 0, 20}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(g.RoadAt(c.p), c.road);
    }
    EXPECT_TRUE(g.Reachable({0, 0, 0}, {100, 0, 10}));
    EXPECT_FALSE(alone.Reachable({0, 0, 0}, {100, 0, 10}));
    EXPECT_FALSE(g.Reachable({50, 0, 20}, {0, 0, 0})) << "from off the road nothing is reachable";
    EXPECT_TRUE(g.Reachable({0, 0, 0}, {9, 0, 120}, 5)) << "a bay beside the road, within the slack";
    EXPECT_NEAR(g.DistanceToRoad({15, 0, 120}), 10.f, 1e-3f);
}
