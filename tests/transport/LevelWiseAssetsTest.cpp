/*
 * Checks which scenery objects and which sky are in use for a given selected level. Each table row
 * stores a level index in the preferences, builds a small scene with a LevelWiseAssets component,
 * runs one frame and compares the result. The rows cover both sides of each change in the table as
 * well as indexes that fall outside it.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/render/RenderSettings.h"
#include "state/Constants.h"
#include "transport/LevelWiseAssets.h"

using engine::GameObject;
using velmorin::LevelWiseAssets;

TEST(LevelWiseAssets, SceneryFollowsTheLevelTable) {
    // -1: the object (or sky) keeps the scene's state, which starts as "on" with sky "scene".
    struct Row {
        int level, airport, offroad, other, fail, sky;
    };
    // Row 13, for example, wants the airport on, offroad and planefail off, and leaves the other
    // plane and the sky as the scene had them. Levels 0 and 20 share one result: only planefail
    // on, with sky 1.
    const Row rows[] = {
        {4, 0, 0, 1, 0, 1},   {5, 1, 1, 0, 1, 1},    {6, 1, 1, 0, 1, 0},  {12, 1, 1, 0, 1, 0},
        {13, 1, 0, -1, 0, -1}, {14, -1, 0, 1, 0, -1}, {0, 0, 0, 0, 1, 1},  {20, 0, 0, 0, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level index " + std::to_string(r.level));
        // A new harness for each row keeps one level's scenery from carrying over into the next.
        harness::Harness h;
        velmorin::Constants::SetPref("SelectedLevelIndex", r.level);
        auto& e = h.engine();
        auto sceneSky = engine::Material::Create("SceneSky");
        engine::RenderSettings::Get().skybox = sceneSky;
        LevelWiseAssets* assets;
        GameObject *airport, *offroad, *other, *fail;
        {
            engine::Engine::BuildScope scope(e);
            airport = &e.CreateObject("Airport");
            offroad = &e.CreateObject("Offroad");
            other = &e.CreateObject("OtherPlane");
            fail = &e.CreateObject("PlaneFail");
            assets = &e.CreateObject("Scenery").AddComponent<LevelWiseAssets>();
            assets->Airport = airport;
            assets->offroad = offroad;
            assets->otherplane = other;
            assets->planefail = fail;
            assets->Skyboxes = {engine::Material::Create("Day"), engine::Material::Create("Dusk")};
        }
        h.Frame();
        // A state of -1 counts as on here, which holds because the objects start active.
        auto expect = [](GameObject* o, int state) { EXPECT_EQ(o->activeSelf(), state != 0) << o->name; };
        expect(airport, r.airport);
        expect(offroad, r.offroad);
        expect(other, r.other);
        expect(fail, r.fail);
        const auto& sky = engine::RenderSettings::Get().skybox;
        EXPECT_EQ(sky, r.sky < 0 ? sceneSky : assets->Skyboxes[static_cast<size_t>(r.sky)]);
    }
}
