/*
 * Drives the transport HUD's manager on a headless engine and checks what its panels and buttons
 * leave behind: stored values, label texts, active panels, logged events and the loaded scene.
 * Each test builds a Hud, which selects a level, registers the scenes and loads the HUD, then
 * either clicks a button by path or calls the manager directly. The preference store carries
 * level, cash and unlocks across reloads, so results are mostly read from there. Video rewards
 * come in two halves: a click makes the offer, and Earn on the fake ads delivers it. The level
 * reward and pickups must be in place before SuccessPannel, which adds them up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/MediationHandler.h"
#include "harness/FakeAds.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/TransportHud.h"
#include "state/Constants.h"
#include "transport/CarTransUiManager.h"

using velmorin::CarTransUiManager;
using velmorin::Constants;

namespace {

using TestAds = harness::FakeAds;

// Reloading the mode lands on this same name again, so tests that expect a reload compare
// loadCount as well as the scene name.
constexpr const char* kScene = "PoliceCarTransportGameplay";

// The transport HUD in an otherwise empty scene, registered under the real scene names so the
// panels' scene changes can be followed.
struct Hud {
    harness::Harness h;
    // Points at a component owned by the AdManager object, and stays null when the Hud is built
    // without ads, so such a test must not touch it.
    TestAds* ads = nullptr;

    // The order matters: preferences and the ad manager have to exist before the scene loads,
    // because the HUD's manager picks up its level while starting. Values that a test writes to
    // the store after construction are therefore seen only by later calls, not by that start.
    explicit Hud(int level, bool withAds = true, std::function<void(engine::PrefStore&)> before = {}) {
        // Runs first so that a test can plant leftovers from an earlier play. The mode and level
        // are written afterwards, so the level argument wins over whatever the hook stored under
        // that key.
        if (before) before(h.store());
        Constants::SetPref("Mode_Select", 1);
        Constants::SetPref("SelectedLevelIndex", level);
        auto& scenes = h.engine().scenes();
        scenes.Register(kScene, [](engine::Engine& e) { velmorin::BuildTransportHud(e); });
        scenes.Register("GP_Parking_Taxi", [](engine::Engine& e) { e.CreateObject("ParkingRoot"); });
        scenes.Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("SelectionRoot"); });
        if (withAds) {
            engine::Engine::BuildScope build(h.engine());
            auto& o = h.engine().CreateObject("AdManager");
            // Keeps the ad manager alive through the load below and through the reloads that tests
            // trigger, so the ads pointer stays usable after a scene change.
            o.SurviveLoads();
            ads = &o.AddComponent<TestAds>();
        }
        scenes.LoadScene(kScene);
        h.Frames(2);
    }
    // Looks the manager up through its static instance on each call instead of caching it, so
    // after a reload the caller gets the manager of the new scene. Don't hold the returned
    // reference across a scene load.
    CarTransUiManager& ui() {
        CarTransUiManager* u = CarTransUiManager::instance.Get().Get();
        EXPECT_NE(u, nullptr);
        return *u;
    }
    std::string Scene() { return h.engine().scenes().activeSceneName(); }
    // Asks for activeInHierarchy, so an object under a hidden parent counts as inactive. A path
    // that finds nothing also gives false, which means a false result alone doesn't prove that the
    // object exists.
    bool Active(const char* path) {
        auto* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
    int Events(const std::string& name) { return analytics::Client::Current().Count(name); }
};

}  // namespace

TEST(CarTransUiManager, ReadsTheLevelAndStartsFromNoCoins) {
    // The 350 planted here has to be gone once the scene has started: the run's coins restart at 0
    // both in the store and on the label. The level index counts from 0 while the label counts
    // from 1, so index 6 reads "7".
    Hud hud(6, true, [](engine::PrefStore& s) { s.SetInt("levelCash", 350); });
    EXPECT_EQ(hud.ui().LevelIndex, 6);
    EXPECT_EQ(hud.ui().selectlevelshow, 7);
    EXPECT_EQ(harness::Text(hud.h, "TransportHud/Hud/Level/LevelNumText"), "7");
    EXPECT_EQ(harness::Text(hud.h, "TransportHud/Hud/Coins/CoinsText"), "0");
    EXPECT_EQ(hud.h.store().GetInt("levelCash", -1), 0);
    hud.ui().currentcash(100);
    hud.ui().currentcash(100);
    EXPECT_EQ(harness::Text(hud.h, "TransportHud/Hud/Coins/CoinsText"), "200");
}

// The success panel pays the level reward plus the picked-up coins and opens the next level only
// when the level just won is the highest open one.
TEST(CarTransUiManager, SuccessPaysAndUnlocksByTheRule) {
    struct Case {
        int level, unlocked, cash, reward, pickups;
        int wantUnlocked, wantCash;
    };
    // Worked through: 0 + 200 + 3 * 100 = 500, 1000 + 250 = 1250, and 40 + 900 + 2 * 100 = 1140.
    // The unlocked count moves by one only where level equals unlocked, so winning level 3 with 5
    // open leaves it at 5, while winning level 20 with 20 open stores 21.
    const Case cases[] = {
        {0, 0, 0, 200, 3, 1, 500},        // the first win of a cleared store
        {3, 5, 1000, 250, 0, 5, 1250},    // replaying an older level opens nothing, still pays
        {20, 20, 40, 900, 2, 21, 1140},   // the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Hud hud(c.level);
        // Overwrites the store after the HUD has started and before the win, so the payout and
        // unlock rule must work from these values.
        hud.h.store().SetInt("UnlockedLevels", c.unlocked);
        hud.h.store().SetInt("Cash", c.cash);
        hud.ui().levelReward = c.reward;  // the level controller's table value
        for (int i = 0; i < c.pickups; ++i) hud.ui().currentcash(100);

        hud.ui().SuccessPannel();
        hud.h.Frame();
        EXPECT_EQ(hud.h.store().GetInt("UnlockedLevels"), c.wantUnlocked);
        EXPECT_EQ(hud.h.store().GetInt("Cash"), c.wantCash);
        EXPECT_TRUE(hud.Active("TransportHud/CompletePanel"));
        EXPECT_EQ(harness::Text(hud.h, "TransportHud/CompletePanel/Box/CoinsCollected/Value"),
                  std::to_string(100 * c.pickups));
        EXPECT_EQ(harness::Text(hud.h, "TransportHud/CompletePanel/Box/Total/Value"),
                  std::to_string(c.reward + 100 * c.pickups));
        // The event name carries the index counted from 0, unlike the label, which shows it plus
        // one.
        EXPECT_EQ(hud.Events("Success_Mode_1_Level_" + std::to_string(c.level)), 1);
        // Opening the panel also switches the canvas to camera space and turns the render camera
        // on; both are checked because they change together here.
        EXPECT_TRUE(hud.Active("RenderCamera"));
        auto* canvas = hud.h.FindPath("TransportHud")->GetComponent<engine::ui::Canvas>();
        EXPECT_EQ(canvas->renderMode, engine::ui::RenderMode::ScreenSpaceCamera);

        // A second delivery call in the same play pays nothing more.
        hud.ui().SuccessPannel();
        EXPECT_EQ(hud.h.store().GetInt("Cash"), c.wantCash);
        EXPECT_EQ(hud.h.store().GetInt("UnlockedLevels"), c.wantUnlocked);
    }
}

// Reward 200 and 300 coins picked up: success pays 500; then either doubling the picked-up coins
// pays 1100 more, or doubling the total pays 1000 more. Each offer pays once and its button hides.
TEST(CarTransUiManager, DoubleOffersFollowTheWorkedExampleAndPayOnce) {
    // wantTotal is the panel's new total, which is paid in full on top of the 500 already
    // received. wantCash is the resulting balance, not the amount of the second payment.
    struct Case {
        const char* button;
        int wantTotal, wantCash, wantCoinsShown;
    };
    // DoubleLevelCash turns the 300 coins into 600 and adds them to the old total: 500 + 600 =
    // 1100. DoubleCoins doubles the total itself, 2 * 500 = 1000, and leaves the coins label at
    // 300. The balances end at 1600 and 1500.
    const Case cases[] = {
        {"DoubleLevelCash", 1100, 500 + 1100, 600},
        {"DoubleCoins", 1000, 500 + 1000, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Hud hud(0);
        hud.h.store().SetInt("Cash", 0);
        hud.ui().levelReward = 200;
        for (int i = 0; i < 3; ++i) hud.ui().currentcash(100);
        hud.ui().SuccessPannel();
        hud.h.Frame();
        ASSERT_EQ(hud.h.store().GetInt("Cash"), 500);

        const std::string path = std::string("TransportHud/CompletePanel/Box/Offers/") + c.button;
        ASSERT_TRUE(harness::Click(hud.h, path));
        EXPECT_EQ(hud.ads->offers, 1);
        EXPECT_EQ(hud.h.store().GetInt("Cash"), 500) << "nothing is paid before the video is watched";
        hud.ads->Earn();
        EXPECT_EQ(hud.ui().totalReward, c.wantTotal);
        EXPECT_EQ(hud.h.store().GetInt("Cash"), c.wantCash);
        EXPECT_EQ(harness::Text(hud.h, "TransportHud/CompletePanel/Box/Total/Value"), std::to_string(c.wantTotal));
        EXPECT_EQ(harness::Text(hud.h, "TransportHud/CompletePanel/Box/CoinsCollected/Value"),
                  std::to_string(c.wantCoinsShown));
        hud.h.Frame();
        EXPECT_FALSE(hud.Active(path.c_str())) << "the offer's button hides after its reward";

        hud.ads->EarnAgain();  // the same reward delivered again
        EXPECT_EQ(hud.h.store().GetInt("Cash"), c.wantCash);
    }
}

// The reward goes from 200 to 400 and the doubled figure is added to the old total, 500 + 400 =
// 900. That whole total is paid again, so cash ends at 500 + 900 = 1400.
TEST(CarTransUiManager, DoubleLevelRewardAddsTwiceTheReward) {
    Hud hud(2);
    hud.h.store().SetInt("Cash", 0);
    hud.ui().levelReward = 200;
    hud.ui().currentcash(300);
    hud.ui().SuccessPannel();
    hud.h.Frame();
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/CompletePanel/Box/Offers/DoubleLevelReward"));
    hud.ads->Earn();
    EXPECT_EQ(hud.ui().levelReward, 400);
    EXPECT_EQ(hud.ui().totalReward, 900);
    EXPECT_EQ(hud.h.store().GetInt("Cash"), 500 + 900);
    EXPECT_EQ(harness::Text(hud.h, "TransportHud/CompletePanel/Box/LevelReward/Value"), "400");
}

// Both clicks must land, yet neither may pay. The eight seconds leave room for a delayed payout to
// show up; cash stays at the 200 paid for the win, and the button remains because no reward hid
// it.
TEST(CarTransUiManager, OffersWithoutAnAdManagerPayNothing) {
    Hud hud(0, /*withAds=*/false);
    hud.h.store().SetInt("Cash", 0);
    hud.ui().levelReward = 200;
    hud.ui().SuccessPannel();
    hud.h.Frame();
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/CompletePanel/Box/Offers/DoubleCoins"));
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/CompletePanel/Box/Offers/DoubleLevelCash"));
    hud.h.Seconds(8);
    EXPECT_EQ(hud.h.store().GetInt("Cash"), 200);
    EXPECT_TRUE(hud.Active("TransportHud/CompletePanel/Box/Offers/DoubleCoins"));
}

