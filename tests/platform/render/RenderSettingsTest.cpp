/*
 * Checks that render settings belong to the loaded scene: what one scene's setup writes is back at
 * its defaults once another scene loads, while materials it defined remain. It also checks the sky
 * taken from a material and the fog amount over distance for the three fog modes.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSettings.h"

using engine::Color;
using engine::FogMode;
using engine::Materials;
using engine::RenderSettings;

TEST(RenderSettings, EachSceneStartsFromTheDefaultSkyAndFog) {
    harness::Harness h;
    auto& scenes = h.engine().scenes();
    scenes.Register("Runner", [](engine::Engine&) {
        auto& rs = RenderSettings::Get();
        rs.fog = true;
        rs.fogColor = Color{0.8f, 0.4f, 0.2f, 1};
        rs.fogMode = FogMode::Linear;
        rs.fogStartDistance = 20;
        rs.fogEndDistance = 60;
        rs.ambientLight = Color{0.1f, 0.1f, 0.1f, 1};
        rs.skybox = Materials::Define("DesertSky", "Skybox/Gradient", [](engine::Material& m) {
            m.SetColor(engine::kSkyTopProperty, Color{1, 0.8f, 0.5f, 1});
        });
    });
    scenes.Register("Menu", [](engine::Engine&) {});
    const auto defaultSky = RenderSettings::Get().Sky();
    EXPECT_EQ(defaultSky, RenderSettings::DefaultSky());
    // Registering a scene must not run its setup, or fog would be on already.
    EXPECT_FALSE(RenderSettings::Get().fog);

    scenes.LoadScene("Runner");
    h.Frame();
    // This reference is read again after the next scene loads, so the settings must be reset in
    // place and not replaced by a new object.
    auto& rs = RenderSettings::Get();
    EXPECT_TRUE(rs.fog);
    EXPECT_EQ(rs.Sky().top, (Color{1, 0.8f, 0.5f, 1})) << "the sky material's colours are the sky";
    // Linear fog runs from 20 to 60: nothing before the start, (40 - 20) / (60 - 20) = 0.5 half
    // way, and held at 1 past the end.
    EXPECT_FLOAT_EQ(rs.FogAmount(10), 0);
    EXPECT_FLOAT_EQ(rs.FogAmount(40), 0.5f);
    EXPECT_FLOAT_EQ(rs.FogAmount(90), 1);

    scenes.LoadScene("Menu");
    h.Frame();
    EXPECT_FALSE(rs.fog);
    EXPECT_EQ(rs.fogMode, FogMode::ExponentialSquared);
    EXPECT_EQ(rs.skybox, nullptr);
    EXPECT_EQ(rs.Sky(), defaultSky);
    EXPECT_EQ(rs.ambientLight, (Color{0.36f, 0.38f, 0.42f, 1}));
    EXPECT_FLOAT_EQ(rs.FogAmount(1000), 0) << "no fog while it is off";
    EXPECT_TRUE(Materials::Find("DesertSky")) << "the sky material itself is an asset and stays";
}

TEST(RenderSettings, PlainSkyMaterialAndFogModes) {
    harness::Harness h;
    auto& rs = RenderSettings::Get();
    rs.skybox = engine::Material::Create("Night", "Unlit");
    rs.skybox->SetColor(Color{0, 0, 0.1f, 1});
    // A material without sky colours of its own lends its plain colour to the sky.
    EXPECT_EQ(rs.Sky().horizon, (Color{0, 0, 0.1f, 1}));

    rs.fog = true;
    // Density times distance is 0.05 * 20 = 1 here, and 1 squared is still 1, so both exponential
    // modes must agree at 20.
    rs.fogDensity = 0.05f;
    rs.fogMode = FogMode::Exponential;
    EXPECT_NEAR(rs.FogAmount(20), 1 - std::exp(-1.f), 1e-6);
    rs.fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(rs.FogAmount(20), 1 - std::exp(-1.f), 1e-6);
    // At 10 the product is 0.5. Squared it is 0.25, which gives about 0.22 against 0.39 for the
    // plain mode.
    EXPECT_LT(rs.FogAmount(10), 1 - std::exp(-0.5f)) << "squared: clearer near, thicker far";
    EXPECT_FLOAT_EQ(rs.FogAmount(0), 0);
}
