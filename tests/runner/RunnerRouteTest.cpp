// The runner is reached from the game's own menus: the main menu's ZIGZAG RUN and the selection
// scene's ZIGZAG RUN both load "CarRun", and its MENU button leads back to the main menu.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "scenes/GameScenes.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "state/DailyRewardClock.h"
#include "state/SoundsManager.h"

namespace {

bool InScene(harness::Harness& h, const std::string& scene, double maxSeconds) {
    return h.RunUntil([&] { return h.engine().scenes().activeSceneName() == scene; }, maxSeconds);
}

TEST(RunnerRoute, TheMenusZigzagButtonsLeadToTheRunnerAndBack) {
    for (const char* from : {"MainMenuVelmorin", "SelectionVelmorin"}) {
        SCOPED_TRACE(from);
        harness::Harness h;
        velmorin::RegisterScenes(h.engine());
        // The daily reward was claimed just now, so its panel stays closed.
        h.store().SetInt("FirstDay", 1);
        h.store().SetString("LastRewarded", std::to_string(velmorin::DailyRewardClock::NowTicks()));
        // The run's sound manager, as the first scene makes it.
        velmorin::SoundsManager* sm;
        {
            engine::Engine::BuildScope scope(h.engine());
            engine::GameObject& o = h.engine().CreateObject("SoundsManager");
            auto& sfx = o.AddComponent<engine::AudioSource>();
            auto& music = o.AddComponent<engine::AudioSource>();
            sm = &o.AddComponent<velmorin::SoundsManager>();
            sm->soundSource = &sfx;
            sm->musicSource = &music;
            sm->menuBG = engine::AudioClip::Create("menu", 60.f);
            sm->gameBG = {engine::AudioClip::Create("drive", 60.f)};
        }
        h.engine().scenes().LoadScene(from);
        h.Frames(2);
        if (std::string(from) == "MainMenuVelmorin") {
            ASSERT_TRUE(harness::Click(h, "Canvas/MainMenuPanel/Play"));
            ASSERT_TRUE(harness::Click(h, "Canvas/DayNightPanel/ZigzagRun"));
        } else {
            ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/MiniGames/CarRun"));
        }
        ASSERT_TRUE(InScene(h, "CarRun", 6));
        h.Frames(2);
        EXPECT_EQ(sm->musicSource->clip(), sm->gameBG[0]) << "the driving music plays";
        h.Seconds(4.5);
        ASSERT_TRUE(harness::Click(h, "IntroRig/IntroCanvas/Skip"));
        ASSERT_TRUE(harness::Click(h, "StartCanvas/Menu"));
        ASSERT_TRUE(InScene(h, "MainMenuVelmorin", 2));
        h.Frames(2);
        EXPECT_EQ(sm->musicSource->clip(), sm->menuBG) << "and the menu's music is back";
        EXPECT_EQ(h.Errors(), 0);
    }
}

}  // namespace
