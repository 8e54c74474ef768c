// The runner controller on the real scene: a fresh install, the drop table, the score bands and
// speed-ups, pause in each state, the end of a run and what it pays.
#include <gtest/gtest.h>

#include <map>

#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "runner/KRTGameController.h"
#include "runner/KRTPlayer.h"
#include "runner/RunnerFixture.h"
#include "scenes/RunnerScene.h"

namespace runnertest {
namespace {

using velmorin::KRTGameController;

// Gives -1 when no model or more than one is active, so a match with an expected index also proves
// that the other four are hidden.
int ShownModel(KRTGameController& gc) {
    int shown = -1, count = 0;
    for (int i = 0; i < 5; ++i)
        if (gc.carObjects[static_cast<size_t>(i)]->activeSelf()) {
            shown = i;
            ++count;
        }
    return count == 1 ? shown : -1;
}

TEST(RunnerController, AFreshInstallStartsAtZeroAndTheFirstTurnIsNinety) {
    RunnerWorld w;
    w.LoadAndStart();
    KRTGameController& gc = w.Controller();
    EXPECT_EQ(gc.highScore, 0);
    // The fallback of -1 differs from the expected 0, so this passes only if the start of the run
    // really stored the key.
    EXPECT_EQ(w.h.store().GetInt("Current", -1), 0);
    EXPECT_EQ(harness::Text(w.h, "GameCanvas/Score"), "0$");
    EXPECT_EQ(ShownModel(gc), 0);
    EXPECT_FLOAT_EQ(w.h.engine().time().timeScale(), 1.f) << "the score change of 0 at start is no speed-up";
    EXPECT_FALSE(w.Shown("GameOverCanvas"));
    EXPECT_FALSE(w.Shown("VictoryCanvas"));
    EXPECT_FALSE(w.Shown("PauseCanvas"));
    EXPECT_EQ(harness::Text(w.h, "GameCanvas/LevelUp/Base/Text").empty(), false) << "the level-up message also plays at the start";

    // Space, a tap and Enter each turn the car once, so the heading goes 90, 0, 90: a turn
    // switches between two directions and does not add up.
    harness::PressKey(w.h, engine::Key::Space);
    EXPECT_FLOAT_EQ(w.Player()->turnDirection, 90.f);
    EXPECT_NEAR(w.Car()->transform().eulerAngles().y, 90.f, 0.01f) << "the default turn speed takes the heading in one frame";
    harness::Tap(w.h, 640, 300);
    EXPECT_FLOAT_EQ(w.Player()->turnDirection, 0.f);
    harness::PressKey(w.h, engine::Key::Enter);
    EXPECT_FLOAT_EQ(w.Player()->turnDirection, 90.f);
}

TEST(RunnerController, AStoredCarThatIsNotInTheShopFallsBackToTheFirst) {
    RunnerWorld w;
    // Stored before the scene loads, because the choice of car is made from it at the start.
    w.h.store().SetInt("CurrentPlayer", 7);
    w.LoadAndStart();
    EXPECT_EQ(w.Car(), w.h.FindPath("Game/Player"));
    EXPECT_GE(w.h.Warnings("\"CurrentPlayer\""), 1);
    EXPECT_TRUE(w.PlayTo(300, 30)) << "and the run plays";
}

TEST(RunnerController, ThePressThatStartsTheRunIsNotATurn) {
    RunnerWorld w;
    w.Load();
    ASSERT_TRUE(w.SkipIntro());
    // Enter starts the run here and is also a turn key during it. If the same press were handled
    // twice, the heading below would be 90.
    harness::PressKey(w.h, engine::Key::Enter);  // the start screen's button is selected
    w.h.Frame();
    ASSERT_TRUE(w.Player()->isPlay);
    EXPECT_FLOAT_EQ(w.Player()->turnDirection, 0.f);
    EXPECT_TRUE(w.Shown("GameCanvas"));
    EXPECT_FALSE(w.Shown("StartCanvas"));
}

TEST(RunnerController, TheDropTableFollowsItsWeights) {
    RunnerWorld w;
    w.LoadAndStart();
    KRTGameController& gc = w.Controller();
    // Each item stands in the list as often as its weight, so an even draw over the four entries
    // gives three coins for each gem.
    ASSERT_EQ(gc.itemDropList.size(), 4u) << "3 coins + 1 gem + 0 flags";
    std::map<std::string, int> dropped;
    // Lay a long road in one go and count what stands on it. The draw is seeded: about one unseeded
    // run in thirty falls outside the bound below by chance alone.
    engine::Device::InitState(20261224u);
    gc.createSection(600);
    // Counts everything at the root by name, so road that was there before the long section is
    // included. A name that never occurs reads as 0 from the map.
    for (engine::GameObject* o : w.h.engine().RootObjects()) ++dropped[o->name];
    const int coins = dropped["RunnerCoin(Clone)"], gems = dropped["RunnerGem(Clone)"];
    EXPECT_EQ(dropped["RunnerFlag(Clone)"], 0) << "weight 0 never drops";
    // Enough gems for the ratio below to mean something, and no division by zero.
    ASSERT_GT(gems, 60);
    EXPECT_NEAR(static_cast<double>(coins) / gems, 3.0, 0.6);
    EXPECT_EQ(coins + gems, dropped[std::string(velmorin::runner_scene::kStraight) + "(Clone)"]) << "one pickup per straight piece";
}

TEST(RunnerController, ScoreBandsSwapTheCarAndSkyOncePerBandAndSpeedUpEveryFiveHundred) {
    RunnerWorld w;
    w.LoadAndStart();
    KRTGameController& gc = w.Controller();
    // Only the scores where something changes are listed; at the steps between them the model and
    // speed must stay as they were. At 8500 the two indices part: the sky goes back to colour 0
    // while model 4 stays.
    const std::map<int, std::pair<int, int>> swaps = {  // score -> model, colour
        {500, {1, 1}},  {1000, {2, 2}}, {1500, {3, 3}}, {2500, {4, 4}}, {3500, {0, 0}},
        {4500, {1, 1}}, {5500, {2, 2}}, {6500, {3, 3}}, {7500, {4, 4}}, {8500, {4, 0}}};
    // Taken from the player and not written as a number, so the test checks the gain per band
    // whatever the starting speed is.
    float speed = w.Player()->speed;
    int model = 0;
    for (int score = 100; score <= 9000; score += 100) {
        gc.ChangeScore(100);
        SCOPED_TRACE("score " + std::to_string(score));
        auto it = swaps.find(score);
        if (it != swaps.end()) {
            model = it->second.first;
            // Each listed score adds 1, including 8500 where the car does not change, so the speed
            // is 10 higher by the end.
            speed += 1.f;
            const engine::Color sky = gc.BgColors[static_cast<size_t>(it->second.second)];
            EXPECT_EQ(engine::RenderSettings::Get().fogColor, sky);
            EXPECT_EQ(engine::Camera::main()->backgroundColor, sky);
        }
        // Checked at every hundred and not just at the swaps, so a swap that came early or was
        // repeated inside a band would fail here.
        EXPECT_EQ(ShownModel(gc), model);
        EXPECT_EQ(w.h.store().GetInt("Current", -1), model);
        EXPECT_FLOAT_EQ(w.Player()->speed, speed);
        // The whole-number division counts the finished five hundreds: 1400 gives 2 and a scale of
        // 1.10, 9000 gives 18 and 1.90.
        EXPECT_NEAR(w.h.engine().time().timeScale(), 1.f + 0.05f * static_cast<float>(score / 500), 1e-4f);
    }
    EXPECT_EQ(harness::Text(w.h, "GameCanvas/Score"), "9000$");
    EXPECT_FALSE(gc.isGameOver) << "scoreToWin 0: the run only ends by game over";
}

// Each call makes at most one speed-up and takes 500 off the count: 1000 leaves 500 and a speed of
// 1.05, then a change of 0 uses up the rest and gives 1.10.
TEST(RunnerController, AThousandInOneCallIsOneSpeedUpAndTheRestWaitsForTheNextChange) {
    RunnerWorld w;
    w.LoadAndStart();
    KRTGameController& gc = w.Controller();
    gc.ChangeScore(1000);
    EXPECT_NEAR(gc.gameSpeed, 1.05f, 1e-5f);
    EXPECT_EQ(gc.increaseCount, 500);
    gc.ChangeScore(0);
    EXPECT_NEAR(gc.gameSpeed, 1.10f, 1e-5f);
    EXPECT_EQ(gc.increaseCount, 0);
}

TEST(RunnerController, AScoreToWinEndsTheRunInVictoryAndFreezesTheCar) {
    RunnerWorld w;
    w.LoadAndStart();
    KRTGameController& gc = w.Controller();
    // Set after the start and before any points, so the run is won on reaching 300.
    gc.scoreToWin = 300;
    ASSERT_TRUE(w.PlayTo(300, 30));
    ASSERT_TRUE(gc.isGameOver);
    // The player is still there to ask: a win leaves the car in the scene, while a crash removes
    // it.
    EXPECT_TRUE(w.Player()->isVictorious);
    EXPECT_TRUE(w.Car()->GetComponent<engine::Animation>()->IsPlaying("PlayerVictory"));
    const engine::Vec3 stopped = w.Car()->transform().position();
    w.h.Seconds(1);
    EXPECT_EQ(w.Car()->transform().position(), stopped) << "the car stays where it won";
    EXPECT_TRUE(w.Shown("VictoryCanvas"));
    EXPECT_EQ(harness::Text(w.h, "VictoryCanvas/Base/TextScore"), "SCORE 300");
    EXPECT_EQ(w.Money(), 300);
    EXPECT_EQ(analytics::Client::Current().Count("Success_Mode_0"), 1);
    // Looks for the object itself, because Shown() is false both for a hidden canvas and for one
    // that is gone.
    EXPECT_EQ(w.h.FindPath("GameCanvas"), nullptr) << "the in-game interface goes";
    EXPECT_EQ(w.h.FindPath("PauseCanvas"), nullptr);
}

TEST(RunnerController, ThePauseButtonInEachState) {
    {
        SCOPED_TRACE("running: pause, then Escape or Enter resume; turns wait");
        RunnerWorld w;
        w.LoadAndStart();
        // Resuming has to bring back this 1.05. At a scale of 1, a resume that simply reset the
        // speed would pass unnoticed.
        w.Controller().ChangeScore(500);  // time scale 1.05
        for (engine::Key resume : {engine::Key::Escape, engine::Key::Enter}) {
            harness::PressKey(w.h, engine::Key::Escape);
            EXPECT_TRUE(w.Controller().isPaused);
            EXPECT_FLOAT_EQ(w.h.engine().time().timeScale(), 0.f);
            EXPECT_TRUE(w.Shown("PauseCanvas"));
            EXPECT_FALSE(w.Shown("GameCanvas"));
            const engine::Vec3 at = w.Car()->transform().position();
            // Asks for the turn directly, without a key, so it is the controller or the player
            // that must hold it back during a pause.
            w.Controller().TurnPlayer();
            // The harness goes on running frames although the time scale is 0, so a car that
            // ignored the scale would move here.
            w.h.Seconds(0.5);
            EXPECT_EQ(w.Car()->transform().position(), at) << "a paused car stands";
            EXPECT_FLOAT_EQ(w.Player()->turnDirection, 0.f);
            harness::PressKey(w.h, resume);
            EXPECT_FALSE(w.Controller().isPaused);
            EXPECT_NEAR(w.h.engine().time().timeScale(), 1.05f, 1e-5f);
            EXPECT_TRUE(w.Shown("GameCanvas"));
            EXPECT_FALSE(w.Shown("PauseCanvas"));
        }
        // The app going to the background opens the pause panel; coming back leaves it to the player.
        engine::SendByName(*w.h.engine().FindWithTag("GameController"), "OnApplicationPause", 1);
        EXPECT_TRUE(w.Controller().isPaused);
        engine::SendByName(*w.h.engine().FindWithTag("GameController"), "OnApplicationPause", 0);
        EXPECT_TRUE(w.Controller().isPaused);
        harness::PressKey(w.h, engine::Key::Escape);
        EXPECT_FALSE(w.Controller().isPaused);
        ASSERT_TRUE(harness::Click(w.h, "GameCanvas/Pause")) << "the on-screen pause button";
        EXPECT_TRUE(w.Controller().isPaused);
        ASSERT_TRUE(harness::Click(w.h, "PauseCanvas/Base/Resume"));
        EXPECT_FALSE(w.Controller().isPaused);
    }
    // A new world for each key, since either one leaves the scene.
    for (engine::Key key : {engine::Key::Escape, engine::Key::Enter}) {
        SCOPED_TRACE(key == engine::Key::Escape ? "after the run: Escape goes to the menu" : "after the run: Enter restarts");
        RunnerWorld w;
        w.LoadAndStart();
        // Raises the time scale above 1, so that the check for 1 after the change of scene proves
        // a reset.
        w.Controller().ChangeScore(1000);
        w.Controller().GameOver(0);
        w.h.Frame();
        ASSERT_TRUE(w.Controller().isGameOver);
        harness::PressKey(w.h, key);
        w.h.Frame();
        EXPECT_EQ(w.h.engine().scenes().activeSceneName(), key == engine::Key::Escape ? "MainMenuVelmorin" : "CarRun");
        // The first load is the fixture's own and the second comes from the key; a press acted on
        // twice would give 3.
        EXPECT_EQ(w.h.engine().scenes().loadCount(), 2);
        EXPECT_FLOAT_EQ(w.h.engine().time().timeScale(), 1.f) << "the next scene runs at normal speed";
        EXPECT_EQ(analytics::Client::Current().Count("Restart_Mode_0"), key == engine::Key::Enter ? 1 : 0);
    }
}

TEST(RunnerController, ALowerRunKeepsTheHighScoreButIsStillPaid) {
    RunnerWorld w;
    // Both values go into the store before the scene loads, so the run begins with an earlier best
    // score and a part-filled purse.
    w.h.store().SetInt("CarZigZagHighScore", 5000);
    w.h.store().SetInt("Money", 120);
    w.LoadAndStart();
    ASSERT_TRUE(w.PlayTo(300, 30));
    // With turning switched off BotStep() only drives on, and it returns false once the car is
    // gone.
    ASSERT_TRUE(w.h.RunUntil([&] { return !w.BotStep(false); }, 30)) << "the car runs off at the next bend";
    ASSERT_TRUE(w.h.RunUntil([&] { return w.Shown("GameOverCanvas"); }, 3));
    // Read after the crash, because pickups on the last stretch may have taken the score past 300.
    const int score = w.Controller().score;
    ASSERT_GE(score, 300);
    EXPECT_EQ(w.h.store().GetInt("CarZigZagHighScore", 0), 5000);
    EXPECT_EQ(w.Money(), 120 + score);
    EXPECT_EQ(harness::Text(w.h, "GameOverCanvas/Base/TextHighScore"), "HIGH SCORE 5000");
    EXPECT_EQ(harness::Text(w.h, "StartCanvas/Titles/Best"), "HIGH SCORE 5000") << "the start screen shows the best run";
    // The panel shows the car model the run ended with.
    const int reached = w.h.store().GetInt("Current", -1);
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(w.Shown("GameOverCanvas/Base/Models/Model" + std::to_string(m)), m == reached) << "model " << m;
}

TEST(RunnerController, APayoutOntoAFullPurseStopsAtTheTop) {
    RunnerWorld w;
    // Adding 1000 would make 2147484000, which is 353 more than a 32-bit int can hold, so the
    // purse must stop at 2147483647 and not wrap to a negative sum.
    w.h.store().SetInt("Money", 2147483000);
    w.LoadAndStart();
    w.Controller().ChangeScore(1000);
    w.Controller().GameOver(0);
    w.h.Frame();
    EXPECT_EQ(w.Money(), 2147483647);
}

TEST(RunnerController, TheGroundFollowsTheCameraWithItsGrassFixedToTheWorld) {
    RunnerWorld w;
    w.LoadAndStart();
    engine::GameObject* ground = w.h.FindPath("Game/Ground");
    auto* r = ground->GetComponent<engine::MeshRenderer>();
    const float width = r->mesh->bounds().size().x;
    // The texture coordinate of one fixed world point, from the plane's own mapping.
    const engine::Vec2 point{3.f, 5.f};
    // Finds where the fixed point lies across the plane, as a fraction from 0 to 1, then applies
    // the texture's scale and offset. If the plane were 100 wide with a scale of 50, a move of 2
    // along x would lower the fraction by 0.02 and the coordinate by 1, so the offset would have
    // to rise by 1 to keep the grass still.
    const auto uv = [&] {
        const engine::Vec3 g = ground->transform().position();
        const auto m = r->material();
        const engine::Vec2 scale = m->mainTextureScale(), offset = m->mainTextureOffset();
        return engine::Vec2(((point.x - g.x) / width + 0.5f) * scale.x + offset.x,
                            ((point.y - g.z) / width + 0.5f) * scale.y + offset.y);
    };
    const engine::Vec2 before = uv();
    ASSERT_TRUE(w.PlayTo(700, 30));
    const engine::Vec3 rig = w.Controller().cameraObject->transform().position();
    // The ground moves in the frame's update and the rig after the car's move: a frame behind.
    EXPECT_NEAR(ground->transform().position().x, rig.x, 0.2f);
    EXPECT_NEAR(ground->transform().position().z, rig.z, 0.2f);
    // Shows that the rig has really travelled; for ground that had not moved, the checks below
    // would hold without any correction.
    EXPECT_GT(glm::length(engine::Vec2(rig.x, rig.z)), 10.f);
    // Compared without wrapping, so an offset cut back by a whole tile would not pass either.
    EXPECT_NEAR(uv().x, before.x, 1e-3f);
    EXPECT_NEAR(uv().y, before.y, 1e-3f);
}

TEST(RunnerController, TheRoadStaysBoundedOverALongRun) {
    RunnerWorld w;
    w.LoadAndStart();
    ASSERT_TRUE(w.PlayTo(1500, 60));
    // Counted at 1500 and not at the start, so the baseline is a road already being laid ahead and
    // cleared behind.
    const size_t early = w.h.engine().AllObjects().size();
    ASSERT_TRUE(w.PlayTo(6000, 120));
    const size_t late = w.h.engine().AllObjects().size();
    // Allows growth of less than half: from 400 objects the later count must stay under 600,
    // though the run has gone four times as far in score.
    EXPECT_LT(late, early * 3 / 2) << "pieces, pickups and decorations behind the car are removed";
    EXPECT_EQ(w.h.Errors(), 0);
}

}  // namespace
}  // namespace runnertest