TEST(CarTransUiManager, NextOnTheLastLevelLeadsIntoParkingAfterFourSeconds) {
    Hud hud(20);
    hud.ui().SuccessPannel();
    hud.h.Frame();
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/CompletePanel/Box/Actions/Next"));
    EXPECT_EQ(hud.h.store().GetInt("SelectedLevelIndex"), 21);
    // The default of -1 tells a key that was never written from a stored 0, so this proves that
    // the other mode's index was really reset.
    EXPECT_EQ(hud.h.store().GetInt("SelectedLevelIndexBike", -1), 0);
    EXPECT_EQ(hud.h.store().GetInt("secondmode"), 1);
    EXPECT_TRUE(hud.Active("TransportHud/LoadingPanel"));
    // These texts are matched as the manager logs them, including the spelling, so changing a log
    // message there breaks this test.
    EXPECT_TRUE(hud.h.Logged("level no in function :20"));
    EXPECT_TRUE(hud.h.Logged("Slected Level21"));

    // A second press while loading must not skip one more level.
    hud.ui().NextLevelButton();
    EXPECT_EQ(hud.h.store().GetInt("SelectedLevelIndex"), 21);

    // The two waits bracket the four-second delay: nothing has loaded at 3.8 s, and the parking
    // scene is in place at 4.2 s.
    hud.h.Seconds(3.8);
    EXPECT_EQ(hud.Scene(), kScene);
    hud.h.Seconds(0.4);
    EXPECT_EQ(hud.Scene(), "GP_Parking_Taxi");
}

