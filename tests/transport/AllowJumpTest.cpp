#include <gtest/gtest.h>

#include "transport/AllowJumpFixture.h"

using jumptest::Road;

TEST(AllowJump, TheRunUpTakesTheThrottleAndGivesTheControlsBackAfterFiveSeconds) {
    Road r(-1, false);
    // The car rolls into the run-up on its own, as if the player had driven there.
    r.ctl->throttleInput = 0;
    r.car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 12});
    ASSERT_TRUE(r.h.RunUntil([&] { return r.runUp->trigger; }, 3));
    EXPECT_TRUE(r.cube->activeSelf());
    EXPECT_FALSE(r.controls->activeSelf());
    EXPECT_EQ(r.ctl->throttleInput, 1.f);
    EXPECT_EQ(r.ctl->brakeInput, 0.f);
    EXPECT_EQ(r.ctl->steerInput, 0.f);
    r.h.Seconds(2);
    EXPECT_EQ(r.ctl->throttleInput, 1.f);  // hidden controls do not take the pedal back
    EXPECT_GT(r.ctl->speed(), 40.f);
    r.h.Seconds(3.05);
    EXPECT_FALSE(r.runUp->trigger);
    EXPECT_FALSE(r.cube->activeSelf());
    EXPECT_TRUE(r.controls->activeSelf());
}

TEST(AllowJump, ReachingTheLipWithinFiveSecondsLeavesTheControlsHidden) {
    Road r(40, false);
    r.car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 12});
    ASSERT_TRUE(r.h.RunUntil([&] { return r.runUp->trigger; }, 3));
    ASSERT_TRUE(r.h.RunUntil([&] { return !r.cube->activeSelf(); }, 4)) << "the car never reached the lip";
    EXPECT_FALSE(r.runUp->trigger);
    r.h.Seconds(5);
    // The restore runs only while the run-up is still set and its cube shown: the jump owns the
    // controls now.
    EXPECT_FALSE(r.controls->activeSelf());
    EXPECT_FALSE(r.cube->activeSelf());
}
