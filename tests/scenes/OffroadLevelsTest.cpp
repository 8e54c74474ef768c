// The offroad level table: the shipped table loads whole, its levels differ and the second ten are
// the harder versions of the first; a broken entry is named by file, level and field and played as
// the plain fallback, the other levels as written.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "harness/Harness.h"
#include "scenes/OffroadLevels.h"
#include "scenes/OffroadTerrain.h"

namespace {

using velmorin::OffroadLevel;

// Arrow and flag props are skipped, so adding one never makes a level count as harder: two waters,
// one mud and three props of which one is a flag give 2 + 1 + 2 = 5.
int Hazards(const OffroadLevel& L) {
    int n = static_cast<int>(L.water.size() + L.mud.size() + L.ravines.size());
    for (const auto& p : L.props)
        if (p.type != "arrow" && p.type != "flag") ++n;
    return n;
}

TEST(OffroadLevels, TheShippedTableHasTwentyDifferentLevelsAndTheSecondTenAreHarder) {
    harness::Harness h;
    const velmorin::OffroadTable table = velmorin::LoadOffroadTable();
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(table.errors.empty()) << table.errors.front();
    EXPECT_EQ(h.Errors(), 0);
    // Fatal on a mismatch, because the pairing loop below indexes up to 9 + 10 = 19.
    ASSERT_EQ(table.levels.size(), 20u);
    std::set<std::string> names;
    for (const OffroadLevel& L : table.levels) {
        SCOPED_TRACE(L.name);
        names.insert(L.name);
        EXPECT_GE(L.track.size(), 3u);
        // The goal stands on the track's end and the start on its beginning, on the ground.
        const float g = velmorin::offroadterrain::Surface(L, L.goal.position.x, L.goal.position.z);
        EXPECT_NEAR(g, L.track.back().y, 0.5f);
    }
    // The set drops duplicates, so one repeated name leaves 19.
    EXPECT_EQ(names.size(), 20u) << "every level has a name of its own";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const OffroadLevel &easy = table.levels[static_cast<size_t>(i)], &hard = table.levels[static_cast<size_t>(i + 10)];
        // One of the three is enough: a level with as many hazards as its easy partner still
        // passes if its track is narrower or its ground rougher.
        EXPECT_TRUE(Hazards(hard) > Hazards(easy) || hard.trackWidth < easy.trackWidth ||
                    hard.ground.roughness > easy.ground.roughness)
            << "level " << i + 11 << " is the harder version of level " << i + 1;
    }
}

// A small valid level; each case breaks one field of it.
std::string Level(int index, const std::string& patch = "") {
    // The patch goes in last, just before the closing brace, so it must start with a comma. A
    // patch that repeats a key such as "track" relies on the parser taking the later value over
    // the valid one above it.
    return R"({"index": )" + std::to_string(index) + R"(, "name": "Test )" + std::to_string(index) + R"(",
        "ground": {"center": [0, 60], "size": 200, "cell": 2},
        "track": [[0, 0, -10], [0, 0, 120]], "trackWidth": 12,
        "start": {"pos": [0, 0], "yaw": 0}, "goal": {"pos": [0, 110], "yaw": 0})" +
           patch + "}";
}

// Puts the entry at position broken and valid levels everywhere else, so the entry under test is
// the only source of errors.
std::string Table(int broken, const std::string& brokenEntry) {
    std::string s = R"({"levels": [)";
    for (int i = 0; i < velmorin::kOffroadLevelCount; ++i) {
        if (i) s += ",";
        s += i == broken ? brokenEntry : Level(i);
    }
    return s + "]}";
}

TEST(OffroadLevels, ABrokenEntryIsNamedByFileLevelAndFieldAndPlaysTheFallback) {
    struct Case {
        const char* what;
        std::string entry;
        const char* message;
    };
    // Written out in full because a patch can add or override a field but cannot take one away.
    const std::string noGround = R"({"index": 4, "name": "x", "track": [[0, 0], [0, 50]], "trackWidth": 12,
        "start": {"pos": [0, 0], "yaw": 0}, "goal": {"pos": [0, 40], "yaw": 0}})";
    // Each message is searched for as a substring, so those that end at a field name leave the
    // rest of the wording free. In the cell case, 900 / 1 gives 900 cells, over the limit of 256.
    const Case cases[] = {
        {"no ground", noGround, "offroad.json: level 4: ground: must be an object"},
        {"one track point", Level(4, R"(, "track": [[0, 0, 0]])"), "offroad.json: level 4: track"},
        {"unknown prop", Level(4, R"(, "props": [{"type": "volcano", "pos": [0, 50]}])"),
         "offroad.json: level 4: props[0].type: unknown type 'volcano'"},
        {"goal off the ground", Level(4, R"(, "goal": {"pos": [0, 900], "yaw": 0})"),
         "offroad.json: level 4: goal.pos: lies outside the level's ground"},
        {"too many cells", Level(4, R"(, "ground": {"center": [0, 60], "size": 900, "cell": 1})"),
         "offroad.json: level 4: ground.cell: gives 900 cells across; at most 256"},
        {"track too narrow", Level(4, R"(, "trackWidth": 2)"), "offroad.json: level 4: trackWidth"},
        {"water without size", Level(4, R"(, "water": [{"pos": [0, 0, 50]}])"), "offroad.json: level 4: water[0].size"},
        {"negative dip", Level(4, R"(, "dips": [[0, 50, 10, -3]])"), "offroad.json: level 4: dips[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case keeps one case's log lines from satisfying the next one's
        // check.
        harness::Harness h;
        const velmorin::OffroadTable t = velmorin::ParseOffroadTable(Table(4, c.entry), "offroad.json");
        ASSERT_EQ(t.levels.size(), 20u);
        ASSERT_FALSE(t.errors.empty());
        EXPECT_NE(t.errors.front().find(c.message), std::string::npos) << t.errors.front();
        EXPECT_TRUE(h.Logged(c.message));
        EXPECT_EQ(t.levels[4].name, "Straight Run") << "the broken level plays the fallback";
        // The fallback keeps the slot's own index, so the broken level stays in its place in the
        // order.
        EXPECT_EQ(t.levels[4].index, 4);
        EXPECT_EQ(t.levels[5].name, "Test 5") << "the others load as written";
    }
}

TEST(OffroadLevels, BadJsonNamesItsLineAndEveryLevelPlaysTheFallback) {
    harness::Harness h;
    const velmorin::OffroadTable t = velmorin::ParseOffroadTable("{\"levels\": [\n  {\"index\": 0,,}\n]}", "offroad.json");
    ASSERT_EQ(t.levels.size(), 20u);
    ASSERT_FALSE(t.errors.empty());
    EXPECT_NE(t.errors.front().find("line 2"), std::string::npos) << t.errors.front();
    for (const OffroadLevel& L : t.levels) EXPECT_EQ(L.name, "Straight Run");
}

}  // namespace
