/*
 * Tests the simulated ad network from start-up through loading, showing and closing a rewarded
 * video. In deterministic mode the test decides when initialisation completes and how a load is
 * answered; in random mode latency, fill rate and automatic closing drive the same steps on real
 * time. The fixture starts a network and records its callbacks as strings, so a test can compare
 * whole sequences. A rule checked throughout is that callbacks arrive on a later frame and not
 * inside the call that caused them, which is why calls are followed by a frame before the results
 * are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/ads_sdk/AdNetwork.h"

using ads::AdapterState;
using ads::AdNetwork;
using ads::LoadAnswer;

namespace {

constexpr const char* kUnit = "rewarded-test-unit";

// One adapter is set ready and one not, so that a status report has both states to show. The 5 s
// video length is what the timings in the fixture's tests are measured against.
ads::SdkConfig TestConfig() {
    ads::SdkConfig c;
    c.applicationId = "velmorin-test-app";
    c.rewardedUnitIds = {kUnit};
    c.deterministic = true;
    c.videoSeconds = 5.f;
    c.mediationAdapters = {{"ads.mediation.SimulatedNetworkAdapter", true, "Simulated mediation network"},
                           {"ads.mediation.SleepyAdapter", false, "Sleepy adapter timed out"}};
    return c;
}

// A harness with a deterministic network, started, and a recorder of everything that comes back.
struct AdNetworkTest : ::testing::Test {
    // Declared before net because members are initialised in order, and Current() has to be asked
    // once the harness exists.
    harness::Harness h;
    AdNetwork& net = AdNetwork::Current();
    std::vector<std::string> events;
    std::shared_ptr<ads::RewardedAd> ad;
    bool inCall = false;  // set while the test is inside an SDK call

    void SetUp() override {
        net.Configure(TestConfig());
        net.Initialize([](const ads::InitializationStatus&) {});
        // Completing the start only queues the answer; the frame after it delivers it.
        net.CompleteInit();
        h.Frame();
        ASSERT_TRUE(net.initialized());
    }
    // The handlers report through here, so an event that comes while inCall is set fails the test
    // and names itself.
    void Note(std::string e) {
        EXPECT_FALSE(inCall) << e << " arrived inside the call that caused it";
        events.push_back(std::move(e));
    }
    // Loads and keeps the ad, with every handler recording.
    void LoadAd() {
        inCall = true;
        net.LoadRewarded(kUnit, {}, [this](std::shared_ptr<ads::RewardedAd> a, const ads::AdError* err) {
            // An ad is looked at first and then an error. Both being null is a valid third answer,
            // recorded as "nothing".
            Note(a ? "loaded" : err ? "error: " + err->message : "nothing");
            ad = std::move(a);
            if (!ad) return;
            // The handlers are attached as soon as the ad arrives, so they are in place before a
            // test can show it.
            ad->onFullScreenOpened = [this] { Note("opened"); };
            ad->onImpression = [this] { Note("impression"); };
            ad->onPaid = [this](const ads::AdValue& v) {
                Note("paid " + v.currencyCode + " " + std::to_string(v.valueMicros));
            };
            ad->onClicked = [this] { Note("clicked"); };
            ad->onFailedToShow = [this](const ads::AdError& e) { Note("failed to show: " + e.message); };
            ad->onFullScreenClosed = [this] { Note("closed"); };
        });
        inCall = false;
        net.AnswerNextLoad(LoadAnswer::WithAd());
        h.Frame();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(ad);
        // Dropping "loaded" lets tests compare the events of the showing alone.
        events.clear();
    }
    void Show() {
        inCall = true;
        ad->Show([this](const ads::Reward& r) { Note("reward " + r.type); });
        inCall = false;
    }
};

}  // namespace

// The report has three entries: the network's own adapter and the two from the configuration.
// Thirty frames without an answer show that deterministic mode waits for CompleteInit.
TEST(AdNetworkInit, ReportsEveryAdapterWithItsState) {
    harness::Harness h;
    auto& net = AdNetwork::Current();
    net.Configure(TestConfig());
    std::vector<ads::InitializationStatus> answers;
    net.Initialize([&](const ads::InitializationStatus& s) { answers.push_back(s); });
    h.Frames(30);
    EXPECT_TRUE(answers.empty()) << "the test decides the moment";
    EXPECT_TRUE(net.initPending());
    net.CompleteInit();
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    h.Frame();
    ASSERT_EQ(answers.size(), 1u);
    const auto& adapters = answers[0].adapters;
    ASSERT_EQ(adapters.size(), 3u);
    ASSERT_TRUE(adapters.count(ads::kOwnAdapterClass));
    EXPECT_NE(std::string(ads::kOwnAdapterClass).find("MobileAds"), std::string::npos);
    EXPECT_EQ(adapters.at(ads::kOwnAdapterClass).state, AdapterState::Ready);
    EXPECT_EQ(adapters.at("ads.mediation.SimulatedNetworkAdapter").state, AdapterState::Ready);
    EXPECT_EQ(adapters.at("ads.mediation.SleepyAdapter").state, AdapterState::NotReady);
    EXPECT_EQ(adapters.at("ads.mediation.SleepyAdapter").description, "Sleepy adapter timed out");

    // A second start gets the same answer, again on a later frame.
    net.Initialize([&](const ads::InitializationStatus& s) { answers.push_back(s); });
    // The count is still 1 straight after the call, and this time the answer needs no
    // CompleteInit.
    EXPECT_EQ(answers.size(), 1u);
    h.Frame();
    EXPECT_EQ(answers.size(), 2u);
}

// Being offline stops the mediation adapter but not the network's own one, while an empty
// application id stops both and logs one warning.
TEST(AdNetworkInit, FollowsTheConfiguration) {
    struct Case {
        const char* name;
        bool noNetwork;
        std::string appId;
        AdapterState own, mediation;
    };
    const Case cases[] = {
        {"online", false, "app", AdapterState::Ready, AdapterState::Ready},
        {"offline", true, "app", AdapterState::Ready, AdapterState::NotReady},
        {"no application id", false, "", AdapterState::NotReady, AdapterState::NotReady},
    };
    for (const Case& c : cases) {
        harness::Harness h;
        auto& net = AdNetwork::Current();
        ads::SdkConfig cfg;  // random mode: answers on its own after the latency, in real time
        cfg.applicationId = c.appId;
        cfg.noNetwork = c.noNetwork;
        cfg.initLatency = 0.5f;
        net.Configure(cfg);
        // Game time is frozen, so only real time can carry the 0.5 s latency: no answer at 0.45 s,
        // one at 0.55 s.
        h.engine().time().SetTimeScale(0);
        std::vector<ads::InitializationStatus> answers;
        net.Initialize([&](const ads::InitializationStatus& s) { answers.push_back(s); });
        h.Seconds(0.45);
        EXPECT_TRUE(answers.empty()) << c.name;
        h.Seconds(0.1);
        ASSERT_EQ(answers.size(), 1u) << c.name << ": the latency runs on real time";
        EXPECT_EQ(answers[0].adapters.at(ads::kOwnAdapterClass).state, c.own) << c.name;
        // The case sets no adapters, so this name comes from the default configuration; at() would
        // throw if it were missing.
        EXPECT_EQ(answers[0].adapters.at("ads.mediation.SimulatedNetworkAdapter").state, c.mediation)
            << c.name;
        EXPECT_EQ(h.Warnings("no application id"), c.appId.empty() ? 1 : 0) << c.name;
    }
}

TEST_F(AdNetworkTest, LoadIsAnsweredOnceWithAnAdAnErrorOrNothing) {
    struct Case {
        LoadAnswer answer;
        const char* expected;
        bool showable;
    };
    const Case cases[] = {
        {LoadAnswer::WithAd(), "loaded", true},
        {LoadAnswer::WithError("No fill"), "error: No fill", false},
        {LoadAnswer::WithNothing(), "nothing", false},
    };
    for (const Case& c : cases) {
        events.clear();
        std::shared_ptr<ads::RewardedAd> got;
        inCall = true;
        net.LoadRewarded(kUnit, {}, [&](std::shared_ptr<ads::RewardedAd> a, const ads::AdError* err) {
            Note(a ? "loaded" : err ? "error: " + err->message : "nothing");
            got = std::move(a);
        });
        inCall = false;
        // Ten idle frames prove that the load stays pending until the test answers it.
        h.Frames(10);
        EXPECT_TRUE(events.empty()) << c.expected << ": answered before the test decided";
        ASSERT_EQ(net.pendingLoads().size(), 1u);
        EXPECT_EQ(net.pendingLoads()[0].unitId, kUnit);
        inCall = true;
        net.AnswerLoad(net.pendingLoads()[0].id, c.answer);
        inCall = false;
        EXPECT_TRUE(events.empty()) << "never inside the call";
        // Three frames instead of one, so that a second delivery would show up as an extra event.
        h.Frames(3);
        EXPECT_EQ(events, std::vector<std::string>{c.expected});
        // Without an ad the expression is false, which fits the two answers that carry none.
        EXPECT_EQ(got && got->CanShow(), c.showable);
        EXPECT_TRUE(net.pendingLoads().empty());
    }
}

// Bad requests fail by themselves on the next frame, even in deterministic mode, and the errors
// come in the order of the requests.
TEST_F(AdNetworkTest, BadRequestsFailWithAClearError) {
    std::vector<std::string> errors;
    auto record = [&](std::shared_ptr<ads::RewardedAd> a, const ads::AdError* err) {
        errors.push_back(a ? "ad" : err ? err->message : "nothing");
    };
    net.LoadRewarded("", {}, record);
    net.LoadRewarded("someone-elses-unit", {}, record);
    h.Frame();
    EXPECT_EQ(errors, (std::vector<std::string>{"The ad unit id is empty",
                                                "Unknown ad unit id 'someone-elses-unit'"}));

    harness::Harness fresh;  // a network that was never started
    // Current() is asked again because net still refers to the fixture's network, which has been
    // started.
    auto& cold = AdNetwork::Current();
    cold.Configure(TestConfig());
    cold.LoadRewarded(kUnit, {}, record);
    fresh.Frame();
    EXPECT_EQ(errors.back(), "The ads SDK is not initialised");
}

// Follows one ad through its life. The opening events come on the first frame, the reward when the
// video ends and "closed" after the close, so ending and closing are separate steps.
TEST_F(AdNetworkTest, ShownAdSendsItsEventsInOrderAndRewardsOnlyAtTheEnd) {
    LoadAd();
    EXPECT_TRUE(ad->CanShow());
    Show();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->CanShow()) << "shown once only";
    h.Frame();
    // The value is in millionths of the currency unit, so 12500 is 0.0125 USD.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD 12500"}));
    ASSERT_TRUE(net.shownAd());
    EXPECT_EQ(net.shownAd()->unitId, kUnit);

    h.Seconds(2);
    net.ClickShownAd();
    h.Seconds(2.9);  // 4.9 s into the video
    EXPECT_EQ(events.back(), "clicked");
    EXPECT_GT(net.shownAd()->secondsLeft, 0.f);
    h.Seconds(0.2);
    EXPECT_EQ(events.back(), "reward reward");
    // The finished video stays on screen until it is closed, with its time left held at 0.
    ASSERT_TRUE(net.shownAd());
    EXPECT_TRUE(net.shownAd()->ended);
    EXPECT_EQ(net.shownAd()->secondsLeft, 0.f);

    net.CloseShownAd();
    // The ad is gone from the screen at once, but its closed event waits for the next frame.
    EXPECT_FALSE(net.shownAd());
    h.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD 12500", "clicked",
                                                "reward reward", "closed"}));

    events.clear();
    // Showing a used ad again sends only the failure, with no opened or closed event.
    Show();
    h.Frame();
    EXPECT_EQ(events, std::vector<std::string>{"failed to show: The ad has already been shown"});
}

TEST_F(AdNetworkTest, ClosingEarlyEarnsNothing) {
    LoadAd();
    Show();
    h.Seconds(3);
    net.CloseShownAd();
    // Closed 3 s into a 5 s video; waiting ten more seconds would expose a reward still on its
    // way.
    h.Seconds(10);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD 12500", "closed"}));
}

// With the time scale at 0 the video still reaches its end at 5 s, so its clock can't depend on
// game time.
TEST_F(AdNetworkTest, VideoRunsWhileTheGameIsPaused) {
    LoadAd();
    h.engine().time().SetTimeScale(0);
    Show();
    h.Seconds(5.1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "reward reward");
}

TEST_F(AdNetworkTest, FailedShowSendsOnlyTheFailure) {
    LoadAd();
    net.FailNextShow("Renderer lost");
    Show();
    // Six seconds is longer than the video, so a reward sent after the failed show would be
    // caught.
    h.Seconds(6);
    EXPECT_EQ(events, std::vector<std::string>{"failed to show: Renderer lost"});
    EXPECT_FALSE(net.shownAd());
}

// Unlike closing, destroying a shown ad removes it without a closed event, and the reward is
// dropped too.
TEST_F(AdNetworkTest, DestroyedAdSendsNothingMore) {
    LoadAd();
    Show();
    h.Frame();
    events.clear();
    ad->Destroy();
    EXPECT_FALSE(net.shownAd()) << "the overlay goes away with its ad";
    h.Seconds(6);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->CanShow());
}

TEST_F(AdNetworkTest, OneVideoOnScreenAtATime) {
    LoadAd();
    // The second LoadAd replaces the fixture's ad, so this copy keeps the first one alive.
    auto first = ad;
    LoadAd();
    first->Show([](const ads::Reward&) {});
    EXPECT_FALSE(ad->CanShow());
    Show();
    h.Frame();
    // Only the last event is compared, because the first ad's opening events go into the same
    // list.
    EXPECT_EQ(events.back(), "failed to show: Another ad is on screen");
}

// Offline, the load fails by itself on the next frame and needs no answer from the test. The
// leading 2 in the text is the error code.
TEST_F(AdNetworkTest, NoNetworkFailsLoads) {
    net.SetNoNetwork(true);
    std::vector<std::string> got;
    net.LoadRewarded(kUnit, {}, [&](std::shared_ptr<ads::RewardedAd> a, const ads::AdError* err) {
        got.push_back(a ? "ad" : err ? std::to_string(err->code) + " " + err->message : "nothing");
    });
    h.Frame();
    EXPECT_EQ(got, std::vector<std::string>{"2 Network error: the device is offline"});
}

// Fill rates of 1 and 0 make the outcome certain, whatever the random numbers are. No unit ids are
// configured here, and "any-unit" is accepted.
TEST(AdNetworkRandom, FillRateLatencyAndAutoClose) {
    struct Case {
        float fillRate;
        const char* expected;
    };
    for (const Case c : {Case{1.f, "ad"}, Case{0.f, "No fill: the network has no video for this request"}}) {
        harness::Harness h;
        auto& net = AdNetwork::Current();
        ads::SdkConfig cfg;
        cfg.applicationId = "app";
        cfg.initLatency = 0;
        cfg.loadLatency = 1.f;
        cfg.fillRate = c.fillRate;
        cfg.autoCloseAfter = 0.5f;
        cfg.seed = 7;
        net.Configure(cfg);
        net.Initialize([](const ads::InitializationStatus&) {});
        h.Frame();
        h.engine().time().SetTimeScale(0);
        std::vector<std::string> got;
        std::shared_ptr<ads::RewardedAd> ad;
        net.LoadRewarded("any-unit", {}, [&](std::shared_ptr<ads::RewardedAd> a, const ads::AdError* err) {
            got.push_back(a ? "ad" : err ? err->message : "nothing");
            ad = a;
        });
        // With a load latency of 1 s nothing has come at 0.9 s, and the answer is there at 1.1 s.
        h.Seconds(0.9);
        EXPECT_TRUE(got.empty());
        h.Seconds(0.2);
        ASSERT_EQ(got, std::vector<std::string>{c.expected});
        // The no-fill case ends here, since the rest needs an ad to show.
        if (!ad) continue;
        bool rewarded = false, closed = false;
        ad->onFullScreenClosed = [&] { closed = true; };
        ad->Show([&](const ads::Reward&) { rewarded = true; });
        // At 5.2 s the video has ended and paid its reward but is still open; by 5.7 s the
        // automatic close, 0.5 s after the end, has happened.
        h.Seconds(5.2);
        EXPECT_TRUE(rewarded);
        EXPECT_FALSE(closed);
        h.Seconds(0.5);
        EXPECT_TRUE(closed) << "closes by itself half a second after the end";
    }
}

// A fill rate of 1.5 becomes 1 and a latency of -2 becomes 0, with one warning for each value
// changed.
TEST(AdNetworkConfig, OutOfRangeValuesAreBroughtIntoRange) {
    harness::Harness h;
    auto& net = AdNetwork::Current();
    ads::SdkConfig cfg;
    cfg.fillRate = 1.5f;
    cfg.loadLatency = -2.f;
    net.Configure(cfg);
    EXPECT_EQ(net.config().fillRate, 1.f);
    EXPECT_EQ(net.config().loadLatency, 0.f);
    EXPECT_EQ(h.Warnings("ads: config fillRate"), 1);
    EXPECT_EQ(h.Warnings("ads: config loadLatency"), 1);
}
