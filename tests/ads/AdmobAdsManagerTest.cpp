/*
 * Tests rewarded offers from start-up to payout, and the settings file that supplies the ad ids.
 * Most tests run the same chain: Open loads a scene with the ad manager, Ready completes the SDK's
 * start, Answer settles a pending load and Offer asks for a video. The network holds its answers
 * until told, so a test picks the moment of every event, then moves time on and checks panels, log
 * lines and the reward count. Many waits stop just short of a limit and then step just past it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ads/AdSettings.h"
#include "ads/AdTestScenes.h"
#include "harness/UiDriver.h"
#include "platform/engine/audio/AudioListener.h"

using velmorin::AdLoadingStatus;
using velmorin::AdmobAdsManager;
using velmorin::AdType;
using velmorin::MediationHandler;

namespace {

constexpr const char* kLoading = "AdmobAdsManager/Adbreakloading";
constexpr const char* kError = "AdmobAdsManager/ErrorPanel";
constexpr const char* kNoAd = "AdmobAdsManager/NoAdPanel";
constexpr const char* kReward = "AdmobAdsManager/RewardPanel";

// A scene carrying the real ad manager object over a network whose answers the test decides.
class AdManager : public testing::Test {
protected:
    harness::Harness h;
    ads::AdNetwork* net = nullptr;
    int rewards = 0;

    // Memory, network and internet are set before the scene loads, because the manager acts on
    // them as it comes up: the memory line is logged and the no-internet panel raised without any
    // offer being made.
    void Open(int memoryMB = 4096, bool internet = true, const char* scene = adtest::kOffersScene) {
        adtest::RegisterScenes(h.engine());
        adtest::Device().facts.systemMemoryMB = memoryMB;
        net = &adtest::DeterministicNetwork();
        adtest::SetInternet(internet);
        ASSERT_TRUE(h.engine().scenes().LoadScene(scene));
        h.Frames(2);
        ASSERT_NE(AdmobAdsManager::Get(), nullptr);
    }
    // Looks the manager up on each call and dereferences it unchecked, so it is usable only once
    // Open has found one.
    AdmobAdsManager& M() { return *AdmobAdsManager::Get(); }
    // Until this is called the SDK has not answered, so nothing is requested. The two frames let
    // the manager react, which normally includes its first load request.
    void Ready() {
        ASSERT_TRUE(net->CompleteInit());
        h.Frames(2);
    }
    void Answer(const ads::LoadAnswer& answer) {
        ASSERT_TRUE(net->AnswerNextLoad(answer));
        h.Frames(2);
    }
    // Adds to the count rather than setting a flag, so a reward paid twice shows up as 2.
    void Offer() {
        M().ShowRewardedWithLoading([this] { ++rewards; });
    }
    bool Shown(const char* path) { return adtest::Shown(h, path); }
    int Lines(std::string_view part) { return adtest::Count(h, part); }
    // True if the panel showed in any frame of the next `seconds`.
    bool EverShown(const char* path, double seconds) {
        // Stops at the first frame that shows the panel; a false result means the full time went
        // by without it.
        return h.RunUntil([&] { return Shown(path); }, seconds);
    }
};

TEST_F(AdManager, StartUpLogsTheAdaptersAndAsksForAFirstVideo) {
    Open();
    EXPECT_EQ(velmorin::MediationHandler::Find(), &M());
    EXPECT_TRUE(M().gameObject().survivesLoads());
    EXPECT_EQ(adtest::Device().sleepTimeout, engine::SleepTimeout::kNeverSleep);
    EXPECT_FALSE(M().isAdmobInitialized) << "nothing is ready before the SDK answers";
    // Taken before Ready, this proves that the request counted below was set off by the SDK's
    // answer and not by the scene load.
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), 0);
    Ready();
    EXPECT_TRUE(h.Logged("PX >> Admob:Initialized"));
    EXPECT_TRUE(h.Logged("PX >> Adapter: ads.MobileAds is initialized."));
    EXPECT_TRUE(h.Logged("PX >> Adapter: ads.mediation.SimulatedNetworkAdapter is initialized."));
    EXPECT_EQ(Lines("PX >> Admob consent is send"), 1) << "only the SDK's own adapter";
    EXPECT_TRUE(M().isAdmobInitialized);
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), 1);
    EXPECT_EQ(MediationHandler::rAdStatus.Get(), AdLoadingStatus::Loading);
    ASSERT_EQ(net->pendingLoads().size(), 1u);
    // The requested unit must be the test one, not the live one.
    EXPECT_EQ(net->pendingLoads()[0].unitId, velmorin::CurrentAdSettings().test.ADMOB_REWARDED_AD_ID);
    M().LoadRewardedVideo();
    EXPECT_EQ(net->pendingLoads().size(), 1u) << "no second request while one is loading";
    Answer(ads::LoadAnswer::WithAd());
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad loaded."));
    EXPECT_EQ(MediationHandler::rAdStatus.Get(), AdLoadingStatus::Loaded);
    EXPECT_TRUE(M().IsRewardedAdReady());
    EXPECT_EQ(h.Errors(), 0);
}

TEST_F(AdManager, AdapterThatDidNotStartIsLoggedWithItsDescription) {
    // Set up by hand instead of through Open, so that the adapter list is in place before the
    // scene creates the manager.
    adtest::RegisterScenes(h.engine());
    ads::AdNetwork& n = adtest::DeterministicNetwork();
    ads::SdkConfig cfg = n.config();
    // The false marks the adapter as not started, and the text after it is the description that
    // the log line must carry along with the name.
    cfg.mediationAdapters = {{"ads.mediation.SleepyAdapter", false, "Adapter timed out"}};
    n.Configure(cfg);
    h.engine().scenes().LoadScene(adtest::kOffersScene);
    h.Frames(2);
    ASSERT_TRUE(n.CompleteInit());
    h.Frames(2);
    EXPECT_TRUE(h.Logged("PX >> Adapter: Adapter timed out not ready.Name=ads.mediation.SleepyAdapter"));
    EXPECT_TRUE(AdmobAdsManager::Get()->isAdmobInitialized) << "the SDK's own adapter decides";
}

TEST_F(AdManager, OfferWaitsTheFullSevenSecondsEvenWithAVideoReadyThenRewardsOnce) {
    Open();
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    // Lowered first, so the volume of 1 expected after the wait must have been set by the
    // hand-over to the video.
    engine::AudioListener::SetVolume(0.25f);
    Offer();
    EXPECT_TRUE(Shown(kLoading));
    // 6.9 s and then 0.2 s more put the two checks on either side of the 7 s mark.
    h.Seconds(6.9);
    EXPECT_TRUE(Shown(kLoading));
    EXPECT_EQ(Lines("PX >> Admob:rad:ShowCall"), 0);
    h.Seconds(0.2);
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.f);
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad WillDisplay."));
    EXPECT_TRUE(net->shownAd().has_value());
    EXPECT_EQ(rewards, 0) << "nothing before the video is watched";
    // The test network's video lasts one second, so 3 s leaves room for it to end and pay.
    ASSERT_TRUE(h.RunUntil([&] { return rewards > 0; }, 3.0));
    EXPECT_TRUE(h.Logged("PX >> give reward to user after watching Rewarded Ad"));
    EXPECT_TRUE(Shown(kReward));
    h.Frames(3);
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad opening."));
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad recorded an impression."));
    EXPECT_TRUE(h.Logged("Rewarded ad received a paid event. (currency: USD, value: 12500"));
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad closed."));
    EXPECT_FALSE(M().IsRewardedAdReady()) << "a shown video cannot be shown again";
    EXPECT_EQ(MediationHandler::rAdStatus.Get(), AdLoadingStatus::NotLoaded);
    EXPECT_TRUE(harness::Click(h, std::string(kReward) + "/Box/Close"));
    EXPECT_FALSE(Shown(kReward));
    // Longer than another full 7 s wait, so a leftover timer that showed or paid again would be
    // caught by the counts below.
    h.Seconds(8);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), 1) << "nothing reloads by itself after a show";
    // The next offer asks again, and the old video goes first.
    Offer();
    // No time has passed since the offer, so the new request goes out at once and has the 7 s wait
    // in which to be answered.
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), 2);
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad Destroyed."));
}

// Uses a plain harness and never calls CompleteInit or AnswerNextLoad: initialisation, load and
// video must all proceed on the network's own timing.
TEST(AdManagerLiveNetwork, AnOfferWorksWithTheNetworkAnsweringByItself) {
    harness::Harness h;
    adtest::RegisterScenes(h.engine());
    ads::AdNetwork& net = ads::AdNetwork::Current();
    ads::SdkConfig cfg = net.config();
    cfg.fillRate = 1.f;  // as the desktop game runs with --ads fill
    // A fixed seed keeps the network's random choices the same from run to run.
    cfg.seed = 7;
    cfg.videoSeconds = 2.f;
    cfg.autoCloseAfter = 0.5f;
    net.Configure(cfg);
    h.engine().scenes().LoadScene(adtest::kOffersScene);
    ASSERT_TRUE(h.RunUntil([] { return MediationHandler::rAdStatus.Get() == AdLoadingStatus::Loaded; }, 3.0));
    int rewards = 0;
    AdmobAdsManager::Get()->ShowRewardedWithLoading([&] { ++rewards; });
    // The offer's 7 s pass first; the 4 s limit after that covers the 2 s video.
    h.Seconds(7.1);
    ASSERT_TRUE(h.RunUntil([&] { return rewards > 0; }, 4.0));
    EXPECT_TRUE(adtest::Shown(h, kReward));
    // Covers the half second after which the finished video closes itself, so the closing line is
    // logged by then.
    h.Seconds(2);
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad closed."));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(h.Errors(), 0);
}

// The show happens at 7 s on the first offer's clock but pays the second callback. The second
// offer's own timer would fall due at 10 s and must do nothing.
TEST_F(AdManager, TwoOffersWithinSevenSecondsShowOnceForTheSecondCallback) {
    Open();
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    int first = 0, second = 0;
    M().ShowRewardedWithLoading([&] { ++first; });
    h.Seconds(3);
    M().ShowRewardedWithLoading([&] { ++second; });
    h.Seconds(4.1);  // 7.1 s after the first offer
    EXPECT_EQ(Lines("PX >> Admob:rad:ShowCall"), 1);
    EXPECT_FALSE(Shown(kLoading));
    ASSERT_TRUE(h.RunUntil([&] { return first + second > 0; }, 3.0));
    // The manager keeps a single callback, so the second offer replaces the first one's and the
    // first is never paid.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    h.Seconds(5);  // well past the second offer's own 7 s
    EXPECT_EQ(Lines("PX >> Admob:rad:ShowCall"), 1) << "the second timed show was cancelled";
    EXPECT_FALSE(h.Logged("PX >> Admob: Rewarded Ad No Inventory."));
    EXPECT_EQ(first + second, 1);
}

// A panel that stops the game (time scale 0) may come up while an offer waits: the loading panel
// and the information panels still go on real time, so the screen is handed back.
TEST_F(AdManager, PanelsWaitOnRealTimeWhileTheGameIsStopped) {
    Open();
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    Offer();
    // Stopped after the offer has begun, so a wait counted in game time would never end and the
    // loading panel would stay up.
    h.engine().time().SetTimeScale(0.f);
    h.Seconds(6.9);
    EXPECT_TRUE(Shown(kLoading));
    h.Seconds(0.2);
    EXPECT_FALSE(Shown(kLoading)) << "the 7 s hand-over runs on real time";
    ASSERT_TRUE(h.RunUntil([&] { return rewards > 0; }, 3.0)) << "the video played and paid while stopped";
    EXPECT_TRUE(harness::Click(h, std::string(kReward) + "/Box/Close"));

    // Raises the loading and no-video panels directly, and the offer below adds the no-internet
    // one, so three real-time waits start together.
    M().EnableAdLoading();
    M().ShowNoAdPanel();
    adtest::SetInternet(false);
    Offer();  // no internet: the no-internet panel
    // Past the 1.5 s of the two information panels but well short of the loading panel's 7 s.
    h.Seconds(1.6);
    EXPECT_FALSE(Shown(kNoAd));
    EXPECT_FALSE(Shown(kError));
    EXPECT_TRUE(Shown(kLoading));
    // 1.6 + 5.5 = 7.1 s since the loading panel came up.
    h.Seconds(5.5);
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_EQ(h.engine().time().timeScale(), 0.f) << "the panels leave the game's time scale alone";
}

// A screen that shows the loading panel itself (the paint colour video) and is left before its own
// timer hides it must not leave the panel over the next screen.
TEST_F(AdManager, ALoadingPanelWhoseScreenIsGoneIsTakenDown) {
    Open();
    // Switched on directly, with no offer behind it, so no 7 s hand-over is running that could
    // hide it.
    M().Adbreakloading.Get()->SetActive(true);
    h.Seconds(10.3);
    EXPECT_TRUE(Shown(kLoading)) << "the screen's own 10 s wait is left alone";
    // Now 10.7 s in all: the manager clears a panel nobody has claimed soon after 10 s, leaving a
    // screen's own 10 s timer the chance to act first.
    h.Seconds(0.4);
    EXPECT_FALSE(Shown(kLoading));
    // An offer of the manager's own keeps its panel up to the 7 s hand-over.
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    M().Adbreakloading.Get()->SetActive(true);
    // The panel has been up for 9 s when the offer begins and for 15.9 s at the next check. It
    // must still show, so time from before the offer may not count towards the takedown.
    h.Seconds(9);
    Offer();
    h.Seconds(6.9);
    EXPECT_TRUE(Shown(kLoading));
    ASSERT_TRUE(h.RunUntil([&] { return rewards > 0; }, 3.0));
}

TEST_F(AdManager, NoInternetAtTheOfferShowsOnlyTheNoInternetPanel) {
    Open();
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    adtest::SetInternet(false);
    Offer();
    EXPECT_TRUE(Shown(kError));
    // A stored callback could be paid by a later video that the player never asked for, so the
    // refused offer must leave none behind.
    EXPECT_FALSE(static_cast<bool>(AdmobAdsManager::NotifyReward.Get())) << "the callback is not kept";
    h.Seconds(1.4);
    EXPECT_TRUE(Shown(kError));
    h.Seconds(0.2);
    EXPECT_FALSE(Shown(kError)) << "1.5 s";
    // Watches beyond 7 s, so a timed show that had been started in spite of the refusal would be
    // noticed.
    EXPECT_FALSE(EverShown(kLoading, 8.0));
    EXPECT_EQ(Lines("PX >> Admob:rad:ShowCall"), 0);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdManager, InternetLostDuringTheWaitShowsTheNoInternetPanelAtShowTime) {
    Open();
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    Offer();
    h.Seconds(3);
    // The offer passed its own internet check at the start; the connection goes at 3 s, so it is
    // the second check, at show time, that must catch it.
    adtest::SetInternet(false);
    h.Seconds(4.1);
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_TRUE(Shown(kError));
    EXPECT_FALSE(net->shownAd().has_value());
    h.Seconds(3);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdManager, NoInternetAtCreationShowsThePanelAndNeverLoads) {
    Open(4096, /*internet=*/false);
    EXPECT_TRUE(Shown(kError));
    h.Seconds(1.6);
    EXPECT_FALSE(Shown(kError));
    // The SDK still completes its start without internet; it is the load request that is held
    // back.
    Ready();
    EXPECT_TRUE(M().isAdmobInitialized);
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), 0);
}

