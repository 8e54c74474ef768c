// The parking and taxi level table: the shipped table is whole and uses every kind; a broken entry
// is named by file, level and field and replaced by a plain playable level, the others load.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "harness/Harness.h"
#include "scenes/ParkingTaxiLevels.h"

using velmorin::ParkingKind;
using velmorin::ParkingTaxiTable;

namespace {

nlohmann::json Shipped() {
    auto text = velmorin::world::ReadTableFile("levels/parking_taxi.json");
    return nlohmann::json::parse(*text);
}

bool HasError(const ParkingTaxiTable& t, const std::string& part) {
    for (const std::string& e : t.errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(ParkingTaxiLevels, TheShippedTableHasTwentyFiveSoundLevelsOfEveryKindSharingTimesBySlot) {
    harness::Harness h;
    const ParkingTaxiTable t = velmorin::LoadParkingTaxiLevels();
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
    ASSERT_EQ(t.levels.size(), 25u);
    std::set<ParkingKind> kinds;
    std::set<std::string> countdowns, variants;
    for (const auto& L : t.levels) {
        EXPECT_TRUE(L.fromTable) << "level " << L.index;
        kinds.insert(L.kind);
        countdowns.insert(L.countdown);
        if (L.kind == ParkingKind::Truck) variants.insert(L.truck.variant);
        EXPECT_EQ(L.time, t.levels[static_cast<size_t>(L.index % 10)].time) << "level " << L.index;
    }
    EXPECT_EQ(kinds.size(), 6u);
    EXPECT_EQ(countdowns.size(), 2u);
    EXPECT_EQ(variants.size(), 2u);
    // The races start as the managers say: at once, and after 24, 18 and 16 s of fly-over.
    std::set<int> flyovers;
    for (const auto& L : t.levels)
        if (L.kind == ParkingKind::Race) flyovers.insert(L.flyover);
    EXPECT_EQ(flyovers, (std::set<int>{0, 16, 18, 24}));
    // Later levels of a slot ask more: a bigger reward than the slot's first.
    for (int L = 10; L < 25; ++L) EXPECT_GT(t.levels[L].reward, t.levels[L % 10].reward) << "level " << L;
}

TEST(ParkingTaxiLevels, ABrokenEntryIsNamedByFileLevelAndFieldAndPlaysAsAPlainLevel) {
    harness::Harness h;
    h.console().SetCapture(true);
    struct Case {
        int level;
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {0, "kind", "flying", "level 0: kind"},
        {1, "vehicle", "sedan", "level 1: vehicle: a taxi level is driven in the taxi"},
        {1, "pick", nullptr, "level 1: pick"},
        {2, "first", nullptr, "level 2: first"},
        {4, "flyover", 20, "level 4: flyover: must be 0, 16, 18 or 24"},
        {4, "opponents", nlohmann::json::array(), "level 4: opponents: a race needs at least one opponent"},
        {5, "truck", nlohmann::json{{"pose", {{"pos", {0, 60}}, {"yaw", 0}}}, {"variant", "crane"}},
         "level 5: truck.variant"},
        {7, "markers", nlohmann::json::array(), "level 7: markers"},
        {8, "baySize", nlohmann::json::array({1, 6}), "level 8: baySize"},
        {10, "time", 30, "level 10: time: must be 120 s like level 0"},
        {3, "props", nlohmann::json::array({{{"type", "volcano"}, {"pos", {0, 10}}}}), "level 3: props[0].type: unknown type 'volcano'"},
        {9, "start", nlohmann::json{{"pos", {1e9, 0}}, {"yaw", 0}}, "level 9: start.pos"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = Shipped();
        for (auto& entry : j["levels"])
            if (entry["index"] == c.level) {
                if (c.value.is_null())
                    entry.erase(c.field);
                else
                    entry[c.field] = c.value;
            }
        const ParkingTaxiTable t = velmorin::ParseParkingTaxiLevels(j.dump(), "parking_taxi.json");
        EXPECT_TRUE(HasError(t, std::string("parking_taxi.json: ") + c.message))
            << c.field << ": got " << (t.errors.empty() ? std::string("no error") : t.errors.front());
        // A broken level is the plain fallback (a time mismatch keeps the level with the slot's time).
        if (std::string(c.field) == "time") {
            EXPECT_EQ(t.levels[10].time, 120);
        } else {
            EXPECT_FALSE(t.levels[static_cast<size_t>(c.level)].fromTable) << c.field;
            EXPECT_EQ(t.levels[static_cast<size_t>(c.level)].kind, ParkingKind::Park);
        }
        // Every other level still loads as written.
        const int other = c.level == 0 ? 1 : 0;
        EXPECT_TRUE(t.levels[static_cast<size_t>(other)].fromTable) << c.field;
    }
}

TEST(ParkingTaxiLevels, BadJsonNamesItsLineAndEveryLevelFallsBack) {
    harness::Harness h;
    h.console().SetCapture(true);
    const ParkingTaxiTable t = velmorin::ParseParkingTaxiLevels("{\"levels\": [\n{\"index\": 0,,}]}", "parking_taxi.json");
    ASSERT_FALSE(t.errors.empty());
    EXPECT_NE(t.errors.front().find("line 2"), std::string::npos) << t.errors.front();
    ASSERT_EQ(t.levels.size(), 25u);
    for (const auto& L : t.levels) EXPECT_FALSE(L.fromTable);
}
