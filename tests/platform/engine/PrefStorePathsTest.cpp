// Where the store file lives: the user data folder and its creation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "harness/EnvVar.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PrefStoreTestSupport.h"

namespace {

using harness::EnvVar;

TEST(PrefStorePaths, UserDataDirFollowsXdgOrHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME is followed; a relative, empty or unset one falls back to
    // .local/share under HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/data/xdg/velmorin"},
        {"relative/xdg", "/home/player/.local/share/velmorin"},
        {"", "/home/player/.local/share/velmorin"},
        {std::nullopt, "/home/player/.local/share/velmorin"},
    };
    EnvVar home("HOME", "/home/player");
    for (const auto& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::DefaultUserDataDir(), std::filesystem::path(c.expected))
            << c.xdg.value_or("(unset)");
    }
}

TEST(PrefStorePaths, EnsureDirCreatesParentsAndReportsWhatIsInTheWay) {
    storetest::TempDir dir;
    storetest::CaptureConsole log;
    EXPECT_TRUE(engine::EnsureDir(dir / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(engine::EnsureDir(dir / "a/b/c"));

    storetest::WriteBytes(dir / "file", "x");
    // A plain file blocks both its own path and anything beneath it. Both refusals log an error
    // containing the file's path, since "file/sub" contains it too, which gives the count of 2
    // below, and the file keeps its content.
    EXPECT_FALSE(engine::EnsureDir(dir / "file"));
    EXPECT_FALSE(engine::EnsureDir(dir / "file/sub"));
    EXPECT_EQ(log.Errors((dir / "file").string()), 2) << log.All();
    EXPECT_EQ(storetest::ReadBytes(dir / "file"), "x");
}

}  // namespace
