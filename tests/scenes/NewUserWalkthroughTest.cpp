// A new player's way in: consent, splash, start-up, main menu with the daily reward, Play, the
// transport card, level 1 and the outfit screen, into the transport level with level index 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/Records.h"
#include "harness/UiDriver.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "scenes/FirstScene.h"
#include "scenes/GameScenes.h"
#include "ads/AdmobAdsManager.h"
#include "transport/CarTransUiManager.h"

namespace {

// Clicks the first active object with this name, wherever it sits.
testing::AssertionResult ClickNamed(harness::Harness& h, const std::string& name) {
    engine::GameObject* o = h.engine().Find(name);
    if (!o) return testing::AssertionFailure() << "no active object named '" << name << "' in scene "
                                               << h.engine().scenes().activeSceneName();
    return harness::Click(h, harness::PathOf(*o));
}

bool InScene(harness::Harness& h, const std::string& scene, double maxSeconds) {
    return h.RunUntil([&] { return h.engine().scenes().activeSceneName() == scene; }, maxSeconds);
}

}  // namespace

TEST(NewUserWalkthrough, FromFirstLaunchIntoTheFirstTransportLevel) {
    harness::Harness h;
    auto& e = h.engine();
    velmorin::RegisterScenes(e);
    e.scenes().LoadScene(0);
    h.Frame();
    ASSERT_EQ(e.scenes().activeSceneName(), velmorin::kFirstSceneName);

    // First launch: the privacy panel waits for OK, then the splash leads to the start-up scene.
    h.Seconds(1);
    ASSERT_TRUE(ClickNamed(h, "OkButton"));
    EXPECT_EQ(h.store().GetInt("ConsentAd"), 1);
    ASSERT_TRUE(InScene(h, velmorin::kStartupSceneName, 8));
    ASSERT_TRUE(InScene(h, "MainMenuVelmorin", 12));

    // The daily reward opens itself on the first menu start; day 1 pays 100 coins.
    h.Seconds(1);
    ASSERT_NE(e.Find("DailyRewardPanel"), nullptr);
    ASSERT_TRUE(ClickNamed(h, "Day1"));
    h.Seconds(1);
    EXPECT_EQ(h.store().GetInt("Cash"), 100);
    EXPECT_EQ(h.store().GetInt("Day"), 1);
    if (e.Find("DailyRewardPanel")) {
        ASSERT_TRUE(ClickNamed(h, "Close"));
    }

    // Play, then the missions route to the selection scene.
    ASSERT_TRUE(ClickNamed(h, "Play"));
    h.Frames(2);
    ASSERT_TRUE(ClickNamed(h, "Missions"));
    ASSERT_TRUE(InScene(h, "SelectionVelmorin", 8));

    // The transport card, then level 1 of its list.
    h.Seconds(0.5);
    ASSERT_TRUE(ClickNamed(h, "Card0"));
    h.Seconds(1);
    engine::GameObject* level1 = e.Find("Level1");
    ASSERT_NE(level1, nullptr);
    const std::string slide = harness::PathOf(*level1) + "/Slide";
    // Every level is open on a fresh install, so the list starts at the last one: swipe back to level 1.
    for (int swipe = 0; swipe < 12 && harness::ScreenCenter(h, slide).x < 120; ++swipe) {
        harness::Drag(h, {250, 300}, {1150, 300}, 8);
        h.Seconds(0.6);
    }
    ASSERT_TRUE(harness::Click(h, slide));
    EXPECT_EQ(h.store().GetInt("SelectedLevelIndex"), 0);
    ASSERT_TRUE(InScene(h, "Player_selection", 4));

    // The outfit screen's Play leads into the transport level.
    h.Seconds(0.5);
    ASSERT_TRUE(ClickNamed(h, "Play"));
    ASSERT_TRUE(InScene(h, "PoliceCarTransportGameplay", 6));
    h.Frames(2);
    EXPECT_EQ(h.store().GetInt("SelectedLevelIndex"), 0);
    velmorin::CarTransUiManager* hud = velmorin::CarTransUiManager::instance.Get().Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->LevelIndex, 0);
    h.Frames(2);
    EXPECT_EQ(e.FindObjectsOfType<velmorin::AdmobAdsManager>(true).size(), 1u)
        << "the level's own ad manager gives way to the one from the first scene";
    EXPECT_EQ(h.Errors(), 0);

    const std::vector<std::string> events = harness::AnalyticsEvents(h);
    std::vector<std::string> expected = {"Menu_Play_", "Select_Mode_1", "Select_Mode_1_Level_0"};
    size_t at = 0;
    for (const auto& ev : events)
        if (at < expected.size() && ev == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "events in order; got " << testing::PrintToString(events);
}
