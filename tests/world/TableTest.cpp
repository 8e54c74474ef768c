// The shared level-table reader, through a small mode of its own: two levels with a time, a list
// of stops and props from a registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/Table.h"

namespace {

using velmorin::world::Json;
using velmorin::world::Limit;
using velmorin::world::PrefabRegistry;
using velmorin::world::Reader;

struct MiniLevel {
    int index = 0;
    float time = 0;
    std::vector<engine::Vec3> stops;
    std::vector<velmorin::world::PropSpot> props;
    bool fallback = false;
};

struct Site {};
const PrefabRegistry<Site>& MiniPrefabs() {
    static const PrefabRegistry<Site> registry{{"cone", nullptr}, {"bay", nullptr}};
    return registry;
}

constexpr Limit kMiniLimits[] = {{"stops", 3}, {"levels", 8}};

velmorin::world::TableRules<MiniLevel> Rules() {
    velmorin::world::TableRules<MiniLevel> rules;
    rules.file = "mini.json";
    rules.count = 2;
    rules.limits = kMiniLimits;
    rules.fallback = [](int index) {
        MiniLevel L;
        L.index = index;
        L.time = 60;
        L.fallback = true;
        return L;
    };
    rules.read = [](Reader& r, const Json& j, MiniLevel& L) {
        L.fallback = false;
        r.Float(j, "time", "", L.time, true, 10, 600);
        if (const Json* stops = r.List(j, "stops", "", true))
            for (size_t i = 0; i < stops->size(); ++i) {
                engine::Vec3 p;
                if (r.Point((*stops)[i], Reader::At("stops", i), p)) L.stops.push_back(p);
            }
        r.Props(j, "props", MiniPrefabs(), L.props);
    };
    return rules;
}

const char* kGood = R"({"index": 1, "time": 90, "stops": [[0, 10], [5, 1, 20]], "props": [{"type": "cone", "pos": [1, 2]}]})";

std::string TableOf(const std::string& level0) { return std::string(R"({"levels": [)") + level0 + "," + kGood + "]}"; }

TEST(LevelTable, SoundLevelsLoadAsWrittenAndBrokenOnesFallBackNamingFileLevelAndField) {
    struct Case {
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {R"({"index": 0, "stops": []})", "mini.json: level 0: time: missing"},
        {R"({"index": 0, "time": 5, "stops": []})", "mini.json: level 0: time: must be between 10 and 600"},
        {R"({"index": 0, "time": "long", "stops": []})", "mini.json: level 0: time: must be a number"},
        {R"({"index": 0, "time": 30, "stops": [[0, 1], [2, 3], [4, 5], [6, 7]]})",
         "mini.json: level 0: stops: has 4 entries; at most 3 are allowed"},
        {R"({"index": 0, "time": 30, "stops": [[0, 9000]]})",
         "mini.json: level 0: stops[0]: lies outside the world (more than 5000 m out or 500 m up)"},
        {R"({"index": 0, "time": 30, "stops": [], "props": [{"type": "tower", "pos": [0, 0]}]})",
         "mini.json: level 0: props[0].type: unknown type 'tower'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto table = velmorin::world::ParseTable(TableOf(c.entry), Rules());
        ASSERT_EQ(table.levels.size(), 2u);
        EXPECT_TRUE(table.levels[0].fallback);
        EXPECT_FLOAT_EQ(table.levels[0].time, 60.f);
        ASSERT_EQ(table.errors.size(), 1u);
        EXPECT_EQ(table.errors[0], c.message);
        // The sound level beside it is read as written.
        EXPECT_FALSE(table.levels[1].fallback);
        EXPECT_FLOAT_EQ(table.levels[1].time, 90.f);
        ASSERT_EQ(table.levels[1].stops.size(), 2u);
        EXPECT_FLOAT_EQ(table.levels[1].stops[1].y, 1.f);
        ASSERT_EQ(table.levels[1].props.size(), 1u);
        EXPECT_EQ(table.levels[1].props[0].type, "cone");
    }
}

TEST(LevelTable, FileWideProblemsGiveEveryLevelItsFallback) {
    struct Case {
        std::string text;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"{\"levels\": [\n  {\"index\": 0,, }\n]}",
         {"mini.json: not valid JSON at line 2, column 15; every level uses the plain fallback layout"}},
        {R"({"stages": []})", {"mini.json: levels: missing; every level uses the plain fallback layout"}},
        // A repeated index keeps the first entry; the level nobody wrote falls back.
        {std::string(R"({"levels": [)") + kGood + "," + kGood + "]}",
         {"mini.json: level 1: index: appears twice (entry 1 repeats it); the first one is kept",
          "mini.json: level 0: index: no entry in the table; the plain fallback layout is used"}},
        {R"({"levels": [{"index": 7}]})",
         {"mini.json: level 0: index: must be between 0 and 1",
          "mini.json: level 0: index: no entry in the table; the plain fallback layout is used",
          "mini.json: level 1: index: no entry in the table; the plain fallback layout is used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto table = velmorin::world::ParseTable(c.text, Rules());
        ASSERT_EQ(table.levels.size(), 2u);
        EXPECT_EQ(table.errors, c.messages);
        EXPECT_TRUE(table.levels[0].fallback);
        EXPECT_EQ(table.levels[0].index, 0);
    }
}

// A table of levels in list order, without indexes, as long as its list, with a field of its own
// beside the list ("played": how many levels are played).
velmorin::world::TableRules<MiniLevel> ListRules(int& played) {
    velmorin::world::TableRules<MiniLevel> rules = Rules();
    rules.count = 0;
    rules.positional = true;
    rules.top = [&played](Reader& top, const Json& j, int count) {
        if (!top.Int(j, "played", "", played, true, 1, count)) played = count;
    };
    return rules;
}

TEST(LevelTable, AListTableTakesItsLengthFromItsListAndReadsItsOwnFields) {
    struct Case {
        std::string text;
        std::vector<bool> fallbacks;  // one per level
        int played;
        std::vector<std::string> messages;
    };
    const std::string good = R"({"time": 90, "stops": [[0, 10]]})";
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += (i ? "," : "") + good;
    const Case cases[] = {
        {R"({"played": 2, "levels": [)" + good + "," + good + "," + good + "]}", {false, false, false}, 2, {}},
        // A broken entry keeps its place as the fallback; the field beside the list is checked
        // against the list's length and named without a level.
        {R"({"played": 5, "levels": [)" + good + R"(, {"time": 1, "stops": []}, [3]]})",
         {false, true, true},
         3,
         {"mini.json: level 1: time: must be between 10 and 600", "mini.json: level 2: entry: must be an object",
          "mini.json: played: must be between 1 and 3"}},
        {R"({"played": 1, "levels": []})",
         {true},
         0,
         {"mini.json: levels: needs at least one level; the plain fallback layout is used"}},
        {R"({"played": 1, "levels": [)" + nine + "]}",
         {true},
         0,
         {"mini.json: levels: has 9 entries; at most 8 are allowed; every level uses the plain fallback layout"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int played = 0;
        const auto table = velmorin::world::ParseTable(c.text, ListRules(played));
        ASSERT_EQ(table.levels.size(), c.fallbacks.size());
        for (size_t i = 0; i < c.fallbacks.size(); ++i) {
            EXPECT_EQ(table.levels[i].fallback, c.fallbacks[i]) << "level " << i;
            EXPECT_EQ(table.levels[i].index, static_cast<int>(i)) << "its place is its index";
        }
        EXPECT_EQ(played, c.played) << "the table's own fields are read only when its list is";
        EXPECT_EQ(table.errors, c.messages);
    }
    // A list table of a set length leaves out what lies beyond it.
    int played = 0;
    auto rules = ListRules(played);
    rules.count = 1;
    const auto table = velmorin::world::ParseTable(R"({"played": 1, "levels": [)" + good + "," + good + "]}", rules);
    ASSERT_EQ(table.levels.size(), 1u);
    EXPECT_FALSE(table.levels[0].fallback);
    EXPECT_EQ(table.errors,
              std::vector<std::string>{"mini.json: level 1: entry: lies beyond the table's 1 levels; it is left out"});
}

TEST(LevelTable, AMissingFileGivesFallbacksAndSaysSo) {
    const auto table = velmorin::world::LoadTable("levels/no_such_table.json", Rules());
    ASSERT_EQ(table.levels.size(), 2u);
    EXPECT_TRUE(table.levels[0].fallback && table.levels[1].fallback);
    ASSERT_EQ(table.errors.size(), 1u);
    EXPECT_EQ(table.errors[0],
              "levels/no_such_table.json: cannot be read; every level uses the plain fallback layout");
    // A list table, whose length its list would give, has one level to play.
    int played = 0;
    const auto list = velmorin::world::LoadTable("levels/no_such_table.json", ListRules(played));
    ASSERT_EQ(list.levels.size(), 1u);
    EXPECT_TRUE(list.levels[0].fallback);
}

}  // namespace
