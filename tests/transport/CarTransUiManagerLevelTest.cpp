// The transport HUD built by its scene builder and played with the real level controller, countdown,
// level manager and a real car: the parts of the HUD that reach into the level flow.
#include <gtest/gtest.h>

#include "ads/MediationHandler.h"
#include "frontend/StartEffect.h"
#include "harness/FakeAds.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/TransportHud.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/LevelManagerTransport.h"
#include "transport/PakingPointfor2ndVehcile.h"
#include "transport/TimeController.h"

using engine::GameObject;
using engine::Vec3;
using velmorin::CarTransGameController;
using velmorin::CarTransUiManager;
using velmorin::TimeController;

namespace {

using LevelAds = harness::FakeAds;

// Describes the level under test. The time limit and enemy count are given to every level built,
// the coins only to the chosen one.
struct LevelSpec {
    int level = 0;
    float timeLimit = 125.f;
    int enemies = 1;
    int coins = 200;
};

// Wires the HUD from its scene builder to a real controller, countdown, level manager and cars,
// then runs one frame so that the level has started when the constructor returns. The camera,
// controls and ads are shared, while levelObject and car refer to the chosen level only. All
// pointers belong to the harness's engine and are valid only while this object lives.
struct Level {
    harness::Harness h;
    engine::Engine& e = h.engine();
    velmorin::TransportHudParts parts;
    CarTransGameController* ctl = nullptr;
    TimeController* timer = nullptr;
    LevelAds* ads = nullptr;
    GameObject* camera = nullptr;
    GameObject* controls = nullptr;
    GameObject* levelObject = nullptr;
    GameObject* car = nullptr;

