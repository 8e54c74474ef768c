// The offroad card's environments on the real selection scene: the sub-choice, the route to the
// offroad scene, and the desert that opens after three rewarded videos through its VideoCounter.
#include <gtest/gtest.h>

#include "frontend/VideoCounter.h"
#include "frontend/SelectionSceneFixture.h"

namespace velmorin::testing {
namespace {

const std::string kPanel = "Canvas/OffroadPanel";
// Built from kPanel, which must stay above it: globals in one file are initialised in the order
// they are written.
const std::string kOffer = kPanel + "/DesertLock/DesertVideoUnlock";

void OpenOffroad(harness::Harness& h) {
    Load(h, "SelectionVelmorin");
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/Cards/Card2"));
    ASSERT_TRUE(Shown(h, kPanel));
}

// Follows the whole count from 0/3 to open, including a video that gives no reward, and then a new
// start of the game. Each video takes a tap on the offer and a call to Reward, which stands for
// the video being watched to its end.
TEST(VideoCounter, DesertOpensOnTheThirdVideoAndStaysOpen) {
    harness::Harness h;
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    OpenOffroad(h);
    EXPECT_EQ(harness::Text(h, kPanel + "/DesertLock/Count"), "0/3");
    EXPECT_FALSE(harness::Click(h, kPanel + "/Desert")) << "covered by its lock";

    for (int watched = 1; watched <= 2; ++watched) {
        ASSERT_TRUE(harness::Click(h, kOffer));
        ASSERT_TRUE(ads.Reward());
        EXPECT_EQ(harness::Text(h, kPanel + "/DesertLock/Count"), std::to_string(watched) + "/3");
        // The count is stored after each video and not just at the end, so videos watched before
        // leaving are kept.
        EXPECT_EQ(h.store().GetInt("DesertVideoCount"), watched);
    }
    EXPECT_TRUE(Shown(h, kPanel + "/DesertLock"));
    // Two of three videos must not leave an unlock key behind, as that key is what marks the
    // desert as open.
    EXPECT_FALSE(h.store().HasKey("DesertVideoUnlock"));

    // A video closed early grants nothing.
    ASSERT_TRUE(harness::Click(h, kOffer));
    // Dropping the waiting reward stands for closing the video early: the count stays at 2 and the
    // next full video is still the third.
    ads.rewards.clear();
    EXPECT_EQ(h.store().GetInt("DesertVideoCount"), 2);

    ASSERT_TRUE(harness::Click(h, kOffer));
    ASSERT_TRUE(ads.Reward());
    EXPECT_FALSE(Shown(h, kPanel + "/DesertLock"));
    EXPECT_EQ(h.store().GetInt("DesertVideoUnlock"), 1);
    EXPECT_EQ(h.store().GetInt("DesertVideoCount"), 3);

    // Next visit: still open, and the desert can be chosen.
    h.Restart();
    // The scenes are registered again after the restart. Only the store carries over, so the open
    // desert must come from the saved key.
    RegisterFrontEnd(h);
    OpenOffroad(h);
    EXPECT_FALSE(Shown(h, kPanel + "/DesertLock"));
    ASSERT_TRUE(harness::Click(h, kPanel + "/Desert"));
    EXPECT_EQ(h.store().GetInt("modeselect"), 3);
}

TEST(VideoCounter, ACountPastTheTotalNeverOpens) {
    harness::Harness h;
    RegisterFrontEnd(h);
    // A count that is already past three is not taken as an unlock. SetUpPref adds one more, from
    // 4 to 5, and the lock stays, because opening happens on reaching three exactly.
    h.store().SetInt("DesertVideoCount", 4);
    OpenOffroad(h);
    EXPECT_EQ(harness::Text(h, kPanel + "/DesertLock/Count"), "4/3");
    EXPECT_TRUE(Shown(h, kPanel + "/DesertLock"));
    auto* counter = h.FindPath(kPanel)->GetComponent<VideoCounter>();
    counter->SetUpPref();
    EXPECT_TRUE(Shown(h, kPanel + "/DesertLock"));
    EXPECT_EQ(h.store().GetInt("DesertVideoCount"), 5);
}

TEST(VideoCounter, WithoutAnAdManagerTheOfferDoesNothing) {
    // No fake mediation is added here, so the tap has nothing to play a video with. It must
    // neither count nor log an error.
    harness::Harness h;
    RegisterFrontEnd(h);
    OpenOffroad(h);
    ASSERT_TRUE(harness::Click(h, kOffer));
    h.Seconds(1);
    EXPECT_FALSE(h.store().HasKey("DesertVideoCount"));
    EXPECT_EQ(h.Errors(), 0);
}

TEST(VideoCounter, EnvironmentChoiceIsStoredAndTheMissingOffroadSceneKeepsThePlayerHere) {
    // The stored choice is 1 for snow and 2 for forest; the desert, chosen in the first test, is
    // 3. Each turn gets a fresh harness, so no choice leaks into the next.
    for (auto [button, choice] : {std::pair{"Snow", 1}, std::pair{"Forest", 2}}) {
        SCOPED_TRACE(button);
        harness::Harness h;
        RegisterFrontEnd(h);
        OpenOffroad(h);
        ASSERT_TRUE(harness::Click(h, kPanel + "/" + button));
        EXPECT_EQ(h.store().GetInt("modeselect"), choice);
        EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel"));
        // Waits past the three-second delay that the end of this test brackets with 2.9 s and 3.1
        // s. The scene is not registered, so the load fails: the player stays, the loading panel
        // goes away and the scene's name is logged.
        h.Seconds(3.2);
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
        EXPECT_FALSE(Shown(h, "Canvas/LoadingPanel"));
        EXPECT_TRUE(h.Logged("Offroad_GamePlay"));
    }
    harness::Harness h;
    RegisterFrontEnd(h);
    h.engine().scenes().Register("Offroad_GamePlay", [](engine::Engine& e) { e.CreateObject("OffroadRoot"); });
    OpenOffroad(h);
    ASSERT_TRUE(harness::Click(h, kPanel + "/Forest"));
    h.Seconds(2.9);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
    h.Seconds(0.2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Offroad_GamePlay");
}

}  // namespace
}  // namespace velmorin::testing
