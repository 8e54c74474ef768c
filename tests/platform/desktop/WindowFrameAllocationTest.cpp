// Steady frames in the window allocate nothing: the interface renderer (its canvases, texts, tints
// and quads) and the scene renderer reuse what they built. The main menu (with the daily reward
// over it: the most widgets), a transport level while the car drives and the largest offroad level
// (its ground in chunks that change detail as the camera moves), drawn in a real window.
// This program's global allocator counts while a test asks it to.
#include <gtest/gtest.h>

#include <string>

#include "OffroadFixture.h"
#include "ParkingTaxiFixture.h"
#include "TransportFixture.h"
#include "jam/JamFixture.h"
#include "XDisplay.h"
#include "harness/CountingAllocator.h"
#include "harness/AllocationTraces.h"
#include "harness/Harness.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/GameScenes.h"
#include "scenes/OffroadTerrain.h"

namespace {

using counting::Traces;

std::unique_ptr<desktop::DesktopGame> OpenWindow(engine::Engine& e) {
    auto game = std::make_unique<desktop::DesktopGame>(e);
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    if (!game->Start(cfg, &error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return game;
}

template <class Step>
long CountFrames(int frames, Step step) {
    counting::Counting count;
    for (int i = 0; i < frames; ++i) step();
    return count.Stop();
}

constexpr int kCounted = 200;

}  // namespace

TEST(WindowFrameAllocations, TheMainMenuWithTheDailyRewardDrawsWithoutAllocating) {
    REQUIRE_X_DISPLAY();
    harness::Harness h;
    h.store().SetInt("FirstDay", 1);
    h.store().SetString("LastRewarded", "0");  // the daily reward is due: its panel is over the menu
    velmorin::RegisterScenes(h.engine());
    auto game = OpenWindow(h.engine());
    ASSERT_TRUE(game);
    h.engine().scenes().LoadScene("MainMenuVelmorin");
    for (int i = 0; i < 240; ++i) game->RunFrame(1.0 / 60.0);  // panels in, glyphs in the atlas, pulses looping
    ASSERT_EQ(h.engine().scenes().activeSceneName(), "MainMenuVelmorin");
    const long n = CountFrames(kCounted, [&] { game->RunFrame(1.0 / 60.0); });
    EXPECT_EQ(n, 0) << Traces(n);
    game.reset();
}

TEST(WindowFrameAllocations, ATransportLevelDrawsWithoutAllocatingWhileTheCarDrives) {
    REQUIRE_X_DISPLAY();
  for (int level : {2, 20}) {
    SCOPED_TRACE("level index " + std::to_string(level));
    velmorin::testing::TransportRun run(level, level);
    ASSERT_TRUE(run.PassIntro());
    auto game = OpenWindow(run.h.engine());
    ASSERT_TRUE(game);
    engine::GameObject* car = run.Driven();
    ASSERT_NE(car, nullptr);
    auto* ctl = car->GetComponent<vehicle::VehicleController>();
    auto drive = [&] {
        ctl->throttleInput = ctl->forwardSpeed() < 15.f ? 1.f : 0.f;
        ctl->brakeInput = 0.f;
        ctl->steerInput = 1.f;
        game->RunFrame(1.0 / 60.0);
    };
    for (int i = 0; i < 600; ++i) drive();  // up to speed and once around, every sight drawn once
    const long n = CountFrames(kCounted, drive);
    EXPECT_EQ(n, 0) << Traces(n);
    EXPECT_GT(ctl->forwardSpeed(), 5.f);
    game.reset();
  }
}

// The parking mode's heaviest level (24) while the car circles near its start.
TEST(WindowFrameAllocations, TheLargestParkingLevelDrawsWithoutAllocatingWhileTheCarDrives) {
    REQUIRE_X_DISPLAY();
    // Once round at full lock to settle, then the counted frames.
    auto circling = [](desktop::DesktopGame& game, vehicle::VehicleController& ctl) {
        auto drive = [&] {
            ctl.throttleInput = ctl.forwardSpeed() < 12.f ? 1.f : 0.f;
            ctl.brakeInput = 0.f;
            ctl.steerInput = 1.f;
            game.RunFrame(1.0 / 60.0);
        };
        for (int i = 0; i < 600; ++i) drive();
        const long n = CountFrames(kCounted, drive);
        EXPECT_EQ(n, 0) << Traces(n);
        EXPECT_GT(ctl.forwardSpeed(), 5.f);
    };
    {
        SCOPED_TRACE("parking level index 24");
        velmorin::testing::ParkingRun run(24);
        ASSERT_TRUE(run.Until([&] { return run.Controls() && run.Driven(); }, 30.0));
        auto game = OpenWindow(run.h.engine());
        ASSERT_TRUE(game);
        auto* ctl = run.Driven()->GetComponent<vehicle::VehicleController>();
        ASSERT_NE(ctl, nullptr);
        circling(*game, *ctl);
    }
}

// The biggest jam lot waiting for the player's swipe.
TEST(WindowFrameAllocations, TheJamLotDrawsWithoutAllocating) {
    REQUIRE_X_DISPLAY();
    const velmorin::jam::JamTable table = velmorin::jam::LoadJamTable();
    velmorin::jam::testing::JamRun run(table.totalLevels - 1, table.totalLevels - 1);
    run.Play();
    auto game = OpenWindow(run.h.engine());
    ASSERT_TRUE(game);
    for (int i = 0; i < 240; ++i) game->RunFrame(1.0 / 60.0);
    const long n = CountFrames(kCounted, [&] { game->RunFrame(1.0 / 60.0); });
    EXPECT_EQ(n, 0) << Traces(n);
}

// The front end's other screens, each left to settle in the window.
TEST(WindowFrameAllocations, TheFrontEndScreensDrawWithoutAllocating) {
    REQUIRE_X_DISPLAY();
    for (const char* scene : {"SelectionVelmorin", "Player_selection"}) {
        SCOPED_TRACE(scene);
        harness::Harness h;
        velmorin::RegisterScenes(h.engine());
        auto game = OpenWindow(h.engine());
        ASSERT_TRUE(game);
        h.engine().scenes().LoadScene(scene);
        for (int i = 0; i < 240; ++i) game->RunFrame(1.0 / 60.0);
        ASSERT_EQ(h.engine().scenes().activeSceneName(), scene);
        const long n = CountFrames(kCounted, [&] { game->RunFrame(1.0 / 60.0); });
        EXPECT_EQ(n, 0) << Traces(n);
        game.reset();
    }
}

TEST(WindowFrameAllocations, TheLargestOffroadLevelDrawsWithoutAllocatingWhileTheCarCircles) {
    REQUIRE_X_DISPLAY();
    velmorin::testing::OffroadRun run(18);
    auto game = OpenWindow(run.h.engine());
    ASSERT_TRUE(game);
    // The level was built before the window: its ground's meshes go up again, as while it starts.
    auto* ground = run.h.FindPath("Levels")->GetComponentInChildren<velmorin::offroadterrain::GroundDetail>();
    ASSERT_NE(ground, nullptr);
    ground->Warm();
    vehicle::VehicleController* ctl = run.Controller();
    ASSERT_NE(ctl, nullptr);
    auto drive = [&] {
        ctl->throttleInput = ctl->forwardSpeed() < 15.f ? 1.f : 0.f;
        ctl->brakeInput = 0.f;
        ctl->steerInput = 1.f;
        game->RunFrame(1.0 / 60.0);
    };
    for (int i = 0; i < 600; ++i) drive();  // up to speed and once around, every sight drawn once
    const long n = CountFrames(kCounted, drive);
    EXPECT_EQ(n, 0) << Traces(n);
    EXPECT_GT(ctl->forwardSpeed(), 5.f);
    game.reset();
}