    explicit Level(LevelSpec params = {}) {
        h.store().SetInt("Mode_Select", 1);
        // Written before the build, since the controller takes its level from the store when it
        // starts.
        h.store().SetInt("SelectedLevelIndex", params.level);
        {
            engine::Engine::BuildScope build(e);
            auto& ground = e.CreateObject("Ground");
            ground.transform().localPosition = Vec3(0, -0.5f, 0);
            ground.AddComponent<engine::BoxCollider>(Vec3(400, 1, 400));
            // Fetched first, so the manager exists before the camera is assigned to it and before
            // any vehicle is created.
            auto& manager = vehicle::VehicleSceneManager::Get();
            ads = &e.CreateObject("Ads").AddComponent<LevelAds>();
            camera = &e.CreateObject("CarCamera");
            camera->AddComponent<engine::Camera>();
            manager.activePlayerCamera = &camera->AddComponent<vehicle::ChaseCamera>();
            camera->SetActive(false);
            controls = &vehicle::CreateDrivingControls(e, "CarController");
            controls->SetActive(false);

            velmorin::TransportHudOptions options;
            // Lists are indexed by level, so their size is the level plus one: level 2 needs three
            // entries, 0 to 2.
            options.objectives.assign(static_cast<size_t>(params.level + 1), "Bring the car to the truck.");
            options.typingSpeed = 0.01f;
            // Fills in parts, which the countdown, the controller and the levels below all take
            // their objects from, so it has to come before them.
            velmorin::BuildTransportHud(e, options, &parts, camera);

            // The countdown is added here to the builder's Timer object and writes to the
            // builder's texts, so the tests see the same clock the HUD shows.
            timer = &parts.ui->Timer->AddComponent<TimeController>();
            timer->timecounterText = parts.timecounterText;
            timer->TimeUptext = parts.TimeUptext;
            timer->timeToCompleteLevels.assign(static_cast<size_t>(params.level + 1), params.timeLimit);

            ctl = &e.CreateObject("GameController").AddComponent<CarTransGameController>();
            ctl->CarCamera = camera;
            ctl->CarController = controls;
            ctl->objectivePanel = parts.intro;
            ctl->totalenemy = parts.totalenemy;
            // The bound is inclusive: every level up to the chosen one is built, so that its index
            // is valid in all the lists.
            for (int i = 0; i <= params.level; ++i) {
                auto& lvl = e.CreateObject("Level" + std::to_string(i));
                auto& m = lvl.AddComponent<velmorin::LevelManagerTransport>();
                m.MsgPanel = {parts.msgPanel};
                m.rcc_camera = camera;
                m.carControll = controls;
                lvl.SetActive(false);
                // The engine sound setting keeps its default here, and the intro case relies on
                // the car having a sound group.
                vehicle::CarSpec carSpec;
                carSpec.name = "Vehicle" + std::to_string(i);
                auto& v = vehicle::CreateVehicle(e, carSpec, Vec3(20.f * i, 0.05f, 0));
                // The intro case reaches the car's sounds through this component's allAudios.
                v.AddComponent<velmorin::PakingPointfor2ndVehcile>();
                v.SetActive(false);
                auto& end = e.CreateObject("End" + std::to_string(i));
                end.SetActive(false);
                ctl->Levels.emplace_back(&lvl);
                ctl->vehicles.emplace_back(&v);
                ctl->endPositions.emplace_back(&end);
                // The other levels pay 50, so a reward read from the wrong row would differ from
                // the one under test.
                ctl->Coins.push_back(i == params.level ? params.coins : 50);
                ctl->Enemies.push_back(params.enemies);
                if (i == params.level) {
                    levelObject = &lvl;
                    car = &v;
                }
            }
        }
        h.Frame();
    }
    CarTransUiManager& ui() { return *parts.ui; }
    // A panel inside a hidden parent counts as not shown, and so does a path that finds no object.
    bool Shown(const char* path) {
        auto* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
};

}  // namespace

TEST(CarTransUiManagerLevel, WorkedExampleWithTheLevelsOwnReward) {
    Level lvl({.level = 0, .coins = 200});
    // Both totals are set to zero before the level is completed, so the amounts checked below come
    // from this one success.
    lvl.h.store().SetInt("UnlockedLevels", 0);
    lvl.h.store().SetInt("Cash", 0);
    EXPECT_EQ(lvl.ui().levelReward, 200) << "read from the level controller's table";
    EXPECT_EQ(harness::Text(lvl.h, "TransportHud/CompletePanel/Box/LevelReward/Value"), "200");
    EXPECT_TRUE(lvl.Shown("TransportHud/Hud/Timer")) << "the controller shows the clock";
    EXPECT_TRUE(lvl.Shown("TransportHud/Hud/Pause"));
    // Three pickups of 100 make 300, which with the level's reward of 200 gives the 500 expected
    // in Cash.
    for (int i = 0; i < 3; ++i) lvl.ui().currentcash(100);

    lvl.ui().SuccessPannel();
    lvl.h.Frame();
    EXPECT_EQ(lvl.h.store().GetInt("Cash"), 500);
    EXPECT_EQ(lvl.h.store().GetInt("UnlockedLevels"), 1);
    EXPECT_FALSE(lvl.camera->activeSelf()) << "the vehicle camera gives way to the render camera";
    EXPECT_TRUE(lvl.parts.renderCamera->activeSelf());
    EXPECT_FALSE(lvl.levelObject->activeSelf());

    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/CompletePanel/Box/Offers/DoubleLevelCash"));
    // The click only requests the ad; the payout follows when the fake reports the reward as
    // earned.
    lvl.ads->Earn();
    // The 1100 added equals the earlier total of 500 plus the doubled cash of 600.
    EXPECT_EQ(lvl.h.store().GetInt("Cash"), 500 + 1100);
    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/CompletePanel/Box/Offers/DoubleLevelReward"));
    lvl.ads->Earn();
    EXPECT_EQ(lvl.ui().levelReward, 400) << "twice the table's reward";
    // Doubling the reward brings 400 more on top of 1100. The whole 1500 is then paid into Cash,
    // not just the difference, which ends at 3100.
    EXPECT_EQ(lvl.ui().totalReward, 1500);
    EXPECT_EQ(lvl.h.store().GetInt("Cash"), 1600 + 1500);
}

TEST(CarTransUiManagerLevel, PauseFreezesTheClockAndTheCarUntilResume) {
    Level lvl({.timeLimit = 125.f});
    // 125 s is 2 minutes and 5 seconds.
    EXPECT_EQ(lvl.parts.timecounterText->text, "02:05") << "the countdown shows on the HUD's clock";
    lvl.parts.intro->SetActive(false);  // the intro is over
    lvl.h.Seconds(1);
    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/Hud/Pause"));
    EXPECT_TRUE(TimeController::isGamePaused);
    // Fetched while paused and kept, so the same body can be checked again after the resume.
    auto* body = lvl.car->GetComponent<vehicle::VehicleController>()->rigid();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    const float left = lvl.timer->timeToCompleteLevel;
    lvl.h.Seconds(3);
    // Compared exactly, because a paused clock must not lose even a fraction of a frame.
    EXPECT_EQ(lvl.timer->timeToCompleteLevel, left);
    // Hidden by hand, so the check after Resume proves that the button shows the controls and not
    // merely that they were never hidden.
    lvl.controls->SetActive(false);
    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/PausePanel/Box/Resume"));
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(lvl.controls->activeSelf()) << "the driving controls come back";
    lvl.h.Seconds(1);
    // About one second should have gone; 0.9 leaves room for the frames around the click.
    EXPECT_LT(lvl.timer->timeToCompleteLevel, left - 0.9f);
}

TEST(CarTransUiManagerLevel, TimesUpOpensTheFailPanelAndMoreTimeRunsTheClockAgain) {
    Level lvl({.timeLimit = 2.f});
    // Slightly more than the 2 s limit, so the countdown has run out and the panel has had time to
    // open.
    lvl.h.Seconds(2.2);
    EXPECT_TRUE(lvl.Shown("TransportHud/FailPanel"));
    EXPECT_FALSE(lvl.controls->activeSelf());
    EXPECT_TRUE(lvl.Shown("TransportHud/TimeUp"));
    EXPECT_EQ(lvl.parts.TimeUptext->text, "Time's Up You Are Late ");

    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/FailPanel/Box/MoreTime"));
    // The pause is set by the click itself and lifted only once the reward is earned.
    EXPECT_TRUE(TimeController::isGamePaused) << "the clock waits while the offer runs";
    lvl.ads->Earn();
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_FLOAT_EQ(lvl.timer->timeToCompleteLevel, 30.f) << "30 s from 00:00";
    lvl.h.Seconds(1);
    // After one more second 29 s should remain, which shows that the clock is running again and
    // not just refilled.
    EXPECT_NEAR(lvl.timer->timeToCompleteLevel, 29.f, 0.05f);
}

TEST(CarTransUiManagerLevel, RestartAndHomeClearThePause) {
    for (const char* button : {"Restart", "Home"}) {
        // A new level for each button, since a click may leave the current scene.
        Level lvl;
        lvl.h.engine().scenes().Register("PoliceCarTransportGameplay", [](engine::Engine& e) { e.CreateObject("Again"); });
        lvl.h.engine().scenes().Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("Menu"); });
        lvl.ui().PauseButton();
        lvl.h.Frame();
        // Confirms the pause was really on; otherwise the check after the click would pass without
        // the button doing anything.
        ASSERT_TRUE(TimeController::isGamePaused);
        ASSERT_TRUE(harness::Click(lvl.h, std::string("TransportHud/PausePanel/Box/") + button));
        // The flag is static, so it does not go away with the scene: left set, it would still be
        // set when the next level begins.
        EXPECT_FALSE(TimeController::isGamePaused) << button;
    }
}

