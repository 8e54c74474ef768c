// The transport prefab list is the one the level reader accepts, and every name on it builds.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Renderer.h"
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

// The plane, its wreck and the boat wear their recipes (a model as big as the thing, several
// materials, not a grey box) over the same solid boxes the block builds had.
TEST(TransportPrefabs, PlanesAndBoatsAreTheirRecipesOverTheSameColliders) {
    harness::Harness h;
    auto& e = h.engine();
    engine::Engine::BuildScope build(e);
    const velmorin::transportlook::Palette p;
    engine::GameObject& stunt = velmorin::world::Empty(e, "Stunt", nullptr);
    struct Case {
        const char* type;
        const char* object;
        float span;  // the model's widest side at least (m)
        std::vector<std::pair<const char*, engine::Vec3>> solids;  // child name ("" itself), box size
    };
    const Case cases[] = {
        {"plane", "Plane", 20, {{"Fuselage", {4, 4, 26}}, {"Wing", {28, 0.4f, 5}}}},
        {"wreck", "Wreck", 20, {{"Fuselage", {4, 4, 26}}, {"Wing", {28, 0.4f, 5}}}},
        {"boat", "Boat", 6, {{"", {3, 1.6f, 8}}}},
    };
    for (const Case& c : cases) {
        engine::GameObject& level = velmorin::world::Empty(e, std::string("Level_") + c.type, nullptr);
        TransportPropSite site{e, p, &level, 3, &stunt, {}};
        ASSERT_TRUE(TransportPrefabs().Build(site, {c.type, {10, 0, 20}, 0}, 0));
        engine::Transform* o = level.transform().Find(c.object);
        ASSERT_NE(o, nullptr) << c.type;
        engine::Transform* model = o->Find("Model");
        ASSERT_NE(model, nullptr) << c.type << " has no recipe model";
        auto* r = model->gameObject().GetComponent<engine::Renderer>();
        ASSERT_NE(r, nullptr) << c.type;
        EXPECT_GE(r->sharedMaterials().size(), 3u) << c.type;
        const engine::Bounds b = r->bounds();
        EXPECT_GT(std::max(b.extents.x, b.extents.z) * 2, c.span) << c.type;
        for (const auto& [name, size] : c.solids) {
            engine::Transform* s = *name ? o->Find(name) : o;
            ASSERT_NE(s, nullptr) << c.type << "/" << name;
            auto* box = s->gameObject().GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << c.type << "/" << name;
            EXPECT_NEAR(glm::length(box->size() - size), 0, 1e-4f) << c.type << "/" << name;
        }
    }
}

}  // namespace
