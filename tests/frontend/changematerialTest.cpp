// Paint colours on the real outfit scene, and the scene looks: offroad environments and the day sky.
#include <gtest/gtest.h>

#include "frontend/MaterialSelection.h"
#include "frontend/UpdateSkin.h"
#include "frontend/changematerial.h"
#include "frontend/materialinv.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Shader.h"
#include "frontend/SelectionSceneFixture.h"

namespace velmorin::testing {
namespace {

// The button number is appended to this path, so kPaint + "2" is the blue button.
const std::string kPaint = "Canvas/Outfit/Paint/Paint";

// Returns the colour the shared material has at the moment of the call, so calls before and after
// a tap can differ. The material must exist, as the result of Find is not checked.
engine::Color Paint() { return engine::Materials::Find(kPoliceCarPaint)->color(); }
engine::Color Source(const char* name) { return engine::Materials::Find(name)->color(); }

TEST(PaintColours, BlueAtOnceThenTheVideoAndTheRewardKeepsIt) {
    harness::Harness h;
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    ads.ready = true;
    Load(h, "Player_selection");
    // The paint must not be blue beforehand, or the check after the tap would prove nothing.
    ASSERT_NE(Paint(), Source("PaintBlue"));
    ASSERT_TRUE(harness::Click(h, kPaint + "2"));
    EXPECT_EQ(Paint(), Source("PaintBlue"));
    EXPECT_TRUE(ads.Adbreakloading->activeSelf());
    EXPECT_EQ(ads.loadRequests, 1);
    // The loading panel stays up for ten seconds before the video: nothing is shown at 9.9 s, and
    // at 10.1 s the panel is gone and exactly one video has been shown.
    h.Seconds(9.9);
    EXPECT_TRUE(ads.Adbreakloading->activeSelf());
    EXPECT_EQ(ads.shows, 0);
    h.Seconds(0.2);
    EXPECT_FALSE(ads.Adbreakloading->activeSelf());
    EXPECT_EQ(ads.shows, 1);
    // The reward paints the colour chosen at the tap.
    ASSERT_TRUE(ads.Reward());
    EXPECT_EQ(Paint(), Source("PaintBlue"));

    // The paint is a shared material: it stays blue in the next scene of the run.
    h.engine().scenes().Register("PoliceCarTransportGameplay", [](engine::Engine&) {});
    Load(h, "PoliceCarTransportGameplay");
    EXPECT_EQ(Paint(), Source("PaintBlue"));
}

TEST(PaintColours, UnknownColourPaintsGreyAndNoVideoHidesTheLoadingPanel) {
    harness::Harness h;
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    Load(h, "Player_selection");
    auto* painter = h.FindPath("Canvas/Outfit/Paint")->GetComponent<changematerial>();
    // Called directly with 7, which has no colour of its own. The paint falls back to grey, yet
    // the index keeps the 7 as given.
    painter->On_presswatchvideochangecolor(7);
    EXPECT_EQ(Paint(), Source("PaintGrey"));
    EXPECT_EQ(painter->index, 7);
    // `ready` is not set in this test, so no video is shown after the ten seconds. The loading
    // panel must close all the same, or it would cover the screen for good.
    h.Seconds(10.1);
    EXPECT_FALSE(ads.Adbreakloading->activeSelf());
    EXPECT_EQ(ads.shows, 0);
    EXPECT_EQ(Paint(), Source("PaintGrey"));

    // Blue, number 2, is covered by the tap test above. Here 0 is grey in its own right and -1
    // falls back to grey.
    for (auto [colour, source] : {std::pair{0, "PaintGrey"}, std::pair{1, "PaintOrange"}, std::pair{3, "PaintGreen"},
                                  std::pair{4, "PaintRed"}, std::pair{-1, "PaintGrey"}}) {
        painter->Set_colors(colour);
        EXPECT_EQ(Paint(), Source(source)) << colour;
    }
}

TEST(PaintColours, WithoutAnAdManagerTheColourStays) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    const auto before = Paint();
    ASSERT_TRUE(harness::Click(h, kPaint + "2"));
    // Longer than the ten-second wait, so a late change of colour or a late error would be caught
    // too.
    h.Seconds(10.5);
    EXPECT_EQ(Paint(), before);
    EXPECT_EQ(h.Errors(), 0);
}

TEST(PaintColours, OutfitSceneHasTheDaySky) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    ASSERT_NE(engine::RenderSettings::Get().skybox, nullptr);
    EXPECT_EQ(engine::RenderSettings::Get().skybox->name(), "SkyDay");
    EXPECT_EQ(engine::Materials::Find("SelectionFloor")->mainTexture(), "asphalt");
    EXPECT_TRUE(h.Logged("Env Mode0"));
}

