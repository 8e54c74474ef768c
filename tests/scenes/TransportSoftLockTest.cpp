// The soft lock the monkey found: on a level without enemies, a rewarded offer taken from the pause
// panel just before the all-clear message stops the game. The loading panel used to wait on game
// time and cover the message's OK, the only thing that starts time again.
#include <gtest/gtest.h>

#include "TransportFixture.h"
#include "platform/engine/ui/SoftLockWatchdog.h"

namespace {

using velmorin::testing::TransportRun;

TEST(TransportSoftLock, AnOfferTakenJustBeforeTheAllClearMessageStillHandsTheScreenBack) {
    TransportRun run(7);  // no enemies, a camera opening: the all-clear message comes 4 s after the start
    ASSERT_EQ(run.L().enemies, 0);
    auto& time = run.h.engine().time();
    // Half a second in, well before the message: pause, and take the coins offer.
    run.h.Seconds(0.5);
    ASSERT_FALSE(run.Shown("TransportHud/MessagePanel"));
    ASSERT_TRUE(harness::Click(run.h, "TransportHud/Hud/Pause"));
    ASSERT_TRUE(harness::Click(run.h, "TransportHud/PausePanel/Box/FreeCoins"));
    const int cash = run.h.store().GetInt("Cash");
    ASSERT_TRUE(run.h.RunUntil([&] { return run.Shown("TransportHud/MessagePanel"); }, 6.0));
    EXPECT_EQ(time.timeScale(), 0.f) << "the message stops the game";
    EXPECT_TRUE(run.Shown("AdmobAdsManager/Adbreakloading")) << "while the offer's loading panel is up";

    // The hand-over comes on real time, the video pays, and the message's OK can be pressed.
    ASSERT_TRUE(run.h.RunUntil([&] { return !run.Shown("AdmobAdsManager/Adbreakloading"); }, 8.0));
    ASSERT_TRUE(run.h.RunUntil([&] { return run.h.store().GetInt("Cash") == cash + 100; }, 5.0));
    if (run.Shown("AdmobAdsManager/RewardPanel")) {
        EXPECT_TRUE(harness::Click(run.h, "AdmobAdsManager/RewardPanel/Box/Close"));
    }
    EXPECT_TRUE(harness::Click(run.h, "TransportHud/MessagePanel/Box/Ok"));
    EXPECT_EQ(time.timeScale(), 1.f);
    EXPECT_EQ(run.h.engine().GetSystem<engine::ui::SoftLockWatchdog>().reports(), 0);
    EXPECT_EQ(run.h.Errors(), 0);
}

}  // namespace
