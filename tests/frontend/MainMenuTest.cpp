/*
 * Plays through the main menu in a headless run: free coins, rating, routes to other scenes,
 * quitting and the store pages. Tests load the menu in a MenuWorld and either tap buttons by path
 * or call MainMenuHandler directly, then read panels, labels, store keys, analytics events and the
 * scene name. Route loads are delayed, so the tests step time to just before and just after the
 * delay. Values that the menu shows at its start, such as "Cash" or "Rating", are stored before
 * LoadMenu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MainMenuFixture.h"
#include "frontend/Addresses.h"
#include "frontend/MainMenuHandler.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/ui/Text.h"

using harness::Click;
using menutest::MenuOptions;
using menutest::MenuWorld;
using velmorin::MainMenuHandler;

namespace {
const char* kCoins = "Canvas/TopBar/CoinBox/CoinsText";
const char* kDailyCoins = "Canvas/MainMenuPanel/DailyRewardPanel/Box/Balance";

// Looks the handler up on each call, because a new scene load or a new world brings a new one.
// Valid only while a menu is loaded.
MainMenuHandler& Menu() { return *MainMenuHandler::instance.Get().Get(); }
// The device's record in order of opening. The rating test expects a single entry in two worlds
// running, so it starts empty with each world.
std::vector<std::string>& Opened() { return engine::Device::Headless()->openedAddresses; }
}  // namespace

TEST(MainMenu, BalanceAndFreeCoinsPayOnlyInsideTheRewardCallback) {
    MenuWorld w({.ads = true});
    w.LoadMenu();
    EXPECT_EQ(harness::Text(w.h, kCoins), "0") << "a fresh install has no coins";
    EXPECT_EQ(w.music->clip()->name(), "menu") << "the menu starts its music";

    // A video closed before the reward: nothing changes.
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/FreeCoins"));
    EXPECT_EQ(w.ads->offers, 1);
    EXPECT_EQ(w.ButtonSounds(), 1);
    w.ads->Close();
    w.h.Frames(2);
    EXPECT_EQ(harness::Text(w.h, kCoins), "0");
    EXPECT_EQ(w.h.store().GetInt("Cash"), 0);

    // A completed video pays 100, and every balance label shows it.
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/FreeCoins"));
    // The reward is granted inside this call, so the checks that follow need no frame in between.
    w.ads->Complete();
    EXPECT_EQ(w.h.store().GetInt("Cash"), 100);
    EXPECT_EQ(harness::Text(w.h, kCoins), "100");
    EXPECT_EQ(w.Find(kDailyCoins)->GetComponent<engine::ui::Text>()->text, "100");

    // A reward that arrives after the menu was left is still the player's.
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/FreeCoins"));
    w.h.engine().scenes().LoadScene("SelectionVelmorin");
    w.h.Frames(2);
    // The menu is gone by now, so the payment has to reach the store without it: 100 + 100 = 200.
    w.ads->Complete();
    EXPECT_EQ(w.h.store().GetInt("Cash"), 200);

    // Back on the menu the stored balance shows.
    w.LoadMenu();
    EXPECT_EQ(harness::Text(w.h, kCoins), "200");
}

TEST(MainMenu, WithoutAnAdManagerFreeCoinsOnlyPlayTheButtonSound) {
    MenuWorld w;
    w.h.store().SetInt("Cash", 35);
    w.LoadMenu();
    EXPECT_EQ(harness::Text(w.h, kCoins), "35");
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/FreeCoins"));
    // Leaves time for a late payment to show, if one were made without a video.
    w.h.Seconds(8);
    EXPECT_EQ(w.ButtonSounds(), 1);
    EXPECT_EQ(w.h.store().GetInt("Cash"), 35);
    EXPECT_EQ(harness::Text(w.h, kCoins), "35");
}

TEST(MainMenu, WithoutASoundManagerTheMenuStillWorks) {
    MenuWorld w({.sounds = false});
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/Play"));
    EXPECT_TRUE(w.Active("Canvas/DayNightPanel"));
    EXPECT_EQ(w.h.Errors(), 0);
}

TEST(MainMenu, CreatingTheMenuRestoresTimeAndSound) {
    MenuWorld w;
    // These three are global to the run rather than part of a scene, so they would carry over into
    // the menu if creating it did not reset them.
    w.h.engine().time().SetTimeScale(0.f);  // as a paused gameplay scene leaves it
    engine::AudioListener::SetVolume(0.2f);
    engine::AudioListener::SetPause(true);
    w.LoadMenu();
    EXPECT_EQ(w.h.engine().time().timeScale(), 1.f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST(MainMenu, RatingStars) {
    struct Case {
        int stored;
        int click;  // star index clicked after opening, or -1
        int lit;
        bool thanks;
        int storedAfter;
    };
    // The stored rating is a star index from 0, so index n lights n + 1 stars: 3 lights four.
    // Indexes 0 and 2 lead to the thanks button, 3 and 4 to the store visit. Opening the panel
    // with no click leaves the stored value as it was.
    const Case cases[] = {
        {0, -1, 1, true, 0},  // the fresh-install value
        {3, -1, 4, false, 3},
        {1, 4, 5, false, 4},
        {4, 2, 3, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", click " + std::to_string(c.click));
        MenuWorld w;
        w.h.store().SetInt("Rating", c.stored);
        w.LoadMenu();
        ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/RateUs"));
        w.h.Frame();
        if (c.click >= 0) {
            ASSERT_TRUE(Click(w.h, "Canvas/RateUsPanel/Box/Star" + std::to_string(c.click + 1)));
        }
        int lit = 0;
        // The star objects are numbered from 1, unlike the stored index. Counting the lit ones
        // checks the number, whichever star was tapped.
        for (int i = 1; i <= 5; ++i) lit += w.Active("Canvas/RateUsPanel/Box/Star" + std::to_string(i) + "/Lit") ? 1 : 0;
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(w.Active("Canvas/RateUsPanel/Box/Thanks"), c.thanks);
        EXPECT_EQ(w.Active("Canvas/RateUsPanel/Box/Visit"), !c.thanks);
        EXPECT_EQ(w.h.store().GetInt("Rating"), c.storedAfter);
        // A high rating opens the store page, while the thanks button of a low one just closes the
        // panel.
        if (!c.thanks) {
            ASSERT_TRUE(Click(w.h, "Canvas/RateUsPanel/Box/Visit"));
            ASSERT_EQ(Opened().size(), 1u);
            EXPECT_EQ(Opened()[0], velmorin::addresses::GameStorePage);
        } else {
            ASSERT_TRUE(Click(w.h, "Canvas/RateUsPanel/Box/Thanks"));
            EXPECT_FALSE(w.Active("Canvas/RateUsPanel"));
        }
    }
}

TEST(MainMenu, PlayOpensTheRoutePanelWithItsEvent) {
    MenuWorld w;
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/Play"));
    EXPECT_EQ(w.Events("Menu_Play_"), 1);
    EXPECT_FALSE(w.Active("Canvas/MainMenuPanel"));
    EXPECT_TRUE(w.Active("Canvas/DayNightPanel"));
    EXPECT_EQ(w.ButtonSounds(), 1);
    ASSERT_TRUE(Click(w.h, "Canvas/DayNightPanel/Back"));
    EXPECT_TRUE(w.Active("Canvas/MainMenuPanel"));
    EXPECT_FALSE(w.Active("Canvas/DayNightPanel"));
    // The route panel without the Play event.
    Menu().DayNightBTN();
    EXPECT_TRUE(w.Active("Canvas/DayNightPanel"));
    // Still 1, so the event belongs to the Play button and not to the opening of the panel.
    EXPECT_EQ(w.Events("Menu_Play_"), 1);
}

// Each delayed load: the loading panel at once, the scene exactly after its delay, its event.
TEST(MainMenu, DelayedLoads) {
    struct Case {
        const char* name;
        // Kept as a function so that Menu() is looked up when the row runs, in that row's own
        // world.
        std::function<void()> start;
        double delay;
        const char* scene;
        const char* event;
    };
    const Case cases[] = {
        {"missions", [] { Menu().Environment_Mode(); }, 3, "SelectionVelmorin", nullptr},
        {"runner", [] { Menu().SelectCarRun(); }, 5, "CarRun", "Select_Mode_0"},
        {"transport level", [] { Menu().SelectLevel(4); }, 2, "Player_selection", "Select_Mode_1_Level_4"},
        {"parking level", [] { Menu().SelectLevelParking(7); }, 7, "GP_Parking_Taxi", "Select_Mode_1_Level_7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        w.LoadMenu();
        // The level events carry this value and the level, as in Select_Mode_1_Level_4. The runner
        // row leaves the key unset, and its event is Select_Mode_0.
        if (std::string(c.name) != "runner") w.h.store().SetInt("Mode_Select", 1);
        c.start();
        EXPECT_TRUE(w.Active("Canvas/LoadingPanel"));
        if (c.event) {
            EXPECT_EQ(w.Events(c.event), 1);
        }
        // Stops 0.1 s before the delay ends, and the next step goes 0.1 s past it: for the
        // missions, 2.9 s and then 3.1 s.
        w.h.Seconds(c.delay - 0.1);
        EXPECT_EQ(w.Scene(), "MainMenuVelmorin");
        w.h.Seconds(0.2);
        EXPECT_EQ(w.Scene(), c.scene);
    }
    MenuWorld w;
    w.LoadMenu();
    Menu().SelectLevel(4);
    // Read with no time passed, so the level is stored at the tap and not at the delayed load. The
    // two kinds of level have keys of their own.
    EXPECT_EQ(w.h.store().GetInt("SelectedLevelIndex"), 4);
    Menu().SelectLevelParking(9);
    EXPECT_EQ(w.h.store().GetInt("SelectedLevelIndexParking"), 9);
}

// Goes by real taps where the table above calls the handler, so it also covers the buttons' links
// to it.
TEST(MainMenu, TheRouteButtonsLoadThroughTheLoadingPanel) {
    MenuWorld w;
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/Play"));
    ASSERT_TRUE(Click(w.h, "Canvas/DayNightPanel/Missions"));
    EXPECT_TRUE(w.Active("Canvas/LoadingPanel"));
    w.h.Seconds(3.1);
    EXPECT_EQ(w.Scene(), "SelectionVelmorin");
}

TEST(MainMenu, LeavingOrDisablingCancelsAPendingLoad) {
    {
        SCOPED_TRACE("controller disabled");
        MenuWorld w;
        w.LoadMenu();
        Menu().Environment_Mode();
        Menu().Environment_Mode();  // two taps, two pending loads
        w.h.Seconds(1);
        Menu().SetEnabled(false);
        // Six seconds after the taps, twice the 3 s delay, neither load has fired. The one load
        // counted is the menu's own.
        w.h.Seconds(5);
        EXPECT_EQ(w.Scene(), "MainMenuVelmorin");
        EXPECT_EQ(w.h.engine().scenes().loadCount(), 1);
    }
    {
        SCOPED_TRACE("scene left");
        MenuWorld w;
        w.LoadMenu();
        Menu().SelectLevelParking(3);
        w.h.Seconds(1);
        w.h.engine().scenes().LoadScene("SelectionVelmorin");
        // Nine seconds in all, past the 7 s parking delay. The parking scene is registered in this
        // world, so a load that fired would have counted: the two are the menu and the selection
        // scene.
        w.h.Seconds(8);
        EXPECT_EQ(w.Scene(), "SelectionVelmorin");
        EXPECT_EQ(w.h.engine().scenes().loadCount(), 2) << "the parking load never fired";
    }
}

TEST(MainMenu, ARouteToASceneThatIsNotBuiltLeavesThePlayerOnTheMenu) {
    // Replaces the default list of routes, so the runner's scene is not registered.
    MenuWorld w({.routes = {"SelectionVelmorin"}});
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/Play"));
    ASSERT_TRUE(Click(w.h, "Canvas/DayNightPanel/ZigzagRun"));
    EXPECT_TRUE(w.Active("Canvas/LoadingPanel"));
    // The runner's delay is 5 s, so the load has been tried and refused by now.
    w.h.Seconds(5.1);
    EXPECT_EQ(w.Scene(), "MainMenuVelmorin");
    EXPECT_FALSE(w.Active("Canvas/LoadingPanel")) << "the loading panel must not hang";
    EXPECT_GE(w.h.Warnings("\"CarRun\" is not in this build"), 1);
    ASSERT_TRUE(Click(w.h, "Canvas/DayNightPanel/Missions")) << "the screen still answers";
}

TEST(MainMenu, QuitConfirmationAndAddresses) {
    MenuWorld w;
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/Quit"));
    EXPECT_TRUE(w.Active("Canvas/ExitPanel"));
    // Taken after the Quit tap, whose own sound must not count towards the No tap.
    const int soundsBefore = w.ButtonSounds();
    ASSERT_TRUE(Click(w.h, "Canvas/ExitPanel/Box/No"));
    EXPECT_FALSE(w.Active("Canvas/ExitPanel"));
    EXPECT_EQ(w.Events("No_Click_"), 1);
    EXPECT_EQ(w.ButtonSounds() - soundsBefore, 1) << "one tap, one click sound";
    EXPECT_FALSE(engine::Device::QuitRequested());

    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/MoreGames"));
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/CrossPromo"));
    // No closed the exit panel, so it has to be opened again to reach its own MoreGames button.
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/Quit"));
    ASSERT_TRUE(Click(w.h, "Canvas/ExitPanel/Box/MoreGames"));
    ASSERT_EQ(Opened().size(), 3u);
    EXPECT_EQ(Opened()[0], velmorin::addresses::DeveloperStorePage);
    EXPECT_EQ(Opened()[1], velmorin::addresses::CrossPromoGamePage);
    EXPECT_EQ(Opened()[2], velmorin::addresses::DeveloperStorePage);

    ASSERT_TRUE(Click(w.h, "Canvas/ExitPanel/Box/Yes"));
    EXPECT_EQ(w.Events("Yes_Click_"), 1);
    EXPECT_TRUE(engine::Device::QuitRequested());
    EXPECT_EQ(engine::Device::Headless()->quitRequests, 1);
}

TEST(MainMenu, BackFromTheSelectionSceneLoadsTheMenuAtOnce) {
    MenuWorld w;
    w.LoadMenu();
    Menu().BackBTN();
    w.h.Frame();
    // The scene name is the same before and after, so the count is what proves a second load. A
    // single frame is enough, as this route has no delay.
    EXPECT_EQ(w.h.engine().scenes().loadCount(), 2);
    EXPECT_EQ(w.Scene(), "MainMenuVelmorin");
}