// A load that fails leaves NoInventory; the offer then shows the no-video panel. The offer asks
// again, and the video it asked for is shown by a later offer once it has arrived.
struct FailedLoad {
    // Becomes the suffix of the test's name, so it must be unique and may hold only characters
    // that GoogleTest accepts in names.
    const char* name;
    ads::LoadAnswer answer;
    const char* line;
};

class AdManagerFailedLoad : public AdManager, public testing::WithParamInterface<FailedLoad> {};

TEST_P(AdManagerFailedLoad, NoVideoPanelThenTheNextOfferTriesAgain) {
    Open();
    Ready();
    Answer(GetParam().answer);
    EXPECT_EQ(MediationHandler::rAdStatus.Get(), AdLoadingStatus::NoInventory);
    EXPECT_TRUE(h.Logged(GetParam().line));
    Offer();
    // One request came from Ready and the second from this offer.
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), 2) << "a failed load is asked for again by the offer";
    // The second request is deliberately left unanswered, so when the 7 s are up there is still no
    // video and the no-video panel appears.
    h.Seconds(7.1);
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad No Inventory."));
    EXPECT_TRUE(Shown(kNoAd));
    h.Seconds(1.6);
    EXPECT_FALSE(Shown(kNoAd));
    EXPECT_EQ(rewards, 0);
    // The offer's request answers too late for it, in time for the next one.
    Answer(ads::LoadAnswer::WithAd());
    Offer();
    // The count stays at 2 because a video is already loaded, and this offer uses it instead of
    // asking again.
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), 2);
    h.Seconds(7.1);
    ASSERT_TRUE(h.RunUntil([&] { return rewards > 0; }, 3.0));
    EXPECT_EQ(rewards, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AdManagerFailedLoad,
    testing::Values(FailedLoad{"Error", ads::LoadAnswer::WithError("No fill: nothing to show"),
                               "PX >> Admob: Rewarded Ad failed to load with error: No fill: nothing to show"},
                    FailedLoad{"Nothing", ads::LoadAnswer::WithNothing(), "PX >> Admob: Rewarded Ad failed to load."}),
    [](const testing::TestParamInfo<FailedLoad>& i) { return std::string(i.param.name); });

