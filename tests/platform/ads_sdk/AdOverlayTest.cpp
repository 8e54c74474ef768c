/*
 * Checks the on-screen overlay of a rewarded video: its countdown text, its close button and what
 * closing before or after the end gives. ShownVideo prepares a network with one loaded ad, Show
 * puts it on screen, and the tests then read and click the overlay as a player would.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/AdOverlay.h"

namespace {

// A network in test mode with one loaded video, shown; the overlay turned on.
struct ShownVideo {
    harness::Harness h;
    std::shared_ptr<ads::RewardedAd> ad;
    int rewards = 0, closed = 0;

    ShownVideo() {
        auto& net = ads::AdNetwork::Current();
        // Starts from the network's current settings and changes three of them, leaving the rest
        // at their defaults.
        ads::SdkConfig cfg = net.config();
        cfg.applicationId = "app";
        cfg.deterministic = true;
        cfg.videoSeconds = 5;
        net.Configure(cfg);
        // The result isn't needed; the call is there for its effect of bringing the overlay up.
        h.engine().GetSystem<ads::AdOverlay>();
        net.Initialize([](const ads::InitializationStatus&) {});
        net.CompleteInit();
        net.LoadRewarded("unit", {}, [this](std::shared_ptr<ads::RewardedAd> a, const ads::AdError*) { ad = a; });
        h.Frame();
        net.AnswerNextLoad(ads::LoadAnswer::WithAd());
        h.Frames(2);
    }
    void Show() {
        ASSERT_TRUE(ad);
        // The close handler has to be attached before the ad is shown, and closings are counted so
        // that a double event would be seen.
        ad->onFullScreenClosed = [this] { ++closed; };
        ad->Show([this](const ads::Reward&) { ++rewards; });
        h.Frames(2);
    }
};

}  // namespace

TEST(AdOverlay, CoversTheGameCountsDownAndClosingEarlyGivesNothing) {
    ShownVideo v;
    v.Show();
    ASSERT_NE(v.h.FindPath("AdOverlay"), nullptr);
    v.h.engine().time().SetTimeScale(0);  // the game is paused behind the video
    v.h.Seconds(1.2);
    // After 1.2 of 5 s there are 3.8 s left, which the text rounds up to 4.
    EXPECT_NE(harness::Text(v.h, "AdOverlay/Countdown/Text").find("Reward in 4 s"), std::string::npos);
    EXPECT_TRUE(harness::Click(v.h, "AdOverlay/Close"));
    v.h.Frames(3);
    EXPECT_EQ(v.rewards, 0);
    EXPECT_EQ(v.closed, 1);
    EXPECT_EQ(v.h.FindPath("AdOverlay"), nullptr) << "the overlay goes with the video";
}

TEST(AdOverlay, WatchedToTheEndTheCloseButtonEndsWithTheReward) {
    ShownVideo v;
    v.Show();
    // At 5.5 s the video is over, but the overlay stays until the button is clicked.
    v.h.Seconds(5.5);
    EXPECT_NE(harness::Text(v.h, "AdOverlay/Countdown/Text").find("Reward earned"), std::string::npos);
    EXPECT_TRUE(harness::Click(v.h, "AdOverlay/Close"));
    v.h.Frames(3);
    EXPECT_EQ(v.rewards, 1);
    EXPECT_EQ(v.closed, 1);
}