TEST(CarTransUiManager, NextReloadsTheModeWithTheFollowingLevel) {
    Hud hud(5);
    // Taken before the press because the reload returns to the same scene name; only the count
    // shows that a load took place.
    const int loads = hud.h.engine().scenes().loadCount();
    hud.ui().NextLevelButton();
    EXPECT_EQ(hud.h.store().GetInt("SelectedLevelIndex"), 6);
    hud.h.Seconds(4.1);
    EXPECT_EQ(hud.h.engine().scenes().loadCount(), loads + 1);
    EXPECT_EQ(hud.Scene(), kScene);
    EXPECT_EQ(hud.ui().LevelIndex, 6);
}

// The values lie just beyond both ends: -1 is below the first level, and 22 is one past the 21
// that finishing the last level stores. The manager itself started on level 0, so refusing to move
// shows that the button goes by the stored index. Five seconds outlast the four-second loading
// delay, so a late load would be caught.
TEST(CarTransUiManager, NextWithAStoredIndexOutOfRangeDoesNothing) {
    for (int stored : {-1, 22}) {
        Hud hud(0);
        hud.h.store().SetInt("SelectedLevelIndex", stored);
        const int loads = hud.h.engine().scenes().loadCount();
        hud.ui().NextLevelButton();
        hud.h.Seconds(5);
        EXPECT_EQ(hud.h.store().GetInt("SelectedLevelIndex"), stored);
        EXPECT_EQ(hud.h.engine().scenes().loadCount(), loads);
        EXPECT_FALSE(hud.Active("TransportHud/LoadingPanel"));
    }
}