TEST(CarTransUiManagerLevel, IntroStartStartsTheClockAndTheVehicleSounds) {
    Level lvl;
    auto* bay = lvl.car->GetComponent<velmorin::PakingPointfor2ndVehcile>();
    ASSERT_TRUE(bay->allAudios) << "the car has a sound group";
    // Switched off by hand, so finding the group active at the end shows that the start button
    // turned it on.
    bay->allAudios->SetActive(false);
    ASSERT_TRUE(lvl.Shown("TransportHud/Intro")) << "a level without an opening shows the intro at once";
    // Starting the clock and pausing it are separate states. With the pause set beforehand, the
    // test can see the clock marked as started while it is still held.
    TimeController::isGamePaused = true;
    // Polls for the button instead of waiting a fixed time, and gives up after 3 s.
    ASSERT_TRUE(lvl.h.RunUntil([&] { return lvl.Shown("TransportHud/Intro/ObjectivePanel/Box/Ok"); }, 3.0));
    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/Intro/ObjectivePanel/Box/Ok"));
    ASSERT_TRUE(lvl.h.RunUntil([&] { return lvl.Shown("TransportHud/Intro/EnginePanel"); }, 3.0));
    lvl.h.Seconds(1.5);
    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/Intro/EnginePanel/StartEngine"));
    // Together with the 0.2 s below this brackets the 2 s delay: nothing has changed at 1.9 s, and
    // everything has at 2.1 s.
    lvl.h.Seconds(1.9);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_FALSE(bay->allAudios->activeSelf());
    lvl.h.Seconds(0.2);
    EXPECT_FALSE(lvl.Shown("TransportHud/Intro"));
    EXPECT_TRUE(lvl.timer->clockStarted()) << "the clock starts 2 s after the start button";
    EXPECT_TRUE(TimeController::isGamePaused) << "but a pause taken meanwhile still holds it";
    EXPECT_TRUE(bay->allAudios->activeSelf()) << "and the car's sounds come on";
}

TEST(CarTransUiManagerLevel, AllEnemiesDownMessageClosesWithOk) {
    // With no enemies to begin with, the message has to open without a single kill.
    Level lvl({.enemies = 0});
    lvl.h.Seconds(4.1);
    ASSERT_TRUE(lvl.Shown("TransportHud/MessagePanel"));
    // Game time stands still while the message is open, so the Ok click has to work at time scale
    // 0; it is also what sets the scale back to 1.
    EXPECT_EQ(lvl.h.engine().time().timeScale(), 0.f);
    ASSERT_TRUE(harness::Click(lvl.h, "TransportHud/MessagePanel/Box/Ok"));
    EXPECT_FALSE(lvl.Shown("TransportHud/MessagePanel"));
    EXPECT_EQ(lvl.h.engine().time().timeScale(), 1.f);
}
