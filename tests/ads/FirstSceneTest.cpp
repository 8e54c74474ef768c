/*
 * Tests the launch path: the privacy panel, the splash after consent, and the move to the start-up
 * scene at build index 4. Launch prepares the scenes and the network and opens scene 0, and the
 * tests then click, wait and check what is shown. Consent is kept in the harness's store, which a
 * restart leaves intact, so a second launch can skip the panel. The last two tests follow the
 * sound and ad managers, which must outlive the first scene without being doubled.
 */
#include <gtest/gtest.h>

#include "ads/AdTestScenes.h"
#include "frontend/Addresses.h"
#include "harness/UiDriver.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "state/SoundsManager.h"

namespace {

constexpr const char* kPanel = "Canvas/PrivacyPolicypanel";
constexpr const char* kSplash = "Canvas/UserSplash";
constexpr const char* kOk = "Canvas/PrivacyPolicypanel/Panel/OkButton";

// Opens the game at its first scene, as a launch does.
void Launch(harness::Harness& h) {
    // Loading by index works only after this, since the first scene has to be registered at 0.
    adtest::RegisterScenes(h.engine());
    adtest::DeterministicNetwork();
    ASSERT_TRUE(h.engine().scenes().LoadScene(0));
    h.Frames(2);
    ASSERT_EQ(h.engine().scenes().activeSceneName(), velmorin::kFirstSceneName);
}

bool Shown(harness::Harness& h, const char* path) { return adtest::Shown(h, path); }

TEST(FirstScene, FirstLaunchWaitsForOkThenSplashesSixSecondsBeforeTheStartUpScene) {
    harness::Harness h;
    Launch(h);
    EXPECT_TRUE(Shown(h, kPanel));
    EXPECT_FALSE(Shown(h, kSplash));
    h.Seconds(30);  // no time limit on the panel
    EXPECT_TRUE(Shown(h, kPanel));
    EXPECT_EQ(h.engine().scenes().activeSceneIndex(), 0);
    EXPECT_EQ(h.store().GetInt("ConsentAd"), 0);

    ASSERT_TRUE(harness::Click(h, kOk));
    EXPECT_FALSE(Shown(h, kPanel));
    EXPECT_TRUE(Shown(h, kSplash));
    EXPECT_EQ(h.store().GetInt("ConsentAd"), 1);
    // 5.8 s and then up to 0.5 s more bracket the 6 s splash, so leaving too early fails as surely
    // as leaving too late.
    h.Seconds(5.8);
    EXPECT_EQ(h.engine().scenes().activeSceneIndex(), 0);
    EXPECT_TRUE(h.RunUntil([&] { return h.engine().scenes().activeSceneIndex() == 4; }, 0.5));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), adtest::kStartUpScene);
    // The first scene's own load counts as one, so 2 leaves room for a single further load.
    EXPECT_EQ(h.engine().scenes().loadCount(), 2) << "one load into the start-up scene";
    EXPECT_EQ(h.Errors(), 0);
}

TEST(FirstScene, SecondLaunchShowsTheSplashAtOnceAndNeverThePanel) {
    harness::Harness h;
    Launch(h);
    ASSERT_TRUE(harness::Click(h, kOk));
    // Consent given before this must still be stored afterwards, or the panel would come back.
    h.Restart();  // the player closes the game and opens it again
    Launch(h);
    EXPECT_TRUE(Shown(h, kSplash));
    // Does two jobs: it looks for the panel in every frame and, by never finding it, uses up the
    // 5.8 s before the scene checks.
    EXPECT_FALSE(h.RunUntil([&] { return Shown(h, kPanel); }, 5.8));
    EXPECT_EQ(h.engine().scenes().activeSceneIndex(), 0);
    EXPECT_TRUE(h.RunUntil([&] { return h.engine().scenes().activeSceneIndex() == 4; }, 0.5));
}

