/*
 * Builds the transport HUD in a test harness, works it with clicks and direct calls on
 * CarTransUiManager, and reads the outcome back from objects found by path. Scene serves the tests
 * that need the HUD alone: it fills the store, builds the HUD and runs one frame. The last two
 * tests build a larger world, creating the sounds, the car or the camera ahead of the HUD in the
 * same build scope. Time passes only when a test steps it, so effects that need a frame are read
 * after Frame or Seconds.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/TransportHud.h"
#include "state/CoinsManager.h"
#include "state/SoundsManager.h"
#include "transport/CarTransUiManager.h"

namespace {

struct Scene {
    // Declared before parts so that it is destroyed after it: the pointers in parts lead to
    // objects of this harness's engine and mean nothing without it.
    harness::Harness h;
    velmorin::TransportHudParts parts;
    // The store is filled before the HUD is built, so the build and the first frame both find the
    // level and mode already chosen.
    explicit Scene(int level = 0) {
        h.store().SetInt("SelectedLevelIndex", level);
        h.store().SetInt("Mode_Select", 1);
        velmorin::BuildTransportHud(h.engine(), {}, &parts);
        h.Frame();
    }
    // Asks for activeInHierarchy, so a widget that is on but sits under a hidden panel counts as
    // not shown. A path that finds nothing gives false as well.
    bool Shown(const std::string& path) {
        auto* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
};

}  // namespace

TEST(TransportHud, BuildsEveryPartWiredToOneHud) {
    Scene s;
    // Stops the test here on null, because ui is dereferenced further down.
    ASSERT_NE(s.parts.ui, nullptr);
    EXPECT_EQ(velmorin::CarTransUiManager::instance.Get().Get(), s.parts.ui);
    // The parts have different pointer types; casting them to void* lets one list hold them all
    // for the null check.
    for (void* p : {static_cast<void*>(s.parts.timecounterText), static_cast<void*>(s.parts.TimeUptext),
                    static_cast<void*>(s.parts.totalenemy), static_cast<void*>(s.parts.intro),
                    static_cast<void*>(s.parts.startEffect), static_cast<void*>(s.parts.msgPanel),
                    static_cast<void*>(s.parts.renderCamera)})
        EXPECT_NE(p, nullptr);
    const velmorin::CarTransUiManager& ui = *s.parts.ui;
    // The list holds the addresses of the manager's own references, so what is tested is each
    // field itself, not a copy of it.
    for (const engine::Ref<engine::GameObject>* r :
         {&ui.Pause, &ui.Timer, &ui.PausePannel, &ui.CompletePannel, &ui.FailPannel, &ui.LoadingPannel,
          &ui.ParkingImage, &ui.renderCamera, &ui.PanelCanvas, &ui.buttonControl, &ui.steeringControl,
          &ui.tiltControl, &ui.healthimg, &ui.coinimg, &ui.powerparticles, &ui.powerparticles1,
          &ui.DoubleCoinButton, &ui.DoubleLevelCashButton, &ui.DoubleLevelRewardButton})
        EXPECT_TRUE(*r);
    for (const engine::Ref<engine::ui::Text>* r :
         {&ui.totallevelCash, &ui.LevelNumText, &ui.LevelReward, &ui.wincoinstext, &ui.Totalcash})
        EXPECT_TRUE(*r);
    // The text sits on a child, while the object that is shown and hidden is its parent TimeUp, so
    // the link between the two matters.
    EXPECT_EQ(s.parts.TimeUptext->gameObject().transform().parent()->gameObject().name, "TimeUp");

    // Only the driving HUD shows at first; the level controller brings in the clock, pause and intro.
    for (const char* hidden : {"TransportHud/PausePanel", "TransportHud/CompletePanel", "TransportHud/FailPanel",
                               "TransportHud/MessagePanel", "TransportHud/LoadingPanel", "TransportHud/Intro",
                               "TransportHud/Hud/Timer", "TransportHud/Hud/Pause", "TransportHud/Hud/ParkingImage",
                               "TransportHud/TimeUp", "TransportHud/Hud/CoinImage"})
        EXPECT_FALSE(s.Shown(hidden)) << hidden;
    EXPECT_TRUE(s.Shown("TransportHud/Hud/Level"));
    EXPECT_EQ(s.h.Errors(), 0);
}

// Every button of every panel is big enough for a thumb and not covered by another widget.
TEST(TransportHud, ButtonsAreTouchSizedAndReachable) {
    Scene s;
    // Switches the panels together. FindPath has to find them while they are inactive too, since
    // they start hidden.
    auto showAll = [&](bool on) {
        for (const char* panel : {"TransportHud/PausePanel", "TransportHud/CompletePanel", "TransportHud/FailPanel",
                                  "TransportHud/MessagePanel", "TransportHud/Hud/Pause"})
            s.h.FindPath(panel)->SetActive(on);
    };
    showAll(true);
    s.h.Frame();
    int checked = 0;
    // Sizes are checked for every button found while the panels are on. The rectangle must also
    // lie inside a 1280 by 720 screen: a button 88 wide whose left edge is at 1200 ends at 1288
    // and fails the right-hand limit.
    for (auto* b : s.h.engine().FindObjectsOfType<engine::ui::Button>()) {
        const auto rect = engine::ui::RectOf(b->gameObject()).ScreenRect();
        EXPECT_GE(rect.height(), 88.f) << harness::PathOf(b->gameObject());
        EXPECT_GE(rect.width(), 88.f) << harness::PathOf(b->gameObject());
        EXPECT_GE(rect.min.x, 0.f);
        EXPECT_LE(rect.max.x, 1280.f);
        EXPECT_GE(rect.min.y, 0.f);
        EXPECT_LE(rect.max.y, 720.f);
        ++checked;
    }
    // Without this floor the test would pass when the search finds no buttons at all.
    EXPECT_GE(checked, 20);
    // Panels left on together would lie over one another and could take each other's clicks.
    showAll(false);
    // One panel at a time, as in play: each of its buttons takes a real click.
    struct Case {
        // Button paths are relative to the panel; the click joins them, as in
        // "TransportHud/FailPanel" + "/" + "Box/MoreTime".
        const char* panel;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {"TransportHud/FailPanel", {"Box/MoreTime", "Box/SkipLevel"}},
        {"TransportHud/CompletePanel", {"Box/Offers/DoubleCoins", "Box/Offers/DoubleLevelCash",
                                        "Box/Offers/DoubleLevelReward"}},
        {"TransportHud/PausePanel", {"Box/FreeCoins", "Box/Controls/ButtonsControl", "Box/Controls/TiltControl"}},
    };
    for (const Case& c : cases) {
        // The order matters: show the panel, give it a frame, click, then hide it again so that it
        // cannot cover the next one.
        s.h.FindPath(c.panel)->SetActive(true);
        s.h.Frame();
        for (const char* b : c.buttons) EXPECT_TRUE(harness::Click(s.h, std::string(c.panel) + "/" + b));
        s.h.FindPath(c.panel)->SetActive(false);
    }
}

TEST(TransportHud, MessagePanelOkClosesIt) {
    Scene s;
    s.parts.msgPanel->SetActive(true);
    s.h.Frame();
    ASSERT_TRUE(harness::Click(s.h, "TransportHud/MessagePanel/Box/Ok"));
    // activeSelf reads the panel's own flag, so a hidden parent could not make this pass.
    EXPECT_FALSE(s.parts.msgPanel->activeSelf());
}

TEST(TransportHud, SuccessPanelCountsTheBalanceAndFliesCoins) {
    Scene s(0);
    // The balance is stored before SuccessPannel runs: 300 in cash and a reward of 200 must end as
    // 500.
    s.h.store().SetInt("Cash", 300);
    s.parts.ui->levelReward = 200;
    s.parts.ui->SuccessPannel();
    s.h.Frame();
    const char* balance = "TransportHud/CompletePanel/Balance/Value";
    // After a single frame the total must not be there yet, which proves that the number counts up
    // instead of jumping.
    EXPECT_NE(harness::Text(s.h, balance), "500");
    auto* flyer = s.h.FindPath("TransportHud/CompletePanel/Box/CoinFlight")->GetComponent<velmorin::CoinsManager>();
    ASSERT_NE(flyer, nullptr);
    // At this moment the whole pool is still waiting in the queue; the check after the wait shows
    // that as many coins have arrived.
    EXPECT_EQ(flyer->coinsQueue.size(), static_cast<size_t>(flyer->maxCoins));
    s.h.Seconds(2.5);
    EXPECT_EQ(harness::Text(s.h, balance), "500");
    EXPECT_EQ(flyer->Coins(), flyer->maxCoins) << "the pooled coins reached the balance";
}

TEST(TransportHud, PanelsPlayTheirSoundsAndPauseFreezesTheCar) {
    harness::Harness h;
    velmorin::SoundsManager* sounds = nullptr;
    engine::Rigidbody* body = nullptr;
    {
        auto& e = h.engine();
        // The scope ends with this block, so the world is complete before the first frame runs.
        engine::Engine::BuildScope build(e);
        auto& sm = e.CreateObject("SoundsManager");
        sounds = &sm.AddComponent<velmorin::SoundsManager>();
        auto& src = sm.AddComponent<engine::AudioSource>();
        // Neither source may start by itself, otherwise the checks on the sounds below would not
        // show what the HUD caused.
        src.playOnAwake = false;
        auto& music = sm.AddComponent<engine::AudioSource>();
        music.playOnAwake = false;
        sounds->soundSource = &src;
        sounds->musicSource = &music;
        sounds->buttonPress = engine::AudioClip::Create("button_click", 0.2f);
        sounds->levelComplete = engine::AudioClip::Create("level_complete", 2.f);
        sounds->levelFail = engine::AudioClip::Create("level_fail", 2.f);
        sounds->gameBG = {engine::AudioClip::Create("music_game", 30.f)};

        auto& car = e.CreateObject("Car");
        body = &car.AddComponent<engine::Rigidbody>(1200.f);
        car.AddComponent<engine::BoxCollider>(engine::Vec3(2, 1, 4));
        auto& controller = car.AddComponent<vehicle::VehicleController>();
        // The HUD builder is given only the engine here, not the car, so the player's vehicle is
        // registered first.
        vehicle::VehicleSceneManager::Get().RegisterPlayerVehicle(&controller);
        velmorin::BuildTransportHud(e);
    }
    h.Frame();
    auto* ui = velmorin::CarTransUiManager::instance.Get().Get();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(sounds->musicSource->clip(), sounds->gameBG[0]) << "the HUD starts game track 0";

    // Reads the running count anew at each call. The checks compare differences, so sounds played
    // earlier do not disturb them.
    auto oneShots = [&] { return sounds->soundSource->oneShotCount(); };
    const int before = oneShots();
    ui->PauseButton();
    EXPECT_EQ(oneShots(), before + 1) << "button sound";
    EXPECT_TRUE(body->isKinematic()) << "the car is frozen while paused";
    ui->ResumeButton();
    EXPECT_FALSE(body->isKinematic());
    // A new baseline, because resuming may have added a sound of its own. The later checks all
    // count from here: nothing for time's up, one after the fail, two after the success.
    const int afterButtons = oneShots();
    ui->OnTimesUp();
    EXPECT_EQ(oneShots(), afterButtons) << "time's up plays no sound";
    ui->OnFail();
    EXPECT_EQ(oneShots(), afterButtons + 1);
    ui->SuccessPannel();
    EXPECT_EQ(oneShots(), afterButtons + 2);
}

TEST(TransportHud, ResetPutsTheCarTheCameraFollowsBackOnItsWheels) {
    harness::Harness h;
    engine::GameObject* car = nullptr;
    {
        auto& e = h.engine();
        engine::Engine::BuildScope build(e);
        car = &e.CreateObject("Car");
        car->transform().localPosition = engine::Vec3(4, 1, 9);
        car->transform().SetEulerAngles({0, 30, 170});  // on its roof
        // There is no ground in this scene; with gravity on, the car would fall away before the
        // reset is checked.
        car->AddComponent<engine::Rigidbody>(1200.f).SetUseGravity(false);
        car->AddComponent<engine::BoxCollider>(engine::Vec3(2, 1, 4));
        auto& controller = car->AddComponent<vehicle::VehicleController>();
        auto& camObject = e.CreateObject("VehicleCamera");
        // The camera's target is what ties the Reset button to this car: the HUD receives the
        // camera object, not the car.
        camObject.AddComponent<vehicle::ChaseCamera>().SetTarget(&controller);
        velmorin::BuildTransportHud(e, {}, nullptr, &camObject);
    }
    h.Frame();
    ASSERT_TRUE(harness::Click(h, "TransportHud/Hud/Reset"));
    h.Frame();
    // The y part of the up vector is the cosine of the tilt. It is about -0.98 at the 170 degree
    // roll, and 0.99 allows roughly 8 degrees off upright.
    EXPECT_GT(car->transform().up().y, 0.99f) << "upright again";
    // Only x and z are compared, so the reset is free to change the height.
    EXPECT_NEAR(car->transform().position().x, 4.f, 0.5f) << "where it stood";
    EXPECT_NEAR(car->transform().position().z, 9.f, 0.5f);
}