// The reward raises both the unlocked count and the selected index from 19 to 20, then loads the
// mode after the usual wait. A repeated delivery without a guard would give 21, which is why both
// values are checked again after EarnAgain.
TEST(CarTransUiManager, SkipLevelRewardOnLevel19OpensAndPlaysLevel20) {
    Hud hud(19);
    hud.h.store().SetInt("UnlockedLevels", 19);
    hud.ui().OnFail();
    hud.h.Frame();
    ASSERT_TRUE(hud.Active("TransportHud/FailPanel"));
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/FailPanel/Box/SkipLevel"));
    EXPECT_EQ(hud.h.store().GetInt("UnlockedLevels"), 19) << "nothing before the video is watched";
    hud.ads->Earn();
    EXPECT_EQ(hud.h.store().GetInt("UnlockedLevels"), 20);
    EXPECT_EQ(hud.h.store().GetInt("SelectedLevelIndex"), 20);
    hud.ads->EarnAgain();  // delivered twice: still one level on
    EXPECT_EQ(hud.h.store().GetInt("UnlockedLevels"), 20);
    EXPECT_EQ(hud.h.store().GetInt("SelectedLevelIndex"), 20);
    hud.h.Seconds(4.1);
    EXPECT_EQ(hud.Scene(), kScene);
    EXPECT_EQ(hud.ui().LevelIndex, 20);
}

// Online, the scene is checked right after the click with no frame in between, so the load must
// happen inside the click. Offline, the loading panel covers a seven-second wait, bracketed by
// checks at 6.9 s and 7.2 s. The two halves also cover the Home buttons of both the pause and the
// fail panel.
TEST(CarTransUiManager, HomeLeavesAtOnceOnlineAndAfterSevenSecondsOffline) {
    {
        Hud hud(3);
        ASSERT_TRUE(engine::Device::HasInternet());
        hud.ui().PauseButton();
        hud.h.Frame();
        ASSERT_TRUE(harness::Click(hud.h, "TransportHud/PausePanel/Box/Home"));
        EXPECT_EQ(hud.Scene(), "SelectionVelmorin");
    }
    {
        Hud hud(3);
        engine::Device::Headless()->facts.reachability = engine::NetworkReachability::NotReachable;
        hud.ui().OnFail();
        hud.h.Frame();
        ASSERT_TRUE(harness::Click(hud.h, "TransportHud/FailPanel/Box/Home"));
        EXPECT_TRUE(hud.Active("TransportHud/LoadingPanel"));
        hud.h.Seconds(6.9);
        EXPECT_EQ(hud.Scene(), kScene);
        hud.h.Seconds(0.3);
        EXPECT_EQ(hud.Scene(), "SelectionVelmorin");
    }
}

