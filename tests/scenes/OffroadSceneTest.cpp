// The offroad scene as built from the level table: the played level's template under the level
// parent with heightfield ground under the wheels, the environment looks, the goal on a real
// level, the stunt roll's parachute closing on the landing road, Next from the last level, and the
// time scale every scene the player can reach from here sets back to 1.
#include <gtest/gtest.h>

#include "harness/UiDriver.h"
#include "offroad/CarAutoRotation.h"
#include "offroad/GameController_Offroad.h"
#include "offroad/TimeController_Offroad.h"
#include "offroad/UiManager_Offroad.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/GameScenes.h"
#include "scenes/OffroadFixture.h"

namespace velmorin::testing {
namespace {

GameController_Offroad& Controller() { return *GameController_Offroad::instance.Get().Get(); }

TEST(OffroadScene, ThePlayedLevelsTemplateIsBuiltUnderTheLevelParentOnHeightfieldGround) {
    for (int L : {0, 19}) {
        SCOPED_TRACE(L);
        OffroadRun run(L);
        engine::GameObject* level = Controller().CurrentLevel.Get();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->name, "Level" + std::to_string(L + 1) + "(Clone)");
        EXPECT_EQ(level->transform().parent(), &run.h.FindPath("Levels")->transform());
        EXPECT_EQ(run.h.FindPath("Levels")->transform().childCount(), 1) << "only the played level";
        engine::Transform* ground = level->transform().Find("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_NE(ground->gameObject().GetComponent<engine::TerrainCollider>(), nullptr);
        EXPECT_NE(level->transform().Find("Goal/ParkPoint"), nullptr);
        // The 4x4 stands on its own wheels on the ground at the level's start marker.
        run.h.Seconds(1);
        const engine::Vec3 p = run.Car()->transform().position();
        const engine::Vec3 start = run.h.FindPath("StartPositions/Start" + std::to_string(L + 1))->transform().position();
        EXPECT_LT(glm::length(engine::Vec2(p.x - start.x, p.z - start.z)), 1.5f);
        EXPECT_TRUE(run.Controller()->isGrounded());
        EXPECT_EQ(run.h.Errors(), 0);
    }
}

TEST(OffroadScene, TheEnvironmentChoiceGivesTheGroundRockAndSkyLooksAndAnUnknownOneTheScenesOwn) {
    struct Case {
        int choice;
        const char* ground;
        const char* sky;
    };
    harness::Harness h;
    h.store().SetInt("SelectedLevelIndex_Offroad", 1);
    RegisterScenes(h.engine());
    // In one run, so an unknown choice after the snow shows the scene's own look again.
    for (Case c : {Case{1, "snow", "Offroad/SnowSky"}, Case{2, "grass", "Offroad/ForestSky"},
                   Case{3, "sand", "Offroad/DesertSky"}, Case{7, "grass", "Offroad/ForestSky"}}) {
        SCOPED_TRACE(c.choice);
        h.store().SetInt("modeselect", c.choice);
        ASSERT_TRUE(h.engine().scenes().LoadScene("Offroad_GamePlay"));
        h.Frames(2);
        engine::Transform* ground = Controller().CurrentLevel->transform().Find("Ground");
        ASSERT_NE(ground, nullptr);
        auto material = ground->gameObject().GetComponentInChildren<engine::Renderer>()->sharedMaterial();
        EXPECT_EQ(material->mainTexture(), c.ground);
        EXPECT_EQ(engine::RenderSettings::Get().skybox->name(), c.sky);
    }
}

TEST(OffroadScene, OnARealLevelTheGoalHoldsTheCarForFiveSecondsThenTheCompletePanelShows) {
    OffroadRun run(0);
    ASSERT_TRUE(run.PlayUntil([&] { return run.Shown("OffroadHud/Hud/ParkingImage"); }, 80));
    const double entered = run.h.engine().time().time();
    EXPECT_TRUE(run.Shown("TurningCamera"));
    EXPECT_FALSE(run.Shown("CarCamera"));
    EXPECT_FALSE(run.Shown("CarController"));
    EXPECT_EQ(run.Car()->GetComponent<engine::Rigidbody>()->constraints(),
              engine::FreezePositionX | engine::FreezePositionZ);
    ASSERT_TRUE(run.h.RunUntil([&] { return run.Shown("OffroadHud/CompletePanel"); }, 6));
    EXPECT_NEAR(run.h.engine().time().time() - entered, 5.0, 0.05);
    EXPECT_FALSE(Controller().CurrentLevel->activeSelf());
    EXPECT_EQ(analytics::Client::Current().Count("Success_Mode_2_Level_0"), 1);
    EXPECT_EQ(analytics::Client::Current().Count("Start_Mode_2_Level_0"), 0) << "no event at level start";
    // The panel's buttons are in the window, with no doubling offer in a mode that pays no coins.
    for (const char* b : {"Home", "Restart", "Next"})
        EXPECT_TRUE(run.Shown((std::string("OffroadHud/CompletePanel/Box/Actions/") + b).c_str())) << b;
    EXPECT_FALSE(run.Shown("OffroadHud/CompletePanel/Box/Offers/DoubleCoins"));
    const std::string finish = harness::Text(run.h, "OffroadHud/CompletePanel/Box/FinishTime");
    EXPECT_EQ(finish.rfind("Finished with 01:", 0), 0u) << finish;
    ASSERT_TRUE(harness::Click(run.h, "OffroadHud/CompletePanel/Box/Actions/Next"));
    run.h.Frames(2);
    EXPECT_EQ(UiManager_Offroad::instance.Get()->LevelIndex_Offroad, 1);
}

TEST(OffroadScene, TheStuntRollOpensTheParachuteWhichTheLandingRoadTakesDown) {
    OffroadRun run(4);
    auto* roll = run.Car()->GetComponent<CarAutoRotation>();
    engine::GameObject* chute = run.h.FindPath("OffroadVehicle/Parachute");
    ASSERT_TRUE(run.PlayUntil([&] { return roll->CarRotation; }, 60));
    const double started = run.h.engine().time().realtimeSinceStartup();
    EXPECT_FALSE(run.Shown("CarController")) << "the ramp took the wheel";
    run.h.Frames(10);
    EXPECT_FLOAT_EQ(engine::Physics::Get().gravity().y, -10.f);
    ASSERT_TRUE(run.PlayUntil([&] { return !roll->CarRotation; }, 3));
    EXPECT_NEAR(run.h.engine().time().realtimeSinceStartup() - started, 1.8, 0.05);
    EXPECT_TRUE(chute->activeSelf());
    EXPECT_FLOAT_EQ(engine::Physics::Get().gravity().y, -9.8f);
    ASSERT_TRUE(run.PlayUntil([&] { return !chute->activeSelf(); }, 10));
    // Down on the landing road, and on to the goal.
    EXPECT_LT(run.Car()->transform().position().y, 2.f);
    EXPECT_TRUE(run.PlayToComplete(120));
}

TEST(OffroadScene, NextFromTheLastLevelPlaysTheFirstAndARestartedLevelTimesUpAgain) {
    OffroadRun run(19);
    UiManager_Offroad::instance.Get()->NextLevelButton();
    run.h.Frames(2);
    EXPECT_EQ(run.h.store().GetInt("SelectedLevelIndex_Offroad"), 0);
    EXPECT_EQ(Controller().CurrentLevel->name, "Level1(Clone)");
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        auto* timer = run.h.engine().FindObjectOfType<TimeController_Offroad>();
        EXPECT_NEAR(timer->timeToCompleteLevel, 90.f, 0.5f);
        timer->timeToCompleteLevel = 0.5f;
        run.h.Seconds(1);
        EXPECT_TRUE(run.Shown("OffroadHud/FailPanel"));
        EXPECT_TRUE(run.Shown("OffroadHud/TimeUp"));
        EXPECT_EQ(run.h.engine().time().timeScale(), 0.f);
        EXPECT_FALSE(run.Shown("OffroadHud/FailPanel/Box/MoreTime")) << "no rewarded offers here";
        ASSERT_TRUE(harness::Click(run.h, "OffroadHud/FailPanel/Box/Restart"));
        ASSERT_TRUE(run.h.RunUntil([&] { return !TimeController_Offroad::isTimeOver.Get(); }, 2));
        EXPECT_EQ(run.h.engine().time().timeScale(), 1.f);
    }
}

// Pause, a fail and a time-up leave the time scale at 0. The offroad's buttons open the selection
// scene (Home) and the offroad scene (Restart, Next); the main menu is the other way back. Every
// other scene is reached through one of these, so it starts at 1.
TEST(OffroadScene, TheScenesTheOffroadButtonsOpenSetTheTimeScaleBackToOne) {
    harness::Harness h;
    RegisterScenes(h.engine());
    for (const char* name : {"SelectionVelmorin", "Offroad_GamePlay", "MainMenuVelmorin"}) {
        SCOPED_TRACE(name);
        h.engine().time().SetTimeScale(0.f);
        ASSERT_TRUE(h.engine().scenes().LoadScene(name));
        h.Frames(3);
        EXPECT_EQ(h.engine().time().timeScale(), 1.f);
    }
}

TEST(OffroadScene, HomeFromThePausePanelOpensTheSelectionSceneRunningAgain) {
    harness::Harness h;
    RegisterScenes(h.engine());
    h.store().SetInt("SelectedLevelIndex_Offroad", 3);
    ASSERT_TRUE(h.engine().scenes().LoadScene("Offroad_GamePlay"));
    h.Frames(2);
    ASSERT_TRUE(harness::Click(h, "OffroadHud/Hud/Pause"));
    EXPECT_EQ(h.engine().time().timeScale(), 0.f);
    ASSERT_TRUE(harness::Click(h, "OffroadHud/PausePanel/Box/Home"));
    h.Frames(3);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
    EXPECT_EQ(h.engine().time().timeScale(), 1.f);
}

}  // namespace
}  // namespace velmorin::testing

namespace velmorin::testing {
namespace {

// The seesaw's near end rests on the ground; the car drives up it and tips it over the pivot.
TEST(OffroadScene, ASeesawTipsOnceTheCarPassesItsPivot) {
    OffroadRun run(7);
    engine::Transform* board = Controller().CurrentLevel->transform().Find("Seesaw/Board");
    ASSERT_NE(board, nullptr);
    const engine::Vec3 pivot = board->position();
    const float before = board->forward().y;
    EXPECT_GT(before, 0.1f) << "the far end starts up in the air";
    bool onBoard = false;
    ASSERT_TRUE(run.PlayUntil(
        [&] {
            const engine::Vec3 p = run.Car()->transform().position();
            onBoard = onBoard || (std::abs(p.z - pivot.z) < 5.f && p.y > pivot.y - 0.5f);
            return p.z > pivot.z + 9.f;
        },
        60));
    EXPECT_TRUE(onBoard) << "the car went over the plank, not round it";
    EXPECT_LT(board->forward().y, -0.1f) << "the far end came down";
}

}  // namespace
}  // namespace velmorin::testing
