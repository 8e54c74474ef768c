/*
 * Checks the game's level table and the parser that reads it, without building a scene. The
 * shipped table must load without errors, and its levels must pass CheckLayout and be cleared by
 * the solver in testing::Solve, which is itself tried on two small lots worked out by hand. The
 * remaining tests feed ParseJamTable damaged text and expect two things together: a logged message
 * that names the place, and a table that can still be played. The harness is created before
 * parsing because the messages are looked up through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "jam/JamLevels.h"
#include "JamSolver.h"

namespace velmorin::jam {
namespace {

// Difficulty is compared in blocks of ten levels, not level by level, so a single easier level is
// allowed. The car total must rise from block to block; the total of rounds may stay level but not
// fall.
TEST(JamTable, EveryLevelOfTheGameIsSoundSolvableAndHarderThanTheLast) {
    harness::Harness h;
    const JamTable t = LoadJamTable();
    EXPECT_EQ(h.Errors(), 0);
    ASSERT_GE(t.totalLevels, 30);
    // Fatal, because the loops below index levels up to totalLevels.
    ASSERT_EQ(static_cast<int>(t.levels.size()), t.totalLevels);
    EXPECT_GT(t.nextLevel, 0);
    EXPECT_LT(t.nextLevel, t.totalLevels);
    int lastBlockCars = 0, lastBlockRounds = 0;
    for (int block = 0; block * 10 < t.totalLevels; ++block) {
        int cars = 0, rounds = 0;
        // A count that is no multiple of ten leaves a short last block, and its smaller sums must
        // still beat the full block before it.
        for (int i = block * 10; i < std::min(t.totalLevels, block * 10 + 10); ++i) {
            const JamLevel& lv = t.levels[static_cast<size_t>(i)];
            SCOPED_TRACE("level " + std::to_string(i + 1));
            EXPECT_FALSE(lv.fallback);
            EXPECT_EQ(CheckLayout(lv), "");
            const auto s = testing::Solve(lv);
            ASSERT_TRUE(s.has_value());
            // One move per car: a car that gets its swipe at the right time leaves the lot with
            // it.
            EXPECT_EQ(s->moves.size(), lv.cars.size());
            // Not a lot the player can clear with every first swipe: something must wait.
            EXPECT_GE(s->rounds, 2);
            cars += static_cast<int>(lv.cars.size());
            rounds += s->rounds;
        }
        EXPECT_GT(cars, lastBlockCars) << "block " << block;
        EXPECT_GE(rounds, lastBlockRounds) << "block " << block;
        lastBlockCars = cars;
        lastBlockRounds = rounds;
    }
    EXPECT_EQ(t.levels.front().cars.size(), 4u);
    EXPECT_GE(t.levels.back().cars.size(), 15u);
}

TEST(JamTable, TheSolverFindsChainsAndStuckLots) {
    JamLevel chain;
    chain.cols = 5;
    chain.rows = 5;
    chain.hurdles = {{0, 2}, {3, 0}};
    // Car 0 fills x 1-2 of row 2, with an obstacle on its left and car 1 on its right. Car 1 fills
    // z 1-2 of column 3, with an obstacle below and car 2 above. Car 2 fills x 2-4 of row 3 and
    // reaches the edge. So car 2 leaves first, then car 1 upwards, then car 0 to the right: three
    // rounds.
    chain.cars = {{1, 2, 2, true}, {3, 1, 2, false}, {2, 3, 3, true}};
    auto s = testing::Solve(chain);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rounds, 3);
    EXPECT_EQ(s->moves.front().car, 2);
    // A car walled in by obstacles holds up the car behind it: no way out.
    JamLevel stuck;
    stuck.cols = 4;
    stuck.rows = 4;
    stuck.hurdles = {{0, 1}, {3, 0}, {3, 3}};
    // Car 1 stands at z 1-2 of column 3 between the obstacles at (3, 0) and (3, 3). Car 0 has the
    // obstacle (0, 1) on its left and car 1 on its right, so neither can start.
    stuck.cars = {{1, 1, 2, true}, {3, 1, 2, false}};
    EXPECT_FALSE(testing::Solve(stuck).has_value());
    EXPECT_NE(CheckLayout(stuck), "");
}

// `name` becomes part of the test's name, so it must be unique and made of letters and digits.
struct BrokenCase {
    const char* name;
    std::string level;  // one level of the table
    const char* message;
};

class JamTableBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(JamTableBroken, NamesFileLevelAndFieldAndPlaysAPlainLevel) {
    harness::Harness h;
    const std::string good = R"({"cols": 4, "rows": 4, "cars": [{"x": 0, "z": 0, "length": 2, "axis": "x"}]})";
    // The damaged level sits between two good ones. Messages count levels from 0, which is why the
    // expected texts say "level 1".
    const std::string text = R"({"totalLevels": 3, "nextLevel": 1, "levels": [)" + good + "," + GetParam().level + "," +
                             good + "]}";
    const JamTable t = ParseJamTable(text, "levels/test.json");
    EXPECT_TRUE(h.Logged(GetParam().message)) << "expected: " << GetParam().message;
    // The damaged level is replaced, not removed, so the levels after it keep their index.
    ASSERT_EQ(t.levels.size(), 3u);
    EXPECT_FALSE(t.levels[0].fallback);
    EXPECT_TRUE(t.levels[1].fallback);
    EXPECT_FALSE(t.levels[2].fallback);
    EXPECT_TRUE(testing::Solve(t.levels[1]).has_value());
}

// Most cases break one thing in the same small level. OutsideLot: a car at x 3 with length 2 needs
// columns 3 and 4, but four columns end at 3. Overlap: the first car covers (0, 0) and (1, 0), the
// second (1, 0) and (1, 1). BoxedIn: the car fills x 1-2, with obstacles at 0 and 4 of its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, JamTableBroken,
    ::testing::Values(
        BrokenCase{"ColsTooBig", R"({"cols": 40, "rows": 4, "cars": [{"x": 0, "z": 0, "length": 2, "axis": "x"}]})",
                   "levels/test.json: level 1: cols: must be between 3 and 10"},
        BrokenCase{"RowsMissing", R"({"cols": 4, "cars": [{"x": 0, "z": 0, "length": 2, "axis": "x"}]})",
                   "levels/test.json: level 1: rows: missing"},
        BrokenCase{"NoCars", R"({"cols": 4, "rows": 4, "cars": []})", "levels/test.json: level 1: cars: needs at least one car"},
        BrokenCase{"TooManyCars", R"({"cols": 4, "rows": 4, "cars": [)" + [] {
            std::string s;
            // Thirty cars on the same cells: the message about the count is expected although they
            // overlap as well. The first entry gets no comma.
            for (int i = 0; i < 30; ++i) s += std::string(i ? "," : "") + R"({"x": 0, "z": 0, "length": 2, "axis": "x"})";
            return s;
        }() + "]}", "levels/test.json: level 1: cars: has 30 entries; at most 24 are allowed"},
        BrokenCase{"BadAxis", R"({"cols": 4, "rows": 4, "cars": [{"x": 0, "z": 0, "length": 2, "axis": "y"}]})",
                   "levels/test.json: level 1: cars[0].axis: \"y\" is not one of x, z"},
        BrokenCase{"LengthText", R"({"cols": 4, "rows": 4, "cars": [{"x": 0, "z": 0, "length": "2", "axis": "x"}]})",
                   "levels/test.json: level 1: cars[0].length: must be a whole number"},
        BrokenCase{"OutsideLot", R"({"cols": 4, "rows": 4, "cars": [{"x": 3, "z": 0, "length": 2, "axis": "x"}]})",
                   "levels/test.json: level 1: cars[0]: outside the lot"},
        BrokenCase{"Overlap", R"({"cols": 4, "rows": 4, "cars": [{"x": 0, "z": 0, "length": 2, "axis": "x"}, {"x": 1, "z": 0, "length": 2, "axis": "z"}]})",
                   "levels/test.json: level 1: cars[1]: overlaps cars[0]"},
        BrokenCase{"BoxedIn", R"({"cols": 5, "rows": 4, "hurdles": [{"x": 0, "z": 1}, {"x": 4, "z": 1}], "cars": [{"x": 1, "z": 1, "length": 2, "axis": "x"}]})",
                   "levels/test.json: level 1: cars[0]: boxed in by obstacles on both sides"},
        BrokenCase{"SpeedTooHigh", R"({"cols": 4, "rows": 4, "speed": 400, "cars": [{"x": 0, "z": 0, "length": 2, "axis": "x"}]})",
                   "levels/test.json: level 1: speed: must be between 4 and 40"},
        BrokenCase{"NotAnObject", R"([1, 2])", "levels/test.json: level 1: entry: must be an object"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JamTable, BrokenCountsAndFilesFallBackToWhatCanBePlayed) {
    harness::Harness h;
    const std::string lv = R"({"cols": 4, "rows": 4, "cars": [{"x": 0, "z": 0, "length": 2, "axis": "x"}]})";
    // Nine levels are claimed but two are written, so the count comes down to 2.
    JamTable t = ParseJamTable(R"({"totalLevels": 9, "nextLevel": 0, "levels": [)" + lv + "," + lv + "]}", "t.json");
    EXPECT_TRUE(h.Logged("t.json: totalLevels: must be between 1 and 2"));
    EXPECT_EQ(t.totalLevels, 2);
    // Two levels have the indexes 0 and 1, so a nextLevel of 2 is just past the end and becomes 0.
    t = ParseJamTable(R"({"totalLevels": 2, "nextLevel": 2, "levels": [)" + lv + "," + lv + "]}", "t.json");
    EXPECT_TRUE(h.Logged("t.json: nextLevel: must be between 0 and 1"));
    EXPECT_EQ(t.nextLevel, 0);
    // Fewer levels played than written: the rest are left out, which is no error.
    const int errors = h.Errors();
    t = ParseJamTable(R"({"totalLevels": 1, "nextLevel": 0, "levels": [)" + lv + "," + lv + "]}", "t.json");
    EXPECT_EQ(h.Errors(), errors);
    EXPECT_EQ(t.levels.size(), 1u);
    EXPECT_FALSE(t.levels[0].fallback);
    // With nothing to play, one fallback level is put in; unreadable text below ends the same way.
    t = ParseJamTable(R"({"totalLevels": 1, "nextLevel": 0, "levels": []})", "t.json");
    EXPECT_TRUE(h.Logged("t.json: levels: needs at least one level"));
    ASSERT_EQ(t.levels.size(), 1u);
    EXPECT_TRUE(t.levels[0].fallback);
    t = ParseJamTable("{not json", "t.json");
    EXPECT_TRUE(h.Logged("t.json: not valid JSON at line 1, column 3"));
    ASSERT_EQ(t.levels.size(), 1u);
    EXPECT_TRUE(t.levels[0].fallback);
    EXPECT_EQ(t.totalLevels, 1);
}

}  // namespace
}  // namespace velmorin::jam
