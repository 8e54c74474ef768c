// Random input over every scene from fixed seeds: no soft lock (the game stopped with nothing to
// press), no error line, no crash. tools/monkey.sh runs the same monkey for millions of events.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/Monkey.h"
#include "scenes/GameScenes.h"
#include "state/GameKeys.h"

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

    // Every key the game wrote on the way is in its key table, so a damaged store would hand it on.
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((h.dataDir() / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_exec(
        db, "SELECT key FROM prefs",
        [](void* out, int, char** row, char**) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(row[0] ? row[0] : "");
            return 0;
        },
        &keys, nullptr);
    sqlite3_close(db);
    EXPECT_GT(keys.size(), 10u);
    for (const std::string& key : keys) EXPECT_TRUE(velmorin::IsGameKey(key)) << "not in the key table: " << key;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, testing::Values(1u, 2u, 3u, 4u));

}  // namespace
