// The mode cards on the real selection scene: locks and highlight by "modeunlock", the messages and
// their restart, the mode choice, the card animations and the video-opened offroad environment.
#include <gtest/gtest.h>

#include "frontend/modeanimator.h"
#include "frontend/modeselction.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/anim/Animation.h"
#include "frontend/SelectionSceneFixture.h"

namespace velmorin::testing {
namespace {

// Each test builds its own harness, registers the front end and loads "SelectionVelmorin", then
// taps objects by path and reads back visibility, texts and store keys. Tests that leave
// "modeunlock" alone run on the fresh-install value 2, where cards 0 to 2 are open and card 3 is
// locked. Most tests that set the key do so before Load; a later write shows what an already
// loaded scene makes of it. Waits run in fixed frames, so they are chosen just short of or just
// past a timer's end.
const std::string kCards = "Canvas/ModePanel/Cards/";

// Cards count from 0, while the stored modes and animator numbers count from 1. A card's "Lock" is
// its child, but the "Hover" markers sit beside the cards under kCards.
std::string Card(int i) { return kCards + "Card" + std::to_string(i); }

// One row of the lock table. `open` needs four entries, because the test indexes it for cards 0 to
// 3 without a bounds check.
struct LockCase {
    int modeunlock;
    std::vector<bool> open;  // per card
    int highlighted;         // -1: none
};

// Only the TEST_P uses this fixture. Its runs are named "Progress/ModeCards", which keeps them
// apart from the plain tests of suite "ModeCards".
class ModeCards : public ::testing::TestWithParam<LockCase> {};

TEST_P(ModeCards, OpenLockedAndHighlightedFollowTheStore) {
    const LockCase& c = GetParam();
    harness::Harness h;
    RegisterFrontEnd(h);
    h.store().SetInt("modeunlock", c.modeunlock);
    Load(h, "SelectionVelmorin");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_EQ(Shown(h, Card(i) + "/Lock"), !c.open[static_cast<size_t>(i)]);
        // With -1 no index matches, so all four markers must be hidden.
        EXPECT_EQ(Shown(h, kCards + "Hover" + std::to_string(i)), i == c.highlighted);
        EXPECT_FALSE(Shown(h, Card(i) + "/WatchVideo"));
    }
}

// Card i is open when i <= modeunlock, and the marker sits on card modeunlock: 1 opens cards 0 and
// 1 and lights Hover1. From 4 on everything is open and no card has that index, so nothing is lit.
INSTANTIATE_TEST_SUITE_P(Progress, ModeCards,
                         ::testing::Values(LockCase{0, {true, false, false, false}, 0},
                                           LockCase{1, {true, true, false, false}, 1},
                                           LockCase{2, {true, true, true, false}, 2},  // fresh install
                                           LockCase{3, {true, true, true, true}, 3},
                                           LockCase{4, {true, true, true, true}, -1},  // at the card count
                                           LockCase{9, {true, true, true, true}, -1}));

TEST(ModeCards, LockMessageShowsTwoSecondsAndASecondTapRestartsIt) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "SelectionVelmorin");
    const std::string msg = "Canvas/ModePanel/MsgPanel";
    ASSERT_TRUE(harness::Click(h, Card(3) + "/Lock"));
    EXPECT_TRUE(Shown(h, msg));
    EXPECT_EQ(harness::Text(h, msg + "/Msg"), "Unlock After Complete the First Mode");
    // Still inside the first two seconds, so the next tap meets a running timer.
    h.Seconds(1.5);
    ASSERT_TRUE(Shown(h, msg));
    ASSERT_TRUE(harness::Click(h, Card(3) + "/Lock"));
    h.Seconds(1.8);  // 3.3 s after the first tap: the first timer would have hidden it
    EXPECT_TRUE(Shown(h, msg)) << "the second tap restarts the two seconds";
    // Now 2.1 s after the second tap, just past its own two seconds.
    h.Seconds(0.3);
    EXPECT_FALSE(Shown(h, msg));
    EXPECT_FALSE(Shown(h, "Canvas/TransportLevels"));
}

TEST(ModeCards, ComingSoonCardShowsItsOwnMessage) {
    harness::Harness h;
    RegisterFrontEnd(h);
    // 3 opens the last card, so the tap reaches the card itself instead of its lock.
    h.store().SetInt("modeunlock", 3);
    Load(h, "SelectionVelmorin");
    ASSERT_TRUE(harness::Click(h, Card(3)));
    EXPECT_EQ(harness::Text(h, "Canvas/ModePanel/MsgPanel/Msg"), "COMING SOON");
    EXPECT_TRUE(Shown(h, "Canvas/ModePanel"));
    h.Seconds(1.9);
    EXPECT_TRUE(Shown(h, "Canvas/ModePanel/MsgPanel"));
    h.Seconds(0.2);
    EXPECT_FALSE(Shown(h, "Canvas/ModePanel/MsgPanel"));
    // A lock message shown over a pending "coming soon" one replaces it and its timer.
    ASSERT_TRUE(harness::Click(h, Card(3)));
    h.Seconds(1.0);
    h.store().SetInt("modeunlock", 0);
    auto* modes = modeselction::instance.Get().Get();
    ASSERT_NE(modes, nullptr);
    modes->DisplayMsg();
    // 2.5 s after the "coming soon" tap but 1.5 s after DisplayMsg: a surviving first timer would
    // have hidden the panel at 2.0 s.
    h.Seconds(1.5);
    EXPECT_TRUE(Shown(h, "Canvas/ModePanel/MsgPanel"));
    EXPECT_EQ(harness::Text(h, "Canvas/ModePanel/MsgPanel/Msg"), "Unlock After Complete the First Mode");
}

