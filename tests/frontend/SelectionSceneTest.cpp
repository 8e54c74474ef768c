// The way through the selection and outfit scenes as a player takes it.
#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "frontend/SelectionSceneFixture.h"

namespace velmorin::testing {
namespace {

// Names come back in the order they were recorded, so comparing the whole list also catches events
// that are extra, missing or out of order.
std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : analytics::Client::Current().events()) names.push_back(e.name);
    return names;
}

TEST(SelectionScene, TransportCardLevelOneAndTheOutfitScreenLeadIntoTheLevel) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.engine().scenes().Register("PoliceCarTransportGameplay", [](engine::Engine& e) { e.CreateObject("Level"); });
    Load(h, "SelectionVelmorin");
    EXPECT_EQ(h.Errors(), 0);
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/Cards/Card0"));
    // A fresh install has every level open, so the list opens near its end: drag back to level 1.
    ASSERT_TRUE(DragIntoView(h, "Canvas/TransportLevels/Scroll/Content/Level1/Slide"));
    // Labels count from 1 but stored levels count from 0: Level1 ends up as SelectedLevelIndex 0
    // and as "Level_0" in the event name.
    ASSERT_TRUE(harness::Click(h, "Canvas/TransportLevels/Scroll/Content/Level1/Slide"));
    ASSERT_TRUE(h.RunUntil([&] { return h.engine().scenes().activeSceneName() == "Player_selection"; }, 2.5));
    // RunUntil can stop as soon as the scene name changes; one more frame lets the new scene start
    // before its buttons are clicked.
    h.Frame();
    EXPECT_EQ(h.Errors(), 0);
    ASSERT_TRUE(harness::Click(h, "Canvas/Outfit/ItemPanel/Play"));
    ASSERT_TRUE(h.RunUntil([&] { return h.engine().scenes().activeSceneName() == "PoliceCarTransportGameplay"; }, 4.5));
    EXPECT_EQ(h.store().GetInt("SelectedLevelIndex"), 0);
    EXPECT_EQ(h.store().GetInt("Mode_Select"), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Select_Mode_1", "Select_Mode_1_Level_0"}));
}

TEST(SelectionScene, BackFromTheOutfitScreenComesToTheModeCards) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    ASSERT_TRUE(harness::Click(h, "Canvas/Outfit/Back"));
    // The outfit screen waits four seconds before it goes back, so 4.5 s leaves a margin.
    ASSERT_TRUE(h.RunUntil([&] { return h.engine().scenes().activeSceneName() == "SelectionVelmorin"; }, 4.5));
    h.Frame();
    EXPECT_TRUE(Shown(h, "Canvas/ModePanel"));
    EXPECT_FALSE(Shown(h, "Canvas/LoadingPanel"));
}

TEST(SelectionScene, BackFromTheModeCardsGoesToTheMainMenu) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.engine().scenes().Register("MainMenuVelmorin", [](engine::Engine& e) { e.CreateObject("Menu"); });
    Load(h, "SelectionVelmorin");
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/Back"));
    // One frame is enough here: this Back goes to the menu without the timed loading panel that
    // the outfit screen's Back shows.
    h.Frame();
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "MainMenuVelmorin");
}

TEST(SelectionScene, MissingParkingAndRunnerScenesLeaveThePlayerHere) {
    struct Case {
        const char* card;  // empty: no card first
        const char* button;
        double wait;
    };
    // Neither target scene is registered, so both loads must fail. The parking level is reached
    // through a mode card and waits longer than the runner button, which sits on the mode panel
    // itself.
    for (const Case& c : {Case{"Canvas/ModePanel/Cards/Card1", "Canvas/ParkingLevels/Scroll/Content/Level3/Slide", 7.2},
                          Case{"", "Canvas/ModePanel/MiniGames/CarRun", 5.2}}) {
        SCOPED_TRACE(c.button);
        harness::Harness h;
        RegisterFrontEnd(h);
        Load(h, "SelectionVelmorin");
        if (*c.card) {
            ASSERT_TRUE(harness::Click(h, c.card));
        }
        ASSERT_TRUE(DragIntoView(h, c.button));
        ASSERT_TRUE(harness::Click(h, c.button));
        // The loading panel has to appear first; otherwise its absence after the wait would prove
        // nothing.
        EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel"));
        h.Seconds(c.wait);
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
        EXPECT_FALSE(Shown(h, "Canvas/LoadingPanel"));
    }
}

}  // namespace
}  // namespace velmorin::testing