TEST_F(AdManager, VideoThatFailsToShowEndsTheOfferQuietly) {
    Open();
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    // Armed before the offer, but it takes effect only when the video is due to show, so the load
    // itself still counts as good.
    net->FailNextShow("The video player stopped");
    Offer();
    h.Seconds(7.1);
    h.Frames(3);
    EXPECT_TRUE(h.Logged("PX >> Admob: Rewarded Ad failed to show with error: The video player stopped"));
    h.Seconds(3);
    EXPECT_EQ(rewards, 0);
    // A video that breaks is not the same as having none: the failure is logged, but no panel
    // tells the player.
    EXPECT_FALSE(Shown(kNoAd));
    EXPECT_FALSE(Shown(kReward));
    EXPECT_FALSE(Shown(kError));
}

// Ready is never called here, so the SDK stays unanswered throughout.
TEST_F(AdManager, BeforeTheSdkIsReadyAnOfferIsOnlySevenSecondsOfLoadingPanel) {
    Open();
    Offer();
    EXPECT_TRUE(Shown(kLoading));
    h.Seconds(7.1);
    EXPECT_FALSE(Shown(kLoading));
    // The shared prefix covers both the LoadRequest and the ShowCall lines.
    EXPECT_EQ(Lines("PX >> Admob:rad:"), 0) << "no load, no show";
    EXPECT_FALSE(Shown(kNoAd));
    EXPECT_FALSE(Shown(kError));
    EXPECT_EQ(rewards, 0);
}

