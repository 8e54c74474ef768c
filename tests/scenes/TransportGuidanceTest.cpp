// The transport HUD's guidance through whole levels: which goal the arrow leads to, in order, and
// what it follows (the car, or the driver on foot).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "scenes/TransportFixture.h"
#include "world/Hud.h"

namespace {

using engine::Vec3;
using velmorin::testing::TransportRun;

float Flat(const Vec3& a, const Vec3& b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

/// The goals the guide led to while the level was played, by name, each once in the order they came.
struct GoalLog {
    std::vector<std::string> seen;
    void Note(const std::string& name) {
        if (seen.empty() || seen.back() != name) seen.push_back(name);
    }
    std::string Joined() const {
        std::string s;
        for (const std::string& n : seen) s += (s.empty() ? "" : " > ") + n;
        return s;
    }
};

velmorin::world::hud::Guide* GuideOf(TransportRun& run) {
    engine::GameObject* hud = run.h.FindPath("TransportHud/Hud");
    return hud ? hud->GetComponent<velmorin::world::hud::Guide>() : nullptr;
}

}  // namespace

TEST(TransportGuidance, TheArrowLeadsToEachGoalOfTheLevelInTurn) {
    struct Case {
        int level;
        const char* order;
    };
    const Case cases[] = {
        {0, "marker > way back > truck"},      // an on-foot part on the way
        {8, "pallet > square > truck"},        // the forklift's lift first
        {9, "jeep's bay > truck"},             // the jeep parked before the police car takes over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TransportRun run(c.level, c.level);
        velmorin::world::hud::Guide* guide = GuideOf(run);
        ASSERT_NE(guide, nullptr);
        const velmorin::TransportLevel& L = run.L();
        GoalLog log;
        bool followedOnFoot = false, hiddenInFight = false;
        run.onStep = [&] {
            engine::GameObject* walker = run.h.FindPath("FPSMain/Player");
            const bool onFoot = walker && walker->activeInHierarchy();
            if (onFoot && guide->follow.Get() == walker) followedOnFoot = true;
            if (!guide->hasGoal()) {
                hiddenInFight |= onFoot;
                return;
            }
            const Vec3 g = guide->goal();
            if (!L.onFoot.empty() && Flat(g, L.onFoot[0].marker.position) < 0.5f) log.Note("marker");
            else if (!L.onFoot.empty() && Flat(g, L.onFoot[0].returnMarker) < 0.5f) log.Note("way back");
            else if (L.hasLift && Flat(g, L.lift.drop.position) < 0.5f) log.Note("square");
            else if (L.hasHandover && Flat(g, L.handover.bay.position) < 0.5f) log.Note("jeep's bay");
            else if (Flat(g, L.truck.pose.position) < 0.5f) log.Note("truck");
            else if (L.hasLift) log.Note("pallet");
            else log.Note("somewhere else");
        };
        ASSERT_TRUE(run.PlayToSuccess(L.time));
        EXPECT_EQ(log.Joined(), c.order);
        if (!L.onFoot.empty()) {
            EXPECT_TRUE(followedOnFoot) << "on foot it leads from the driver";
            EXPECT_TRUE(hiddenInFight) << "no goal while the enemies stand";
        }
    }
}
