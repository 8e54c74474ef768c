// The runner's menus on the real scene: the car shop, the start prompt by platform, loads from a
// paused run, the scene variants, the sound toggle, persistent music and the panels' helpers.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "runner/KRTGameController.h"
#include "runner/KRTGlobalMusic.h"
#include "runner/KRTLoadLevel.h"
#include "runner/KRTPlayer.h"
#include "runner/KRTShop.h"
#include "runner/RunnerFixture.h"
#include "runner/reload.h"

namespace runnertest {
namespace {

using engine::GameObject;

// The tests work the menus as a player would, clicking objects by scene path, then compare the
// texts, tints, stored preferences and active scene with what the click should have caused. Each
// test has its own RunnerWorld, and values the scene must start from are put in the store or the
// device facts before Load. The start screen's buttons are used only after SkipIntro, because the
// intro comes first. Tint reads the colour of a shop button's image, which is how the shop marks
// the chosen car.
engine::Color Tint(RunnerWorld& w, int car) {
    return w.h.FindPath("ShopCanvas/Base/Car" + std::to_string(car))->GetComponent<engine::ui::Image>()->color;
}

TEST(RunnerShop, BuyingWithExactlyTooLittleOrAnOwnedCar) {
    struct Case {
        const char* name;
        int money;
        bool owned;
        int moneyAfter;
        bool chosen;
    };
    const engine::Color selected{1, 1, 1, 1}, unselected{0.6f, 0.6f, 0.6f, 1};
    // The price is 10000, so equality must succeed and leave 0, while 9999 must change nothing. An
    // owned car is chosen without paying, so its 500 stays 500.
    for (const Case c : {Case{"exactly the price", 10000, false, 0, true}, Case{"one coin short", 9999, false, 9999, false},
                         Case{"already owned", 500, true, 500, true}}) {
        SCOPED_TRACE(c.name);
        RunnerWorld w;
        // Stored before Load, so the scene starts with this balance.
        w.h.store().SetInt("Money", c.money);
        if (c.owned) w.h.store().SetInt("Van1Unlock", 1);
        w.Load();
        ASSERT_TRUE(w.SkipIntro());
        ASSERT_TRUE(harness::Click(w.h, "StartCanvas/Shop"));
        EXPECT_EQ(harness::Text(w.h, "ShopCanvas/Base/Money"), std::to_string(c.money) + "$");
        EXPECT_EQ(w.Shown("ShopCanvas/Base/Car1/TextPrice"), !c.owned);
        if (!c.owned) {
            EXPECT_EQ(harness::Text(w.h, "ShopCanvas/Base/Car1/TextPrice"), "10000$");
        }
        EXPECT_EQ(Tint(w, 0), selected) << "the free car is chosen at first";
        ASSERT_TRUE(harness::Click(w.h, "ShopCanvas/Base/Car1"));
        EXPECT_EQ(w.Money(), c.moneyAfter);
        EXPECT_EQ(harness::Text(w.h, "ShopCanvas/Base/Money"), std::to_string(c.moneyAfter) + "$");
        // The flag is 1 for both chosen cases, written by the purchase in one and preset in the
        // other. After a refusal the default 0 must still come back.
        EXPECT_EQ(w.h.store().GetInt("Van1Unlock", 0), c.chosen ? 1 : 0);
        EXPECT_EQ(w.h.store().GetInt("CurrentPlayer", 0), c.chosen ? 1 : 0);
        EXPECT_EQ(Tint(w, 1), c.chosen ? selected : unselected);
        EXPECT_EQ(Tint(w, 0), c.chosen ? unselected : selected);
        // The condition on c.chosen limits this to the cars that were obtained; after a refusal
        // the price may stay visible.
        EXPECT_FALSE(w.Shown("ShopCanvas/Base/Car1/TextPrice") && c.chosen) << "an owned car shows no price";
        EXPECT_EQ(Tint(w, 2), unselected);
    }
}

TEST(RunnerShop, TheChosenCarDrivesTheNextRunAndTheShopSeesTheRunsCoins) {
    RunnerWorld w;
    w.h.store().SetInt("Money", 12000);
    w.Load();
    ASSERT_TRUE(w.SkipIntro());
    ASSERT_TRUE(harness::Click(w.h, "StartCanvas/Shop"));  // the shop reads the coins now
    // The shop is closed again before the run, so the coins it has read are out of date when the
    // run pays out.
    ASSERT_TRUE(harness::Click(w.h, "ShopCanvas/Base/Back"));
    ASSERT_TRUE(w.StartRun());
    w.Controller().ChangeScore(600);
    w.Controller().GameOver(0);
    w.h.Frame();
    // The score of 600 is paid out one coin a point on top of the 12000.
    ASSERT_EQ(w.Money(), 12600);
    w.h.Seconds(0.5);  // the panel has popped in
    ASSERT_TRUE(harness::Click(w.h, "GameOverCanvas/Base/Shop"));
    EXPECT_EQ(harness::Text(w.h, "ShopCanvas/Base/Money"), "12600$") << "coins paid while the shop was closed count";
    ASSERT_TRUE(harness::Click(w.h, "ShopCanvas/Base/Car1"));
    // 12600 - 10000 = 2600. A shop still working from the 12000 it first read would leave 2000.
    EXPECT_EQ(w.Money(), 2600) << "the run's 600 are not lost to an old balance";
    ASSERT_TRUE(harness::Click(w.h, "ShopCanvas/Base/Play"));
    w.h.Seconds(1);
    // The first load was w.Load(), the second comes from the shop's Play button.
    EXPECT_EQ(w.h.engine().scenes().loadCount(), 2);
    ASSERT_TRUE(w.SkipIntro());
    ASSERT_TRUE(w.StartRun());
    EXPECT_EQ(w.Car(), w.h.FindPath("Game/Player1")) << "the bought car";
    EXPECT_FALSE(w.Shown("Game/Player"));
    EXPECT_EQ(w.Controller().carObjects[0].Get(), w.h.FindPath("Game/Player1/Car0"));
    // Read just before the score change, so the check below measures only what the model swap at
    // 500 points adds.
    const float speed = w.Player()->speed;
    w.Controller().ChangeScore(500);
    EXPECT_FLOAT_EQ(w.Player()->speed, speed + 1) << "the swap's speed goes to the car in use";
}

TEST(RunnerMenus, TheStartPromptFollowsThePlatform) {
    struct Case {
        engine::RuntimePlatform platform;
        engine::DeviceType type;
        const char* text;
    };
    for (const Case c : {Case{engine::RuntimePlatform::Linux, engine::DeviceType::Desktop, "CLICK TO START"},
                         Case{engine::RuntimePlatform::Windows, engine::DeviceType::Desktop, "CLICK TO START"},
                         Case{engine::RuntimePlatform::Android, engine::DeviceType::Handheld, "TAP TO START"},
                         Case{engine::RuntimePlatform::IOS, engine::DeviceType::Handheld, "TAP TO START"},
                         Case{engine::RuntimePlatform::Unknown, engine::DeviceType::Console, "PRESS 'A' TO START"}}) {
        RunnerWorld w;
        // The facts are set before Load, so the scene starts on the chosen platform. The last case
        // has an unknown platform, so its prompt has to come from the console device type.
        engine::Device::Headless()->facts.platform = c.platform;
        engine::Device::Headless()->facts.deviceType = c.type;
        w.Load();
        ASSERT_TRUE(w.SkipIntro());
        w.h.Frame();
        EXPECT_EQ(harness::Text(w.h, "StartCanvas/Titles/Prompt"), c.text) << engine::ToString(c.platform);
    }
}

TEST(RunnerMenus, ALoadButtonPressedWhilePausedStillLoads) {
    RunnerWorld w;
    w.LoadAndStart();
    w.Controller().ChangeScore(500);
    ASSERT_TRUE(harness::Click(w.h, "GameCanvas/Pause"));
    ASSERT_FLOAT_EQ(w.h.engine().time().timeScale(), 0.f);
    EXPECT_EQ(engine::ui::EventSystem::Find()->selected(), w.h.FindPath("PauseCanvas/Base/Resume")->GetComponent<engine::ui::Selectable>())
        << "the pause panel preselects RESUME for keys and pads";
    // The panel pops in on real time although the game stands still.
    EXPECT_LT(w.h.FindPath("PauseCanvas/Base")->transform().localScale.x, 1.f);
    // Seconds keeps stepping frames while the time scale is 0, so only an animation on unscaled
    // time can finish here.
    w.h.Seconds(0.4);
    EXPECT_NEAR(w.h.FindPath("PauseCanvas/Base")->transform().localScale.x, 1.f, 1e-3f);
    ASSERT_TRUE(harness::Click(w.h, "PauseCanvas/Base/Menu"));
    // The press must restart the clock at once, because a transition waiting on scaled time would
    // never end.
    EXPECT_FLOAT_EQ(w.h.engine().time().timeScale(), 1.f);
    EXPECT_NE(w.h.FindPath("RunnerFade(Clone)"), nullptr) << "the transition";
    // Together with the next wait, this places the scene change between 0.5 s and 0.7 s after the
    // press: the old scene must still be active at the first check and the menu at the second.
    w.h.Seconds(0.5);
    EXPECT_EQ(w.h.engine().scenes().activeSceneName(), "CarRun");
    w.h.Seconds(0.2);
    EXPECT_EQ(w.h.engine().scenes().activeSceneName(), "MainMenuVelmorin");
}

// Escape (or going to the background) between the press and the load used to stop the game under the
// transition, which covers every button: the load never came and nothing could be pressed.
TEST(RunnerMenus, APauseDuringALoadsTransitionDoesNotStrandIt) {
    RunnerWorld w;
    w.LoadAndStart();
    ASSERT_TRUE(harness::Click(w.h, "GameCanvas/Pause"));
    ASSERT_TRUE(harness::Click(w.h, "PauseCanvas/Base/Menu"));
    w.h.Seconds(0.2);
    // Both routes into a pause are tried in mid-transition, the direct call and the application
    // going to the background. Neither may set the time scale to 0.
    w.Controller().Pause();
    w.Controller().OnApplicationPause(1);
    EXPECT_FLOAT_EQ(w.h.engine().time().timeScale(), 1.f);
    // 0.8 s after the press in total, past the 0.7 s by which an undisturbed load has arrived.
    w.h.Seconds(0.6);
    EXPECT_EQ(w.h.engine().scenes().activeSceneName(), "MainMenuVelmorin");
}

TEST(RunnerMenus, ReloadAndAddressButtons) {
    RunnerWorld w;
    w.Load();
    // With game time stopped, the delay of the address button can only run out on real time.
    engine::Engine::Current().time().SetTimeScale(0);
    GameObject& o = w.h.engine().CreateObject("Buttons");
    auto& load = o.AddComponent<velmorin::KRTLoadLevel>();
    load.urlName = "https://example.com/velmorin";
    load.loadDelay = 1;
    w.h.Frame();
    load.LoadURL();
    // Just short of the 1 s delay, so nothing may be open yet; the next 0.2 s takes it to 1.1 s.
    w.h.Seconds(0.9);
    EXPECT_TRUE(engine::Device::Headless()->openedAddresses.empty());
    w.h.Seconds(0.2);
    ASSERT_EQ(engine::Device::Headless()->openedAddresses.size(), 1u);
    EXPECT_EQ(engine::Device::Headless()->openedAddresses[0], "https://example.com/velmorin");
    o.AddComponent<velmorin::reload>().RestartScene();
    w.h.Frame();
    EXPECT_EQ(w.h.engine().scenes().loadCount(), 2);
    EXPECT_EQ(w.h.engine().scenes().activeSceneName(), "CarRun");
}

TEST(RunnerMenus, EachStartShowsTheNextTimeOfDay) {
    RunnerWorld w;
    // Gives the index of the first active child of TimesOfDay, or -1 when none of the three is
    // active.
    const auto shown = [&] {
        for (int i = 0; i < 3; ++i)
            if (w.h.FindPath("TimesOfDay")->transform().GetChild(i)->gameObject().activeSelf()) return i;
        return -1;
    };
    // The same world is loaded four times, so the stored index carries over from one start to the
    // next.
    for (int expected : {0, 1, 2, 0}) {
        w.Load();
        EXPECT_EQ(shown(), expected);
        // The store holds the index for the next start, not the one on show: after showing 2 it
        // holds (2 + 1) % 3 = 0.
        EXPECT_EQ(w.h.store().GetInt("TimesOfDay", -1), (expected + 1) % 3);
    }
    // Only 0 to 2 have a child object. A stored 7 must fall back to the first one and log a single
    // warning.
    w.h.store().SetInt("TimesOfDay", 7);
    w.Load();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(w.h.Warnings("\"TimesOfDay\" is out of range"), 1);
}

TEST(RunnerMenus, TheSoundButtonTogglesTheGameSoundsAndRemembersIt) {
    RunnerWorld w;
    w.Load();
    ASSERT_TRUE(w.SkipIntro());
    auto* sfx = w.h.FindPath("GameController")->GetComponent<engine::AudioSource>();
    // The fallback passed here is -1, so reading 1 proves that the scene itself has stored the
    // volume.
    EXPECT_FLOAT_EQ(w.h.store().GetFloat("SoundVolume", -1), 1.f);
    ASSERT_TRUE(harness::Click(w.h, "SoundCanvas/Sound"));
    EXPECT_FLOAT_EQ(sfx->volume(), 0.f);
    EXPECT_FLOAT_EQ(w.h.store().GetFloat("SoundVolume", -1), 0.f);
    EXPECT_FLOAT_EQ(w.h.FindPath("SoundCanvas/Sound")->GetComponent<engine::ui::Image>()->color.a, 0.5f);
    w.Load();  // the next start keeps it off from its first frame
    // The audio source is looked up again because sfx points into the scene that Load has just
    // replaced.
    EXPECT_FLOAT_EQ(w.h.FindPath("GameController")->GetComponent<engine::AudioSource>()->volume(), 0.f);
}

TEST(RunnerMenus, ASecondMusicObjectRemovesItselfAndTheFirstLivesOn) {
    RunnerWorld w;
    w.Load();
    const auto music = [&](const char* name) -> engine::Ref<GameObject> {
        engine::Engine::BuildScope scope(w.h.engine());
        GameObject& o = w.h.engine().CreateObject(name);
        o.tag = "Music";
        o.AddComponent<velmorin::KRTGlobalMusic>();
        // A Ref tests false once its object is destroyed, which a raw pointer could not show.
        return engine::Ref<GameObject>(o);
    };
    auto first = music("Music1");
    // The first object gets a frame of its own before the second is made, so it is settled which
    // of them came first.
    w.h.Frame();
    auto second = music("Music2");
    w.h.Frame();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    w.Load();
    EXPECT_TRUE(first) << "kept across the load";
}

TEST(RunnerMenus, HoldingFire1SkipsTheStartScreensAnimation) {
    RunnerWorld w;
    w.Load();
    ASSERT_TRUE(w.SkipIntro());
    GameObject* titles = w.h.FindPath("StartCanvas/Titles");
    w.h.Frame();
    // Confirms that the animation is still under way; otherwise the full size checked below would
    // prove nothing about the key.
    EXPECT_LT(titles->transform().localScale.x, 0.95f) << "the titles grow in";
    engine::Input::Get().QueueKey(engine::Key::LeftCtrl, true);
    w.h.Frames(2);
    EXPECT_NEAR(titles->transform().localScale.x, 1.f, 1e-3f);
    // The release is queued and run through a frame, so the key is not left held when the test
    // ends.
    engine::Input::Get().QueueKey(engine::Key::LeftCtrl, false);
    w.h.Frame();
}

}  // namespace
}  // namespace runnertest