TEST(ModeCards, CardsStoreTheModeAndOpenTheirScreen) {
    struct Case {
        int card;
        int mode;
        const char* screen;
    };
    // Card 3 is left out because it opens no screen. A new harness per case means the stored keys
    // come from this one tap.
    for (const Case& c : {Case{0, 1, "Canvas/TransportLevels"}, Case{1, 2, "Canvas/ParkingLevels"},
                          Case{2, 3, "Canvas/OffroadPanel"}}) {
        SCOPED_TRACE(c.screen);
        harness::Harness h;
        RegisterFrontEnd(h);
        Load(h, "SelectionVelmorin");
        ASSERT_TRUE(harness::Click(h, Card(c.card)));
        EXPECT_EQ(h.store().GetInt("Mode_Select"), c.mode);
        EXPECT_EQ(analytics::Client::Current().Count("Select_Mode_" + std::to_string(c.mode)), 1);
        // Stored from 1, as modeanimator::mode_select takes it: card 2 gives 3.
        EXPECT_EQ(h.store().GetInt("animatorpref"), c.card + 1);
        EXPECT_TRUE(Shown(h, c.screen));
        EXPECT_FALSE(Shown(h, "Canvas/ModePanel"));
    }
}

TEST(ModeCards, LockedCardCannotBeChosen) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.store().SetInt("modeunlock", 0);
    Load(h, "SelectionVelmorin");
    ASSERT_TRUE(harness::Click(h, Card(1) + "/Lock"));
    // HasKey rather than a value check: the tap must not write the key at all, not even as 0.
    EXPECT_FALSE(h.store().HasKey("Mode_Select"));
    EXPECT_FALSE(Shown(h, "Canvas/ParkingLevels"));
    EXPECT_EQ(harness::Text(h, "Canvas/ModePanel/MsgPanel/Msg"), "Unlock After Complete the First Mode");
}

TEST(ModeCards, ComingBackFromALevelListRecomputesTheLocks) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "SelectionVelmorin");
    ASSERT_TRUE(harness::Click(h, Card(0)));
    // Lowered from 2 to 1, so the return has to put a lock back on card 2 and move the highlight,
    // not merely open more cards.
    h.store().SetInt("modeunlock", 1);  // as a daily reward would leave it
    ASSERT_TRUE(harness::Click(h, "Canvas/TransportLevels/Back"));
    EXPECT_TRUE(Shown(h, "Canvas/ModePanel"));
    EXPECT_TRUE(Shown(h, Card(2) + "/Lock"));
    EXPECT_TRUE(Shown(h, kCards + "Hover1"));
    EXPECT_FALSE(Shown(h, kCards + "Hover2"));
}

TEST(ModeCards, AnimatorRunsOnlyTheChosenCard) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "SelectionVelmorin");
    auto anim = [&](int i) { return h.FindPath(Card(i))->GetComponent<engine::Animation>()->enabled(); };
    auto* animator = h.FindPath("Canvas/ModePanel")->GetComponent<modeanimator>();
    ASSERT_NE(animator, nullptr);
    // The argument counts from 1, so 2 runs the card at index 1.
    animator->mode_select(2);
    EXPECT_FALSE(anim(0));
    EXPECT_TRUE(anim(1));
    EXPECT_FALSE(anim(2));
    EXPECT_FALSE(anim(3));
    animator->mode_select(9);  // unknown: stored, nothing changes
    EXPECT_EQ(h.store().GetInt("animatorpref"), 9);
    // Card 1 still running tells an unknown number from 6, which stops all four.
    EXPECT_TRUE(anim(1));
    animator->mode_select(6);  // none
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(anim(i)) << i;
    EXPECT_TRUE(Shown(h, Card(1))) << "a stopped card stays visible";
}

TEST(ModeCards, RunnerAndJamRoutesStayWhenTheirScenesAreMissing) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "SelectionVelmorin");
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/MiniGames/ParkingJam"));
    // The mode is stored at the tap, before the scene is known to be missing, and stays stored
    // when the route fails.
    EXPECT_EQ(h.store().GetInt("Mode_Select"), 5);
    EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel"));
    // Long enough for the loading panel to finish and the scene change to be tried.
    h.Seconds(3.2);
    EXPECT_FALSE(Shown(h, "Canvas/LoadingPanel"));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
    EXPECT_TRUE(h.Logged("ParkingJam"));
    EXPECT_TRUE(h.Logged("not in this build"));

    // With the scene present the same route loads it.
    h.engine().scenes().Register(kParkingJamScene, [](engine::Engine& e) { e.CreateObject("JamRoot"); });
    // Same engine, same tap and same wait; only the registration is new, so a failed attempt must
    // leave the button usable.
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/MiniGames/ParkingJam"));
    h.Seconds(3.2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), kParkingJamScene);
}

}  // namespace
}  // namespace velmorin::testing