// The memory gate: at 1024 MB or less no video is ever asked for or shown.
struct Gate {
    // One memory size with the status and log line it must lead to.
    int memoryMB;
    AdType status;
    const char* line;
};

class AdManagerGate : public AdManager, public testing::WithParamInterface<Gate> {};

TEST_P(AdManagerGate, MemoryDecidesWhetherAdsAreShown) {
    Open(GetParam().memoryMB);
    EXPECT_EQ(MediationHandler::adsStatus.Get(), GetParam().status);
    EXPECT_EQ(Lines(GetParam().line), 1);
    Ready();
    const bool ads = GetParam().status == AdType::Ads;
    EXPECT_EQ(Lines("PX >> Admob:rad:LoadRequest"), ads ? 1 : 0);
    if (ads) Answer(ads::LoadAnswer::WithAd());
    // Offered even where ads are off: the player still gets the 7 s loading panel, but no video
    // and no reward.
    Offer();
    EXPECT_TRUE(Shown(kLoading));
    h.Seconds(7.1);
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_EQ(net->shownAd().has_value(), ads);
    if (!ads) {
        EXPECT_EQ(Lines("PX >> Admob:rad:"), 0);
        EXPECT_FALSE(Shown(kNoAd));
        h.Seconds(3);
        EXPECT_EQ(rewards, 0);
    }
}

