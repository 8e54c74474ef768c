#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "harness/Harness.h"
#include "platform/engine/DataFiles.h"

TEST(DataFiles, FoundInTheDataFolderAndNamesStayInside) {
    harness::Harness h;
    const auto dir = h.dataDir() / "gamedata";
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "demo.json") << "{\"ok\":true}";
    setenv("VELMORIN_DATA_DIR", dir.c_str(), 1);
    EXPECT_EQ(engine::ReadDataFile("levels/demo.json").value_or(""), "{\"ok\":true}");
    EXPECT_FALSE(engine::ReadDataFile("levels/missing.json"));
    EXPECT_EQ(h.Errors("levels/missing.json"), 1);
    EXPECT_FALSE(engine::FindDataFile("../../etc/passwd"));
    EXPECT_FALSE(engine::FindDataFile("/etc/passwd"));
    EXPECT_EQ(h.Errors("must stay inside"), 2);
    unsetenv("VELMORIN_DATA_DIR");
}