TEST(FirstScene, StartSetsTheTimeScaleBackToOne) {
    harness::Harness h;
    h.engine().time().SetTimeScale(0.f);  // as a paused screen of an earlier run might leave it
    Launch(h);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale(), 1.f);
}

TEST(FirstScene, PrivacyLinkOpensThePolicyThroughTheDevice) {
    harness::Harness h;
    Launch(h);
    ASSERT_TRUE(harness::Click(h, "Canvas/PrivacyPolicypanel/Panel/PrivacyButton"));
    // The headless device records the address instead of opening it, so the test can read it back.
    ASSERT_EQ(adtest::Device().openedAddresses.size(), 1u);
    EXPECT_EQ(adtest::Device().openedAddresses[0], velmorin::addresses::PrivacyPolicy);
    EXPECT_TRUE(Shown(h, kPanel)) << "the panel still waits for OK";
}

TEST(FirstScene, RunLongManagersAreWiredAndOutliveTheScene) {
    harness::Harness h;
    // The game's generated clips, as the platform registers them before the first scene.
    engine::Audio& audio = engine::Audio::Get();
    for (const char* name : {"button_click", "level_complete", "level_fail", "music_menu", "music_game"})
        audio.RegisterClip(engine::AudioClip::Create(name, 2.f, 1, 44100));
    Launch(h);
    velmorin::SoundsManager* sm = velmorin::SoundsManager::Get();
    ASSERT_NE(sm, nullptr);
    ASSERT_TRUE(sm->musicSource && sm->soundSource);
    // Music and effects need separate sources, so that one can be stopped or changed without
    // touching the other.
    EXPECT_NE(sm->musicSource.Get(), sm->soundSource.Get());
    EXPECT_EQ(sm->menuBG, audio.FindClip("music_menu"));
    ASSERT_EQ(sm->gameBG.size(), 1u);
    EXPECT_EQ(sm->gameBG[0], audio.FindClip("music_game"));
    EXPECT_EQ(sm->buttonPress, audio.FindClip("button_click"));
    EXPECT_EQ(sm->levelComplete, audio.FindClip("level_complete"));
    EXPECT_EQ(sm->levelFail, audio.FindClip("level_fail"));
    EXPECT_TRUE(sm->musicSource->isPlaying()) << "menu music from the first screen";
    EXPECT_TRUE(sm->musicSource->loop());
    ASSERT_NE(velmorin::AdmobAdsManager::Get(), nullptr);

    ASSERT_TRUE(harness::Click(h, kOk));
    ASSERT_TRUE(h.RunUntil([&] { return h.engine().scenes().activeSceneIndex() == 4; }, 6.5));
    h.Frame();
    // The same pointer as before the scene change: the manager was carried over, not built anew.
    EXPECT_EQ(velmorin::SoundsManager::Get(), sm);
    EXPECT_TRUE(sm->musicSource->isPlaying());
    EXPECT_NE(velmorin::AdmobAdsManager::Get(), nullptr);
    EXPECT_EQ(h.FindPath(kPanel), nullptr) << "the first screen itself is gone";
    // A clip name that did not match a registered one would have left a warning here.
    EXPECT_EQ(h.Warnings("audio: no clip"), 0);
}

TEST(FirstScene, ComingBackToTheFirstSceneMakesNoSecondSoundOrAdManager) {
    harness::Harness h;
    Launch(h);
    velmorin::SoundsManager* sm = velmorin::SoundsManager::Get();
    // Builds the first scene a second time, managers included; the frames after it give the copies
    // time to remove themselves.
    ASSERT_TRUE(h.engine().scenes().LoadScene(0));
    h.Frames(3);
    EXPECT_EQ(h.engine().FindObjectsOfType<velmorin::SoundsManager>(true).size(), 1u);
    EXPECT_EQ(h.engine().FindObjectsOfType<velmorin::AdmobAdsManager>(true).size(), 1u);
    // The survivor must be the earlier manager, since a newer one taking its place would also give
    // a count of 1.
    EXPECT_EQ(velmorin::SoundsManager::Get(), sm);
}

}  // namespace