// 1024 and 1025 sit on either side of the limit and show that 1024 itself still counts as too
// little.
INSTANTIATE_TEST_SUITE_P(
    Memory, AdManagerGate,
    testing::Values(Gate{1024, AdType::NoAds, "PX >> System Memory is less than or equal to 1024, Not Showing Ads"},
                    Gate{512, AdType::NoAds, "PX >> System Memory is less than or equal to 1024, Not Showing Ads"},
                    Gate{1025, AdType::Ads, "PX >> System Memory is greater than 1024, Showing Ads"},
                    Gate{6144, AdType::Ads, "PX >> System Memory is greater than 1024, Showing Ads"}),
    [](const testing::TestParamInfo<Gate>& i) { return std::to_string(i.param.memoryMB) + "MB"; });

TEST_F(AdManager, ACopyInALaterSceneRemovesItselfAndTheFirstKeepsItsState) {
    // Starts in the first scene, whose manager outlives scene loads, so the next scene's own
    // manager arrives as a second one.
    Open(4096, true, velmorin::kFirstSceneName);
    AdmobAdsManager* first = AdmobAdsManager::Get();
    Ready();
    Answer(ads::LoadAnswer::WithAd());
    Offer();  // an offer in progress when the next scene comes
    h.Seconds(1);
    ASSERT_TRUE(h.engine().scenes().LoadScene(adtest::kOffersScene));
    h.Frames(3);
    ASSERT_NE(h.engine().Find("OffersMarker"), nullptr);
    EXPECT_EQ(h.engine().FindObjectsOfType<AdmobAdsManager>(true).size(), 1u);
    EXPECT_EQ(AdmobAdsManager::Get(), first);
    EXPECT_EQ(MediationHandler::Find(), first);
    EXPECT_TRUE(h.Logged("PX >> Ad manager already running; removing the copy in this scene"));
    // Still one line each: the copy must remove itself before it runs the memory check or starts
    // the SDK again.
    EXPECT_EQ(Lines("PX >> System Memory is greater than 1024"), 1);
    EXPECT_EQ(Lines("PX >> Admob:Initialized"), 1);
    EXPECT_EQ(MediationHandler::rAdStatus.Get(), AdLoadingStatus::Loaded);
    EXPECT_TRUE(static_cast<bool>(AdmobAdsManager::NotifyReward.Get()));
    EXPECT_TRUE(Shown(kLoading)) << "the first manager's panel is still up";
    // With the second spent before the scene change this passes 7 s, so the offer's timer has to
    // survive the load for the reward to come.
    h.Seconds(6.1);
    ASSERT_TRUE(h.RunUntil([&] { return rewards > 0; }, 3.0));
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Shown(kReward));
}

