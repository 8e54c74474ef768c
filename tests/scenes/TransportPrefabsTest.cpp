// The transport prefab list is the one the level reader accepts, and every name on it builds.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportPrefabs.h"
#include "world/Build.h"

namespace {

using velmorin::TransportPrefabs;
using velmorin::TransportPropSite;

TEST(TransportPrefabs, EveryTypeTheTablesUseBuildsSomethingAndAnUnknownOneBuildsNothing) {
    harness::Harness h;
    auto& e = h.engine();
    engine::Engine::BuildScope build(e);
    const velmorin::transportlook::Palette p;
    engine::GameObject& stunt = velmorin::world::Empty(e, "Stunt", nullptr);
    const auto names = TransportPrefabs().Names();
    // Every prop type a level of the shipped table uses is on the list.
    for (const auto& L : velmorin::LoadTransportLevels().levels)
        for (const auto& prop : L.props) EXPECT_TRUE(TransportPrefabs().Has(prop.type)) << prop.type;
    for (const std::string& type : names) {
        engine::GameObject& level = velmorin::world::Empty(e, "Level_" + type, nullptr);
        TransportPropSite site{e, p, &level, 3, &stunt, {}};
        EXPECT_TRUE(TransportPrefabs().Build(site, {type, {10, 0, 20}, 90}, 0)) << type;
        EXPECT_FALSE(level.transform().children().empty()) << type << " built nothing";
    }
    engine::GameObject& level = velmorin::world::Empty(e, "LevelUfo", nullptr);
    TransportPropSite site{e, p, &level, 3, &stunt, {}};
    EXPECT_FALSE(TransportPrefabs().Build(site, {"ufo", {}, 0}, 0));
    EXPECT_TRUE(level.transform().children().empty());
}

}  // namespace
