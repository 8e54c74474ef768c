/*
 * Checks the transport level table from both sides: the shipped one must load without errors and
 * hold what the game needs, and faulty JSON must give exact messages and still yield 21 levels.
 * Level, Table, AllBut and Repeat put the faulty texts together, and ParseTransportLevels reads
 * them under the made-up file name t.json. A level's fromTable flag tells whether it was read from
 * the table or replaced by the fallback layout. The last test compares the words in the shipped
 * level names with the levels' data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/Harness.h"
#include "scenes/TransportLevels.h"

namespace {

using velmorin::LoadTransportLevels;
using velmorin::ParseTransportLevels;
using velmorin::TransportLevel;

TEST(TransportLevels, TheShippedTableHasEveryLevelWithoutErrors) {
    // Collects what is logged while the table loads, so the error count below covers the loading
    // itself.
    harness::Harness h;
    const auto table = LoadTransportLevels();
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(table.errors.empty()) << table.errors.front();
    EXPECT_EQ(h.Errors(), 0);
    // Must stop the test on a wrong size, because fixed indices up to 11 are read at the end.
    ASSERT_EQ(table.levels.size(), 21u);
    int onFootLevels = 0, forklifts = 0, cutScenes = 0, anims = 0, handovers = 0;
    for (const TransportLevel& L : table.levels) {
        SCOPED_TRACE("level " + std::to_string(L.index));
        EXPECT_TRUE(L.fromTable);
        EXPECT_FALSE(L.objective.empty());
        EXPECT_GE(L.route.size(), 2u);
        // Each condition adds 0 or 1, so the sums count the levels that have the feature.
        onFootLevels += !L.onFoot.empty();
        forklifts += L.vehicle == "forklift";
        cutScenes += L.opening == velmorin::TransportOpening::CutScene;
        anims += L.opening == velmorin::TransportOpening::Animation;
        handovers += L.hasHandover;
        // A level with no enemies shows its message at the start, so it must read as a start hint.
        if (L.enemies == 0) {
            EXPECT_FALSE(L.message.empty());
        }
    }
    // These are lower limits, not exact counts, so the table can gain more such levels without a
    // change here.
    EXPECT_GE(onFootLevels, 5);
    EXPECT_GE(forklifts, 1);
    EXPECT_GE(cutScenes, 1);
    EXPECT_GE(anims, 1);
    EXPECT_GE(handovers, 1) << "a level starts in a second vehicle";
    // Levels grow: later levels pay more (and leave less spare time on the clock).
    for (size_t i = 1; i < table.levels.size(); ++i) EXPECT_GT(table.levels[i].reward, table.levels[i - 1].reward);
    // Indices start at 0, so these three checks concern the sixth, ninth and twelfth levels.
    // Reordering the table means changing them.
    EXPECT_TRUE(table.levels[5].hasFall);
    EXPECT_TRUE(table.levels[8].hasLift) << "the forklift level moves a pallet";
    EXPECT_EQ(table.levels[11].opening, velmorin::TransportOpening::BrokenTruck);
}

// A small valid level; each case below breaks one field of it.
std::string Level(int index, const std::string& patch = "") {
    // The patch goes after the complete set of fields and must begin with a comma. A key it
    // repeats stands twice in the object, and the cases rely on the later one winning: Level(5, ",
    // \"time\": 5") holds 200 and then 5, and the expected message is about the 5. The base is
    // valid because the route ends at (0, 100), exactly where the truck stands.
    std::string s = R"({"index": )" + std::to_string(index) + R"(, "vehicle": "police", "time": 200, "reward": 100,
        "enemies": 0, "objective": "Drive.", "start": {"pos": [0, 0], "yaw": 0},
        "roads": [{"points": [[0, 0], [0, 100]], "width": 10}], "route": [[0, 0], [0, 100]],
        "truck": {"pos": [0, 100], "yaw": 0})";
    return s + patch + "}";
}

// Wraps entries that are already separated by commas in the outer object that the parser expects.
std::string Table(const std::string& entries) { return R"({"levels": [)" + entries + "]}"; }

// Builds a full table of 21 entries in index order, with brokenEntry in place of the one at
// position broken. The others stay valid, so any error must come from that entry.
std::string AllBut(int broken, const std::string& brokenEntry) {
    std::string out;
    for (int i = 0; i < 21; ++i) out += (i ? "," : "") + (i == broken ? brokenEntry : Level(i));
    return Table(out);
}

// Joins n copies with commas and no trailing comma; n = 0 gives an empty string. It is used to go
// past the limits on list lengths.
std::string Repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

TEST(TransportLevels, EachBrokenFieldIsNamedWithFileAndLevelAndTheRestLoads) {
    struct Case {
        // Position of the entry in the table and also the level number that every message must
        // name, even when the entry itself has no index to read.
        int level;
        std::string entry;
        // Compared whole with the first error, so any change to the parser's wording has to be
        // made here too.
        std::string message;
    };
    // Every case is parsed in a table of its own, so level numbers may recur. Some values sit
    // close to a limit: bounds from -20 to 10 are 30 m wide where 40 is the least; 1e39 is beyond
    // the range of a float; a drop square of 4 by 4 m around (5, 50) reaches from 48 to 52 in z,
    // so a pallet at (6, 52) stands on its edge; with the bounds ending at z = 80, the truck at z
    // = 100 lies outside.
    const Case cases[] = {
        {3, R"({"index": 3})", "t.json: level 3: vehicle: missing"},
        {4, Level(4, R"(, "time": "fast")"), "t.json: level 4: time: must be a number"},
        {5, Level(5, R"(, "time": 5)"), "t.json: level 5: time: must be between 30 and 3600"},
        {6, Level(6, R"(, "vehicle": "tank")"), "t.json: level 6: vehicle: \"tank\" is not one of police, forklift"},
        {7, Level(7, R"(, "reward": 1.5)"), "t.json: level 7: reward: must be a whole number"},
        {8, Level(8, R"(, "props": [{"type": "crate", "pos": [1, 2]}, {"type": "ufo", "pos": [0, 0]}])"),
         "t.json: level 8: props[1].type: unknown type 'ufo'"},
        {9, Level(9, R"(, "pickups": [{"type": "coin", "pos": [1]}])"),
         "t.json: level 9: pickups[0].pos: must be [x, z] or [x, y, z] in metres"},
        {10, Level(10, R"(, "enemies": 2)"), "t.json: level 10: enemies: 2 does not match the 0 enemies placed in onFoot"},
        {11, Level(11, R"(, "truck": {"pos": [50, 100]})"),
         "t.json: level 11: route: must end at the truck's loading point (50, 100)"},
        {12, Level(12, R"(, "onFoot": [{"marker": {"pos": [0, 50]}, "player": {"pos": [5, 55]}, "car": {"pos": [0, 60]},
                          "enemies": [{"pos": [9, 70]}]}])"),
         "t.json: level 12: onFoot[0].returnMarker: missing"},
        {3, Level(3, R"(, "carTag": "Boss")"), "t.json: level 3: carTag: \"Boss\" is not one of PoliceMan"},
        {4, Level(4, R"(, "carTakenAway": "yes")"), "t.json: level 4: carTakenAway: must be true or false"},
        {13, Level(13, R"(, "opening": "fireworks")"),
         "t.json: level 13: opening: \"fireworks\" is not one of intro, anim, cutscene, broken_truck"},
        {14, Level(14, R"(, "water": [{"pos": [0, 0], "size": [10, -1, 10]}])"),
         "t.json: level 14: water[0].size: must be [width, height, length], each above 0 and at most 1000 m"},
        {15, Level(15, R"(, "route": [[0, 0]])"), "t.json: level 15: route: needs at least 2 points"},
        // Bounds: sizes, radii, list lengths and texts that would overflow or eat the memory.
        {14, Level(14, R"(, "failZones": [{"pos": [0, 0], "size": [10, 1e39, 10]}])"),
         "t.json: level 14: failZones[0].size: must be [width, height, length], each above 0 and at most 1000 m"},
        {15, Level(15, R"(, "hills": [[40, 40, 1e39, 5]])"),
         "t.json: level 15: hills[0]: must be [x, z, radius, height] inside the world, with radius above 0 and at most "
         "1000 m and height 0 to 120"},
        {16, Level(16, ", \"props\": [" + Repeat(R"({"type": "crate", "pos": [5, 5]})", 10000) + "]"),
         "t.json: level 16: props: has 10000 entries; at most 1000 are allowed"},
        {17, Level(17, ", \"name\": \"" + std::string(5000, 'n') + "\""),
         "t.json: level 17: name: is 5000 characters long; at most 400 are allowed"},
        {16, R"("level sixteen")", "t.json: level 16: entry: must be an object"},
        {17, Level(17, R"(, "start": {"pos": [0, 0, 9999]})"),
         "t.json: level 17: start.pos: lies outside the world (more than 5000 m out or 500 m up)"},
        {18, Level(18, R"(, "handover": {"start": {"pos": [0, -60]}, "route": [[0, -60], [-9, -8]],
                          "bay": {"pos": [9, -8]}})"),
         "t.json: level 18: handover.route: must end at the bay (9, -8)"},
        {19, Level(19, R"(, "vehicle": "forklift", "handover": {"start": {"pos": [0, -60]},
                          "route": [[0, -60], [-9, -8]], "bay": {"pos": [-9, -8]}})"),
         "t.json: level 19: handover: the forklift levels have one vehicle only"},
        {20, Level(20, R"(, "handover": {"start": {"pos": [0, -60]}, "route": [[0, -60], [-9, -8]]})"),
         "t.json: level 20: handover.bay: missing"},
        // The forklift's pallet and the square it goes to.
        {18, Level(18, R"(, "vehicle": "forklift", "lift": "pallet")"),
         "t.json: level 18: lift: must be an object with pallet and drop"},
        {19, Level(19, R"(, "vehicle": "forklift", "lift": {"drop": {"pos": [5, 50], "size": [4, 2, 4]}})"),
         "t.json: level 19: lift.pallet: missing"},
        {20, Level(20, R"(, "vehicle": "forklift", "lift": {"pallet": {"pos": [0, 20]}, "drop": [5, 50]})"),
         "t.json: level 20: lift.drop: must be an object with pos and size"},
        {0, Level(0, R"(, "vehicle": "forklift", "lift": {"pallet": {"pos": [0, 20]}, "drop": {"pos": [5, 50], "size": [1.5, 2, 4]}})"),
         "t.json: level 0: lift.drop.size: must be at least 2 m wide and long to take the pallet"},
        {1, Level(1, R"(, "lift": {"pallet": {"pos": [0, 20]}, "drop": {"pos": [5, 50], "size": [4, 2, 4]}})"),
         "t.json: level 1: lift: needs \"vehicle\": \"forklift\" (this level has \"police\")"},
        {2, Level(2, R"(, "vehicle": "forklift", "lift": {"pallet": {"pos": [6, 52], "yaw": 30}, "drop": {"pos": [5, 50], "size": [4, 2, 4]}})"),
         "t.json: level 2: lift.pallet: stands in the drop square; it must start outside it"},
        // The edge of the world: a real rectangle, known edge kinds, and everything inside it.
        {3, Level(3, R"(, "bounds": {"min": [-20, -20], "max": [10, 120]})"),
         "t.json: level 3: bounds: must be at least 40 m and at most 3000 m on each side, with max beyond min"},
        {4, Level(4, R"(, "bounds": {"min": [-50, -20], "max": [50, 120], "edge": "lava"})"),
         "t.json: level 4: bounds.edge: must be one of buildings, fence, hills, water"},
        {5, Level(5, R"(, "bounds": {"min": [-50, -20], "max": [50, 120], "edge": ["fence", "water", "hills"]})"),
         "t.json: level 5: bounds.edge: a list names the four sides: south, east, north, west"},
        {6, Level(6, R"(, "bounds": {"min": [-50, -20], "max": [50, 120], "edge": ["fence", "water", "hills", 7]})"),
         "t.json: level 6: bounds.edge[3]: must be one of buildings, fence, hills, water"},
        {7, Level(7, R"(, "bounds": {"min": [-50, -20], "max": [50, 80]})"),
         "t.json: level 7: truck: lies outside the bounds (or within 2 m of the edge)"},
        {8, Level(8, R"(, "bounds": {"min": [-50, -20], "max": [50, 120]}, "roads": [{"points": [[0, 0], [0, 100], [90, 100]]}])"),
         "t.json: level 8: roads[0].points[2]: lies outside the bounds (or within 2 m of the edge)"},
        {9, Level(9, R"(, "bounds": {"max": [50, 120]})"), "t.json: level 9: bounds.min: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new harness for each case starts the error count from zero, which the check for
        // exactly one logged message depends on.
        harness::Harness h;
        const auto table = ParseTransportLevels(AllBut(c.level, c.entry), "t.json");
        // Guards the access to errors[0] on the next line.
        ASSERT_FALSE(table.errors.empty());
        EXPECT_EQ(table.errors[0], c.message);
        // An entry with several faults names each; every line names the file and the level.
        if (c.entry.size() > 20) {
            // Two entries are shorter than the limit: the bare {"index": 3} with 12 characters,
            // which lacks many fields, and the plain string with 15. Those may give several
            // errors; the entries built by Level must give exactly one.
            EXPECT_EQ(table.errors.size(), 1u) << table.errors.back();
        }
        // rfind with start position 0 can match only at the very beginning, so this tests for a
        // prefix without searching the rest of the line.
        for (const std::string& e : table.errors)
            EXPECT_EQ(e.rfind("t.json: level " + std::to_string(c.level) + ": ", 0), 0u) << e;
        EXPECT_EQ(h.Errors(c.message), 1) << "the problem reaches the log";
        // The broken level stands in with a plain playable layout; the others are the table's.
        ASSERT_EQ(table.levels.size(), 21u);
        EXPECT_FALSE(table.levels[static_cast<size_t>(c.level)].fromTable);
        EXPECT_GE(table.levels[static_cast<size_t>(c.level)].route.size(), 2u);
        // One faulty entry must not cost the player any other level.
        for (int i = 0; i < 21; ++i)
            if (i != c.level) {
                EXPECT_TRUE(table.levels[static_cast<size_t>(i)].fromTable) << i;
            }
    }
}

// Covers faults of the table as a whole, where either every level falls back or a single index is
// missing, repeated or out of range.
TEST(TransportLevels, BrokenFilesAndMissingOrRepeatedLevelsFallBackWithAMessage) {
    struct Case {
        std::string text;
        // The complete list in the order in which the parser reports it, not just the first
        // message.
        std::vector<std::string> messages;
    };
    // Three tables are built side by side, each from valid entries with one mistake in their
    // indices.
    std::string missing2, repeated3, outOfRange;
    for (int i = 0; i < 21; ++i) {
        // Leaves out index 2, so the table has 20 entries and a gap.
        if (i != 2) missing2 += (missing2.empty() ? "" : ",") + Level(i);
        // Adds level 3 a second time right after itself. The copy is entry 4 counted from 0, which
        // is the number in the expected message.
        repeated3 += (i ? "," : "") + Level(i) + (i == 3 ? "," + Level(3) : "");
        // Gives the first entry index 99. That yields two messages: the index is out of range, and
        // level 0 then has no entry.
        outOfRange += (i ? "," : "") + Level(i == 0 ? 99 : i);
    }
    const Case cases[] = {
        {"{\"levels\": [", {"t.json: not valid JSON at line 1, column 13; every level uses the plain fallback layout"}},
        {"{\n  \"levels\": [\n    {\"index\": 0,,}\n  ]\n}",
         {"t.json: not valid JSON at line 3, column 17; every level uses the plain fallback layout"}},
        {"{\"levels\": [" + Repeat("{}", 100) + "]}",
         {"t.json: levels: has 100 entries; at most 64 are allowed; every level uses the plain fallback layout"}},
        {"{\"level\": []}", {"t.json: levels: missing; every level uses the plain fallback layout"}},
        {Table(missing2), {"t.json: level 2: index: no entry in the table; the plain fallback layout is used"}},
        {Table(repeated3), {"t.json: level 3: index: appears twice (entry 4 repeats it); the first one is kept"}},
        {Table(outOfRange),
         {"t.json: level 0: index: must be between 0 and 20",
          "t.json: level 0: index: no entry in the table; the plain fallback layout is used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages.front());
        harness::Harness h;
        const auto table = ParseTransportLevels(c.text, "t.json");
        // Compares the whole lists, so an additional, missing or reordered message fails as well.
        EXPECT_EQ(table.errors, c.messages);
        ASSERT_EQ(table.levels.size(), 21u) << "the player still gets every level";
    }
}

}  // namespace

// A level's name promises what the player will meet: every word of this table found in a name must
// be true of the level's data.
TEST(TransportLevels, NamesSayWhatTheLevelsAre) {
    const auto table = LoadTransportLevels();
    // One road with the surface is enough; the name does not promise that the whole level is like
    // that.
    auto hasRoad = [](const TransportLevel& L, const char* surface) {
        for (const auto& r : L.roads)
            if (r.surface == surface) return true;
        return false;
    };
    // The same rule for props: a single one of the type makes the word true.
    auto hasProp = [](const TransportLevel& L, const char* type) {
        for (const auto& p : L.props)
            if (p.type == type) return true;
        return false;
    };
    const struct {
        // Searched for as a case-sensitive piece of the name, so it is also found inside a longer
        // word such as "Bridges".
        const char* word;
        // Tells whether the level keeps the word's promise. The conditions that call hasRoad or
        // hasProp hold them by reference, which works because both live as long as this table.
        std::function<bool(const TransportLevel&)> holds;
    } words[] = {
        {"Dirt", [&](const TransportLevel& L) { return hasRoad(L, "dirt"); }},
        {"Bridge", [&](const TransportLevel& L) { return hasRoad(L, "bridge"); }},
        {"Jump", [&](const TransportLevel& L) { return hasProp(L, "jump"); }},
        {"Wreck", [&](const TransportLevel& L) { return hasProp(L, "wreck"); }},
        {"Harbour", [](const TransportLevel& L) { return !L.water.empty(); }},
        {"Coastal", [](const TransportLevel& L) { return !L.water.empty(); }},
        {"Night", [](const TransportLevel& L) { return L.fog > 0; }},
        {"Town", [](const TransportLevel& L) { return L.theme == "town"; }},
        {"Forklift", [](const TransportLevel& L) { return L.vehicle == "forklift"; }},
    };
    int checked = 0;
    // Every word is tried on every name, so a name with two of them must satisfy both: "Night"
    // together with "Harbour" would need fog above 0 and some water.
    for (const TransportLevel& L : table.levels)
        for (const auto& w : words)
            if (L.name.find(w.word) != std::string::npos) {
                // The message counts levels from 1, one more than the index in the table.
                EXPECT_TRUE(w.holds(L)) << "level " << L.index + 1 << " \"" << L.name << "\" has no " << w.word;
                ++checked;
            }
    // If names and words no longer matched anywhere, the loop would check nothing and pass;
    // requiring more than 5 matches prevents that.
    EXPECT_GT(checked, 5) << "the table's words are found in the names";
}
