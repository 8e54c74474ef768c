// Steady-state frames allocate nothing: every scene, after it has settled, runs a few hundred
// frames with a counting allocator watching. This program's global allocator counts while a test
// asks it to; everything else in it allocates as usual.
#include <gtest/gtest.h>

#include <string>

#include "harness/CountingAllocator.h"
#include "harness/AllocationTraces.h"
#include "harness/Harness.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/vehicle/VehicleController.h"
#include "MenuScreens.h"
#include "TransportFixture.h"
#include "scenes/OffroadFixture.h"
#include "ParkingTaxiFixture.h"
#include "scenes/FirstScene.h"
#include "scenes/GameScenes.h"

namespace {

using counting::Counting;
using counting::Traces;

constexpr int kSettleFrames = 300;  // intros, fades and first-time caches
constexpr int kCountedFrames = 300;

// The car circling at full lock near its start: once round to settle, then the counted frames.
// The allocations counted, or -1 when the car did not get going.
template <class Frame>
long CountCircling(vehicle::VehicleController& ctl, Frame frame) {
    auto drive = [&] {
        ctl.throttleInput = ctl.forwardSpeed() < 15.f ? 1.f : 0.f;
        ctl.brakeInput = 0.f;
        ctl.steerInput = 1.f;
        frame();
    };
    for (int i = 0; i < 600; ++i) drive();
    if (ctl.forwardSpeed() <= 5.f) return -1;
    Counting counting;
    for (int i = 0; i < kCountedFrames; ++i) drive();
    return counting.Stop();
}

}  // namespace

TEST(FrameAllocations, EveryMenuSceneRunsWithoutAllocating) {
    // Scenes that move on by themselves (first screen, start-up) are counted in the scene they
    // settle in; a frame only counts once its scene has run for the settling time.
    const std::string scenes[] = {velmorin::kFirstSceneName, "MainMenuVelmorin", "SelectionVelmorin",
                                  "Player_selection", velmorin::kStartupSceneName};
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        harness::Harness h;
        velmorin::RegisterScenes(h.engine());
        ASSERT_TRUE(h.engine().scenes().LoadScene(scene));
        std::string current;
        int sameFor = 0, counted = 0;
        long allocations = 0;
        for (int frame = 0; frame < 20 * kCountedFrames && counted < kCountedFrames; ++frame) {
            const bool count = sameFor >= kSettleFrames;
            long n = 0;
            {
                Counting counting;
                h.Frame();
                n = counting.Stop();
            }
            const std::string now = h.engine().scenes().activeSceneName();
            if (now != current) {
                // The frame that loaded the next scene does not count, and that scene settles first.
                current = now;
                sameFor = 0;
                continue;
            }
            ++sameFor;
            if (!count) continue;
            ++counted;
            allocations += n;
            if (allocations > 0) break;
        }
        EXPECT_EQ(counted, kCountedFrames) << "the scene never settled";
        EXPECT_EQ(allocations, 0) << "in scene " << current << Traces(allocations);
    }
}

// Each menu screen with the panel a player opens on it (settings, key table, rate us, the level
// lists, loading panels...): a few hundred steady frames allocate nothing.
TEST(FrameAllocations, EveryMenuPanelRunsWithoutAllocating) {
    for (const velmorin::testing::MenuScreen& screen : velmorin::testing::MenuScreens()) {
        SCOPED_TRACE(screen.label);
        harness::Harness h;
        ASSERT_TRUE(velmorin::testing::OpenMenuScreen(h, screen));
        h.Frames(kSettleFrames);
        Counting counting;
        h.Frames(kCountedFrames);
        const long n = counting.Stop();
        EXPECT_EQ(n, 0) << Traces(n);
    }
}

// Transport levels while the car drives (wheels, contacts, camera, HUD, engine sound): it circles
// at full lock near its start, so after one warm-up lap every frame repeats what came before.
// Events that happen once (a first pickup, a message) are not steady state and are kept out.
TEST(FrameAllocations, ATransportLevelDrivesWithoutAllocating) {
    for (int level : {2, 20}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        velmorin::testing::TransportRun run(level, level);
        ASSERT_TRUE(run.PassIntro());
        engine::GameObject* car = run.Driven();
        ASSERT_NE(car, nullptr);
        auto* ctl = car->GetComponent<vehicle::VehicleController>();
        ASSERT_NE(ctl, nullptr);
        // The driver's inputs, set each frame as the controls would.
        auto drive = [&] {
            ctl->throttleInput = ctl->forwardSpeed() < 15.f ? 1.f : 0.f;
            ctl->brakeInput = 0.f;
            ctl->steerInput = 1.f;
            run.h.Frame();
        };
        for (int i = 0; i < 600; ++i) drive();  // up to speed and once around
        ASSERT_GT(ctl->forwardSpeed(), 5.f) << "the car does not drive";
        Counting counting;
        for (int i = 0; i < kCountedFrames; ++i) drive();
        const long n = counting.Stop();
        EXPECT_EQ(n, 0) << Traces(n);
        EXPECT_GT(ctl->forwardSpeed(), 5.f) << "the car was driving while counted";
    }
}

// The offroad 4x4 circling on its level's heightfield, as the transport car does above.
TEST(FrameAllocations, AnOffroadLevelDrivesWithoutAllocating) {
    for (int level : {0, 18}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        velmorin::testing::OffroadRun run(level);
        vehicle::VehicleController* ctl = run.Controller();
        ASSERT_NE(ctl, nullptr);
        const long n = CountCircling(*ctl, [&] { run.h.Frame(); });
        ASSERT_GE(n, 0) << "the car does not drive";
        EXPECT_EQ(n, 0) << Traces(n);
    }
}

// The heaviest parking level (24) while its car circles near the start, as above.
TEST(FrameAllocations, AParkingLevelDrivesWithoutAllocating) {
    velmorin::testing::ParkingRun run(24);
    ASSERT_TRUE(run.Until([&] { return run.Controls() && run.Driven(); }, 30.0)) << "the driving controls never came";
    auto* ctl = run.Driven()->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(ctl, nullptr);
    const long n = CountCircling(*ctl, [&] { run.h.Frame(); });
    ASSERT_GE(n, 0) << "the car does not drive";
    EXPECT_EQ(n, 0) << Traces(n);
}

// The on-foot part of a transport level: the driver has stepped out at the first marker and stands
// while the fight goes on round him (enemies walking their paths, aiming and shooting). Each
// enemy's first shot (its gun's sound list is made then) falls in the settling time.
TEST(FrameAllocations, TheOnFootPartRunsWithoutAllocating) {
    velmorin::testing::TransportRun run(0, 0);
    ASSERT_TRUE(run.PlayToOnFoot(240.0));
    ASSERT_NE(run.Character(), nullptr);
    run.h.Frames(2 * kSettleFrames);
    Counting counting;
    run.h.Frames(kCountedFrames);
    const long n = counting.Stop();
    EXPECT_EQ(n, 0) << Traces(n);
    EXPECT_FALSE(run.Character()->isDead()) << "the fight was still on while counted";
}
