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

TEST(LevelTable, AMissingFileGivesFallbacksAndSaysSo) {
    const auto table = velmorin::world::LoadTable("levels/no_such_table.json", Rules());
    ASSERT_EQ(table.levels.size(), 2u);
    EXPECT_TRUE(table.levels[0].fallback && table.levels[1].fallback);
    ASSERT_EQ(table.errors.size(), 1u);
    EXPECT_EQ(table.errors[0],
              "levels/no_such_table.json: cannot be read; every level uses the plain fallback layout");
}

}  // namespace
