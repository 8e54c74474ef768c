// Steady jam frames allocate nothing: the biggest lot (the table's last level) waiting for the
// player's swipe, with its idle animations running. This program's global allocator counts while a
// test asks it to.
#include <gtest/gtest.h>

#include "harness/CountingAllocator.h"
#include "harness/AllocationTraces.h"
#include "jam/JamFixture.h"

using velmorin::jam::testing::JamRun;

TEST(JamAllocations, TheLotWaitingForASwipeAllocatesNothing) {
    const velmorin::jam::JamTable table = velmorin::jam::LoadJamTable();
    JamRun run(table.totalLevels - 1, table.totalLevels - 1);
    run.Play();
    run.h.Frames(300);
    ASSERT_TRUE(run.Shown("Canvas")) << "the lot's interface is up";
    counting::Counting count;
    run.h.Frames(300);
    const long n = count.Stop();
    EXPECT_EQ(n, 0) << counting::Traces(n);
}