TEST_F(AdManager, ASceneStartedDirectlyUsesItsOwnCopy) {
    Open();
    // Confirms that the gameplay scene was opened directly, with no earlier manager to take over
    // from.
    EXPECT_NE(h.engine().Find("OffersMarker"), nullptr);
    EXPECT_EQ(MediationHandler::Find(), &M());
    EXPECT_EQ(Lines("PX >> Ad manager already running"), 0);
}

TEST_F(AdManager, TheBuildSettingsGiveTheIdsAndTheApplicationId) {
    Open();
    const velmorin::AdSettings& s = velmorin::CurrentAdSettings();
    EXPECT_TRUE(s.valid) << s.source;
    EXPECT_FALSE(s.test.ADMOB_REWARDED_AD_ID.empty());
    EXPECT_TRUE(M().enableTestAds);
    EXPECT_EQ(M().ADMOB_ID.ADMOB_REWARDED_AD_ID, s.test.ADMOB_REWARDED_AD_ID);
    EXPECT_EQ(net->config().applicationId, s.applicationId);
    // The manager adds the application id to the network's settings; replacing them whole would
    // lose the flag Open had set.
    EXPECT_TRUE(net->config().deterministic) << "the platform's own settings are kept";
}

// Broken settings files: a clear line naming the file and the field, and nothing else lost.
struct BrokenFile {
    const char* name;
    const char* text;
    const char* field;
};

