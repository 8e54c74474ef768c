// The one data lookup of the game: the order of the places, and what a reader gets from it.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "harness/EnvVar.h"
#include "harness/Harness.h"
#include "platform/engine/DataFiles.h"

namespace {

namespace fs = std::filesystem;

fs::path Exe() { return fs::read_symlink("/proc/self/exe"); }

long IndexOf(const std::vector<fs::path>& list, const fs::path& p) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == p) return static_cast<long>(i);
    return -1;
}

TEST(DataFiles, PlacesComeInTheirOrder) {
    harness::EnvVar data("VELMORIN_DATA_DIR", "/opt/velmorin-data/");
    harness::EnvVar xdg("XDG_DATA_DIRS", "/xdg/one:relative/ignored::/xdg/two/");
    const std::vector<fs::path> c = engine::DataDirCandidates();
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0], fs::path("/opt/velmorin-data/")) << "the setting comes first";
    EXPECT_EQ(c[1], Exe().parent_path() / "data") << "then beside the executable";
    const long installed = IndexOf(c, (Exe().parent_path() / "../share/velmorin").lexically_normal());
    const long one = IndexOf(c, "/xdg/one/velmorin"), two = IndexOf(c, "/xdg/two/velmorin");
    EXPECT_EQ(installed, 2) << "then the prefix the executable is in";
    EXPECT_GT(one, installed);
    EXPECT_EQ(two, one + 1) << "XDG_DATA_DIRS in its order, relative and empty entries left out";
    // This test runs from its build folder, so the source tree's data comes last.
    EXPECT_EQ(c.back().filename(), "data");
    EXPECT_TRUE(fs::exists(c.back() / "levels" / "transport.json")) << c.back();
    for (const auto& p : c) EXPECT_EQ(IndexOf(c, p), &p - c.data()) << p << " is listed twice";
}

TEST(DataFiles, XdgDefaultsWhenUnsetOrEmpty) {
    harness::EnvVar data("VELMORIN_DATA_DIR", std::nullopt);
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
        harness::EnvVar xdg("XDG_DATA_DIRS", value);
        const std::vector<fs::path> c = engine::DataDirCandidates();
        EXPECT_GE(IndexOf(c, "/usr/local/share/velmorin"), 0);
        EXPECT_GT(IndexOf(c, "/usr/share/velmorin"), IndexOf(c, "/usr/local/share/velmorin"));
        EXPECT_EQ(c[0], Exe().parent_path() / "data") << "no setting: beside the executable comes first";
    }
}

TEST(DataFiles, TheSettingIsUsedAndNamesStayInside) {
    harness::Harness h;
    const fs::path dir = h.dataDir() / "gamedata";
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "demo.json") << "{\"ok\":true}";
    harness::EnvVar data("VELMORIN_DATA_DIR", dir.string());
    EXPECT_EQ(engine::DataDir(), dir);
    EXPECT_EQ(engine::ReadDataFile("levels/demo.json").value_or(""), "{\"ok\":true}");
    EXPECT_EQ(engine::ReadDataFile("levels/./sub/../demo.json").value_or(""), "{\"ok\":true}");
    EXPECT_FALSE(engine::ReadDataFile("levels/missing.json"));
    EXPECT_EQ(h.Errors("\"levels/missing.json\" is not in the data folder " + dir.string()), 1);
    for (const char* outside : {"../../etc/passwd", "/etc/passwd", "levels/../../x.json", "..", ""})
        EXPECT_FALSE(engine::FindDataFile(outside)) << outside;
    EXPECT_EQ(h.Errors("must stay inside"), 5);
    // Folders the same way: found inside, a file is not one, and a name may not leave.
    EXPECT_EQ(engine::FindDataFolder("levels"), dir / "levels");
    EXPECT_FALSE(engine::FindDataFolder("levels/demo.json"));
    EXPECT_EQ(h.Errors("data folder \"levels/demo.json\" is not in the data folder"), 1);
    EXPECT_FALSE(engine::FindDataFolder("../gamedata"));
    EXPECT_EQ(h.Errors("must stay inside"), 6);
}

TEST(DataFiles, ASettingThatIsNoDataFolderIsToldOnceAndTheSearchGoesOn) {
    for (const bool isFolder : {false, true}) {
        harness::Harness h;  // each run tells it once
        // A plain file, or a folder of something else (the player's saves).
        const fs::path setting = h.dataDir() / (isFolder ? "saves" : "not-a-folder");
        if (isFolder) fs::create_directories(setting);
        std::ofstream(isFolder ? setting / "prefs.db" : setting) << "x";
        harness::EnvVar data("VELMORIN_DATA_DIR", setting.string());
        const std::optional<fs::path> found = engine::DataDir();
        engine::DataDir();
        ASSERT_TRUE(found) << "the build folder's data is found next";
        EXPECT_TRUE(fs::exists(*found / "levels" / "transport.json"));
        EXPECT_EQ(h.Errors("VELMORIN_DATA_DIR is set to \"" + setting.string() + "\", which is not a game data folder"), 1);
        EXPECT_EQ(h.Errors(), 1);
    }
}

}  // namespace