TEST(CarTransUiManager, PauseLogsItsEventAndResumeClosesThePanel) {
    Hud hud(0);
    hud.h.FindPath("TransportHud/Hud/Pause")->SetActive(true);  // the level controller shows it
    hud.h.Frame();
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/Hud/Pause"));
    EXPECT_EQ(hud.Events("PauseClick_Mode1_Level_0"), 1);
    // The event is spelled "Mode1" here, while the success and restart events use "Mode_1". The
    // zero count pins that difference, so bringing the names into line would fail this check.
    EXPECT_EQ(hud.Events("PauseClick_Mode_1_Level_0"), 0);
    EXPECT_TRUE(hud.Active("TransportHud/PausePanel"));
    EXPECT_EQ(hud.h.engine().time().timeScale(), 1.f) << "the transport pause does not stop time";
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/PausePanel/Box/Resume"));
    EXPECT_FALSE(hud.Active("TransportHud/PausePanel"));
}

TEST(CarTransUiManager, RestartReloadsTheSceneAndLogsItsEvent) {
    Hud hud(4);
    // Stops the clock beforehand so that the scale of 1 checked below must have been restored
    // along the restart path.
    hud.h.engine().time().SetTimeScale(0.f);
    hud.ui().OnTimesUp();
    hud.h.Frame();
    const int loads = hud.h.engine().scenes().loadCount();
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/FailPanel/Box/Restart"));
    EXPECT_EQ(hud.Events("Restart_Mode_1_Level_4"), 1);
    EXPECT_EQ(hud.h.engine().time().timeScale(), 1.f);
    EXPECT_EQ(hud.h.engine().scenes().loadCount(), loads + 1);
    EXPECT_FALSE(hud.Active("TransportHud/FailPanel")) << "a fresh HUD";
}

TEST(CarTransUiManager, DrivingControlChoiceIsStoredMarkedAndApplied) {
    Hud hud(0);
    hud.ui().PauseButton();
    hud.h.Frame();
    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/PausePanel/Box/Controls/SteeringControl"));
    EXPECT_EQ(hud.h.store().GetInt("RCCControl", -1), 1);
    EXPECT_EQ(hud.ui().userselect, 1);
    EXPECT_TRUE(hud.h.Logged("userselect :1"));
    EXPECT_EQ(vehicle::VehicleSceneManager::mobileController(), vehicle::MobileControlType::SteeringWheel);
    EXPECT_TRUE(hud.Active("TransportHud/PausePanel/Box/Controls/SteeringControl/Selected"));
    EXPECT_FALSE(hud.Active("TransportHud/PausePanel/Box/Controls/ButtonsControl/Selected"));
    EXPECT_FALSE(hud.Active("TransportHud/PausePanel/Box/Controls/TiltControl/Selected"));
    EXPECT_EQ(hud.ads->offers, 1) << "the choice also offers a video";

    ASSERT_TRUE(harness::Click(hud.h, "TransportHud/PausePanel/Box/Controls/TiltControl"));
    EXPECT_EQ(vehicle::VehicleSceneManager::mobileController(), vehicle::MobileControlType::Gyro);
    // Set by hand to a control that no click has chosen. The current one is Gyro, so ending on
    // Joystick proves that the reward reads userselect when it is delivered and not when the video
    // was offered.
    hud.ui().userselect = 3;
    hud.ads->Earn();  // the video's reward applies the control last chosen
    EXPECT_EQ(vehicle::VehicleSceneManager::mobileController(), vehicle::MobileControlType::Joystick);
}

TEST(CarTransUiManager, FreeCoinsVideoPaysOneHundred) {
    Hud hud(0);
    hud.h.store().SetInt("Cash", 50);
    hud.ui().rewarded_video_Coins();
    hud.ads->Earn();
    EXPECT_EQ(hud.h.store().GetInt("Cash"), 150);
    hud.ui().ShowInterOnLoad();
    EXPECT_EQ(hud.ads->loadingHidden, 1);
}