class AdSettingsFile : public testing::TestWithParam<BrokenFile> {};

TEST_P(AdSettingsFile, ProblemsNameTheFileAndTheField) {
    harness::Harness h;
    const auto file = h.dataDir() / "ads.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // settings are loaded.
    std::ofstream(file) << GetParam().text;
    const velmorin::AdSettings s = velmorin::LoadAdSettings(file);
    EXPECT_FALSE(s.valid);
    // Exactly one error may name the file and one the field, so a single fault must not set off a
    // string of follow-up messages.
    EXPECT_EQ(h.Errors(file.string()), 1);
    EXPECT_EQ(h.Errors(GetParam().field), 1);
}

// Apart from the first, which is cut off, each text is valid JSON with a single fault, so the
// error can be tied to that field.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsFile,
    testing::Values(
        BrokenFile{"NotJson", "{ \"applicationId\": ", "not a JSON object"},
        BrokenFile{"NoAppId", R"({"test":{"ADMOB_REWARDED_AD_ID":"t"},"live":{"ADMOB_REWARDED_AD_ID":""}})",
                   "field \"applicationId\" is missing"},
        BrokenFile{"EmptyAppId",
                   R"({"applicationId":"","test":{"ADMOB_REWARDED_AD_ID":"t"},"live":{"ADMOB_REWARDED_AD_ID":""}})",
                   "field \"applicationId\" is empty"},
        BrokenFile{"NumberId", R"({"applicationId":"a","test":{"ADMOB_REWARDED_AD_ID":7},"live":{"ADMOB_REWARDED_AD_ID":""}})",
                   "field \"test.ADMOB_REWARDED_AD_ID\" must be text"},
        BrokenFile{"NoLive", R"({"applicationId":"a","test":{"ADMOB_REWARDED_AD_ID":"t"}})", "field \"live\" is missing"}),
    [](const testing::TestParamInfo<BrokenFile>& i) { return std::string(i.param.name); });

TEST(AdSettingsFile, MissingFileIsLoggedAndTheManagerStillRuns) {
    harness::Harness h;
    velmorin::AdSettings none = velmorin::LoadAdSettings(h.dataDir() / "missing.json");
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(h.Errors("missing.json: the file cannot be opened"), 1);
    // Put in place before the scene loads, so the manager comes up with no ids. It must log a
    // warning and carry on.
    velmorin::SetCurrentAdSettings(none);
    adtest::RegisterScenes(h.engine());
    h.engine().scenes().LoadScene(adtest::kOffersScene);
    h.Frames(2);
    ASSERT_NE(AdmobAdsManager::Get(), nullptr);
    EXPECT_EQ(h.Warnings("PX >> Admob: no test rewarded ad unit id is set"), 1);
}

}  // namespace
