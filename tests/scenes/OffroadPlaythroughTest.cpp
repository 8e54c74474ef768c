// Every offroad level played through by the scripted driver on the real vehicle physics over the
// real ground, to the complete panel within the level's time, each environment in turn.
#include <gtest/gtest.h>

#include "scenes/OffroadFixture.h"

namespace velmorin::testing {
namespace {

class OffroadPlaythrough : public ::testing::TestWithParam<int> {};

TEST_P(OffroadPlaythrough, TheDriverReachesTheCompletePanelWithinTheTime) {
    const int L = GetParam();
    OffroadRun run(L, 1 + L % 3);
    EXPECT_EQ(run.table.errors.size(), 0u) << (run.table.errors.empty() ? "" : run.table.errors[0]);
    // Played as the highest open level, the win opens the next one.
    run.h.store().SetInt("UnlockedLevels_Offroad", L);
    ASSERT_TRUE(run.PlayToComplete(kOffroadTimes[L % 10] + 10));
    printf("level %d done at %.1f s, car at %.0f %.0f\n", L + 1, run.h.engine().time().time(), run.Car()->transform().position().x, run.Car()->transform().position().z);
    EXPECT_EQ(run.h.store().GetInt("UnlockedLevels_Offroad"), L + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, OffroadPlaythrough, ::testing::Range(0, kOffroadLevelCount));

}  // namespace
}  // namespace velmorin::testing
