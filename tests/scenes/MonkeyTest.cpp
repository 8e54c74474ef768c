// Random input over every scene from fixed seeds: no soft lock (the game stopped with nothing to
// press), no error line, no crash. tools/monkey.sh runs the same monkey for millions of events.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/Monkey.h"
#include "scenes/GameScenes.h"

namespace {

class MonkeyRun : public testing::TestWithParam<unsigned> {};

TEST_P(MonkeyRun, EveryScenePlaysWithoutASoftLockOrAnError) {
    harness::Harness h;
    harness::Monkey monkey(h, GetParam());
    const int scenes = h.engine().scenes().SceneCount();
    ASSERT_GT(scenes, 0);
    constexpr int kPerScene = 1500;
    monkey.Run(static_cast<std::int64_t>(scenes) * kPerScene, kPerScene, h.engine().scenes().NameOf(0));
    const harness::MonkeyResult& r = monkey.result();
    std::string findings;
    for (const auto& f : r.findings) findings += f + "\n";
    EXPECT_EQ(r.softLocks, 0) << monkey.Summary() << "\n" << findings;
    EXPECT_EQ(r.errorLines, 0) << monkey.Summary() << "\n" << findings;
    EXPECT_GE(r.scenesSeen.size(), static_cast<std::size_t>(scenes)) << monkey.Summary();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, testing::Values(1u, 2u, 3u, 4u));

}  // namespace
