// Static scenery is synced only when its transform, or one above it, is written: every way a
// game moves a static collider must still reach the physics on the next step.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

struct Scenery {
    phystest::World w;
    GameObject& top = w.e.CreateObject("Top");
    GameObject& mid = w.e.CreateObject("Mid", &top);
    GameObject& wall = w.Box("Wall", {0, 0, 0}, {1, 1, 1}, 0, false, &mid);
    GameObject& elsewhere = w.e.CreateObject("Elsewhere");
    Scenery() {
        elsewhere.transform().localPosition = {0, 0, 40};
        w.Steps(2);
    }
    /// Whether a ray straight down at (x, z) meets the wall.
    bool WallAt(float x, float z) {
        engine::RaycastHit hit;
        return w.physics.Raycast({x, 10, z}, {0, -1, 0}, hit, 20) && hit.collider->gameObject().name == "Wall";
    }
};

TEST(SceneryMoves, EveryWayOfMovingReachesThePhysicsOnTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(Scenery&)> move;
        float x, z;  // where the wall is afterwards
        bool leaves = true;  // not over the origin any more
    };
    const Case cases[] = {
        {"its own position", [](Scenery& s) { s.wall.transform().localPosition = {5, 0, 0}; }, 5, 0},
        {"a compound add", [](Scenery& s) { s.wall.transform().localPosition += Vec3(0, 0, 7); }, 0, 7},
        {"its parent's position", [](Scenery& s) { s.mid.transform().localPosition = {-6, 0, 0}; }, -6, 0},
        {"the top's rotation",
         [](Scenery& s) {
             s.wall.transform().localPosition = {4, 0, 0};
             s.w.Steps(1);
             s.top.transform().SetLocalEulerAngles({0, 90, 0});  // +X turns to -Z
         },
         0, -4},
        {"the top's world placement", [](Scenery& s) { s.top.transform().SetPosition({3, 0, 3}); }, 3, 3},
        {"a new parent", [](Scenery& s) { s.wall.transform().SetParent(&s.elsewhere.transform(), false); }, 0, 40},
        {"a new parent that then moves",
         [](Scenery& s) {
             s.wall.transform().SetParent(&s.elsewhere.transform(), false);
             s.w.Steps(1);
             s.elsewhere.transform().localPosition = {9, 0, 40};
         },
         9, 40},
        {"a scale on its parent", [](Scenery& s) { s.mid.transform().localScale = {8, 1, 1}; }, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenery s;
        ASSERT_TRUE(s.WallAt(0, 0));
        c.move(s);
        s.w.Steps(1);
        EXPECT_TRUE(s.WallAt(c.x, c.z));
        if (c.leaves) {
            EXPECT_FALSE(s.WallAt(0, 0)) << "left behind where it was";
        }
        EXPECT_EQ(s.w.h.Warnings("physics"), 0);
    }
}

TEST(SceneryMoves, AWriteThroughAReferenceIsFoundLateWithAWarning) {
    Scenery s;
    engine::Vec3& raw = s.wall.transform().localPosition;  // past the transform's notice
    raw.x = 5;
    s.w.Steps(30);  // the slow check covers every static collider within 25 steps
    EXPECT_TRUE(s.WallAt(5, 0));
    EXPECT_FALSE(s.WallAt(0, 0));
    EXPECT_EQ(s.w.h.Warnings("moved past its transform"), 1);
}

TEST(SceneryMoves, OnlyWatchedTransformsAreListedOnceAndLeaveWhenDestroyed) {
    Scenery s;
    engine::Engine& e = s.w.e;
    EXPECT_TRUE(s.top.transform().watched()) << "the parents of scenery are watched";
    EXPECT_FALSE(s.elsewhere.transform().watched());
    s.elsewhere.transform().localPosition = {1, 2, 3};
    EXPECT_TRUE(e.MovedTransforms().empty()) << "nobody watches it";
    s.wall.transform().localPosition = {1, 0, 0};
    s.wall.transform().localRotation = engine::EulerDegrees({0, 10, 0});
    s.mid.transform().localScale = {2, 2, 2};
    ASSERT_EQ(e.MovedTransforms().size(), 2u);
    EXPECT_EQ(e.MovedTransforms()[0], &s.wall.transform());
    EXPECT_EQ(e.MovedTransforms()[1], &s.mid.transform());
    e.DestroyImmediate(&s.mid);  // with the wall under it
    EXPECT_TRUE(e.MovedTransforms().empty()) << "a dead transform leaves the list at once";
    s.w.Steps(2);
    EXPECT_FALSE(s.WallAt(0, 0));
}

}  // namespace