// A stand-alone offroad look, as an offroad scene would carry it.
struct OffroadLook {
    std::shared_ptr<engine::Material> ground = engine::Material::Create("Ground");
    std::shared_ptr<engine::Material> rock = engine::Material::Create("Rock");
    std::shared_ptr<engine::Material> sky0 = engine::Material::Create("SkySnow", "Skybox/Gradient");
    std::shared_ptr<engine::Material> sky1 = engine::Material::Create("SkyForest", "Skybox/Gradient");
    std::shared_ptr<engine::Material> sky2 = engine::Material::Create("SkyDesert", "Skybox/Gradient");

    // The fields are filled while the build scope is open, after the component was added. The
    // tests read the colours straight after this call without running a frame, so the look has to
    // be applied by the time the scope closes.
    void Build(harness::Harness& h, size_t skies) {
        engine::Engine::BuildScope scope(h.engine());
        auto& inv = h.engine().CreateObject("Looks").AddComponent<materialinv>();
        inv.material = ground;
        inv.Rock = rock;
        const char* names[] = {"Snow", "Forest", "Desert"};
        // Pointers to the component's fields let one loop fill them; the order must match `names`.
        // Each ground differs in red and each rock in green, for example 0.1, 0.2 and 0.3 for the
        // grounds, so a wrong pick shows up as a wrong colour.
        std::shared_ptr<engine::Material>* grounds[] = {&inv.Snow, &inv.Forest, &inv.Desert};
        std::shared_ptr<engine::Material>* rocks[] = {&inv.SnowR, &inv.ForestR, &inv.DesertR};
        for (int i = 0; i < 3; ++i) {
            *grounds[i] = engine::Material::Create(names[i]);
            (*grounds[i])->SetColor({0.1f * (i + 1), 0.2f, 0.3f, 1.f});
            *rocks[i] = engine::Material::Create(std::string(names[i]) + "R");
            (*rocks[i])->SetColor({0.3f, 0.1f * (i + 1), 0.2f, 1.f});
        }
        // The ground starts with a different shader from the one named in `mat`, so the tests can
        // tell whether it was switched.
        ground->SetShader("Unlit");
        inv.mat = "Standard";
        std::shared_ptr<engine::Material> all[] = {sky0, sky1, sky2};
        // Takes the first `skies` entries, at most three. With 2 the desert's sky is left out.
        for (size_t i = 0; i < skies; ++i) inv.skybox.push_back(all[i]);
        looks = &inv;
    }
    // Points at a component owned by the engine, so it is valid only while the harness lives, and
    // null until Build has run.
    materialinv* looks = nullptr;
};

TEST(SceneLooks, OffroadSceneTakesTheChosenEnvironment) {
    harness::Harness h;
    // Choices count from one and the sky list from zero: choice 2 takes the forest materials and
    // the sky at index 1.
    h.store().SetInt("modeselect", 2);
    OffroadLook look;
    look.Build(h, 3);
    EXPECT_EQ(look.ground->color(), look.looks->Forest->color());
    EXPECT_EQ(look.rock->color(), look.looks->ForestR->color());
    EXPECT_EQ(look.ground->shaderId(), "Standard");
    EXPECT_EQ(engine::RenderSettings::Get().skybox, look.sky1);
}

TEST(SceneLooks, OtherChoicesKeepTheSceneLookAndAShortSkyListKeepsTheSky) {
    {
        harness::Harness h;
        // 5 matches none of the three environments, so colour, shader and sky must all stay as
        // they were.
        h.store().SetInt("modeselect", 5);
        OffroadLook look;
        const auto before = look.ground->color();
        look.Build(h, 3);
        EXPECT_EQ(look.ground->color(), before);
        EXPECT_EQ(look.ground->shaderId(), "Unlit");
        EXPECT_EQ(engine::RenderSettings::Get().skybox, nullptr);
    }
    harness::Harness h;
    h.store().SetInt("modeselect", 3);
    OffroadLook look;
    // Choice 3 needs the sky at index 2, but the list ends at index 1. The ground still turns to
    // desert and only the sky is left unset.
    look.Build(h, 2);
    EXPECT_EQ(look.ground->color(), look.looks->Desert->color());
    EXPECT_EQ(engine::RenderSettings::Get().skybox, nullptr);
}

TEST(SceneLooks, CarSkinIsResetToWhite) {
    harness::Harness h;
    auto car = engine::Material::Create("CarSkin");
    car->SetColor({0.2f, 0.3f, 0.4f, 1.f});
    {
        engine::Engine::BuildScope scope(h.engine());
        h.engine().CreateObject("Skin").AddComponent<UpdateSkin>().carmat = car;
    }
    // Unlike the offroad looks, this result is read after a frame has run. The test shares
    // ownership of the material, so it can look at the colour directly.
    h.Frame();
    EXPECT_EQ(car->color(), engine::Color::White());
}

}  // namespace
}  // namespace velmorin::testing
