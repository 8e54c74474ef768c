/*
 * Keeps one rewarded video in hand, shows it on request and runs the timers that take its panels
 * down. Awake settles which manager is live and which ad unit ids it uses, Start brings up the
 * SDK, and OnInitialized asks for the first video. A load runs through RequestRewarded and
 * OnRewardedLoaded into rewardedAd, while rAdStatus tells the whole program how far it got.
 * ShowRewardedVideo plays it, and OnRewardEarned calls the callback held in NotifyReward. Update
 * drives the delayed calls from clock_. SDK callbacks that need the manager hold a Ref and drop
 * the answer if it is gone.
 */
#include "ads/AdmobAdsManager.h"

#include <utility>

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/device/Device.h"
#include "state/Constants.h"

namespace velmorin {

namespace {

constexpr float kLoadingSeconds = 7.f;
constexpr float kInfoPanelSeconds = 1.5f;
// Screens that show the loading panel themselves hide it with their own timer, at most 10 s later
// (the paint colour video); a screen left before its timer fires would leave the panel up for good.
constexpr float kLoadingGuardSeconds = 10.5f;
constexpr int kAdsMemoryFloorMB = 1024;

void Px(const std::string& line) { engine::Log("PX >> " + line); }

// An empty Ref is skipped, so a panel may be left unassigned.
void SetShown(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* o = panel.Get()) o->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void AdmobAdsManager::Awake() {
    engine::Device::SetSleepTimeout(engine::SleepTimeout::kNeverSleep);

    if (Get() != nullptr && Get() != this) {
        // The manager of an earlier scene stays in charge. Deactivate first so that this copy never
        // starts, never touches the shared status and its panels never show.
        isDuplicate_ = true;
        Px("Ad manager already running; removing the copy in this scene");
        // isDuplicate_ is set by now, so an OnDisable run by this switch-off returns before it can
        // reset the status of the live manager.
        gameObject().SetActive(false);
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    Instance = engine::Ref<AdmobAdsManager>(this);
    gameObject().SurviveLoads();

    // Strictly above the floor: 1025 MB gives Ads, 1024 MB gives NoAds. Under NoAds both
    // LoadRewardedVideo and ShowRewardedVideo return at once.
    if (engine::Device::SystemMemoryMB() > kAdsMemoryFloorMB) {
        Px("System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        Px("System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }

    if (!engine::Device::HasInternet()) ShowErrorPanel();

    // Chosen here and not later, because the first load, started from OnInitialized, already reads
    // ADMOB_ID.
    ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;
    if (ADMOB_ID.ADMOB_REWARDED_AD_ID.empty())
        engine::LogWarning(std::string("PX >> Admob: no ") + (enableTestAds ? "test" : "live") +
                           " rewarded ad unit id is set in the build settings; no video can load");
}

void AdmobAdsManager::Start() {
    if (isDuplicate_) return;
    Init();
}

void AdmobAdsManager::Update() {
    if (isDuplicate_) return;
    clock_ += gameObject().engine().time().unscaledDeltaTime();
    // Runs before the guard below: ShowRewarded hides the panel and disarms its call, so the guard
    // does not arm for an offer that has just finished waiting.
    if (showRewarded_.Due(clock_)) ShowRewarded();
    const engine::GameObject* loading = Adbreakloading.Get();
    // Armed only when no other timer here would take the panel down. A panel found up at clock_ 20
    // with nothing armed is due to be hidden at 30.5.
    if (loading && loading->activeSelf() && !showRewarded_.Armed() && !hideLoading_.Armed())
        hideLoading_.Arm(clock_, kLoadingGuardSeconds);
    if (hideLoading_.Due(clock_)) {
        // An offer of ours that is still waiting hides the panel itself when its video is due.
        if (showRewarded_.Armed())
            hideLoading_.Cancel();
        else
            DisableAdLoading();
    }
    if (hideError_.Due(clock_)) DisableError();
    if (hideNoAd_.Due(clock_)) DisableNoAdError();
}

void AdmobAdsManager::OnDisable() {
    // Only the manager in charge owns the video and the shared status.
    if (isDuplicate_ || Get() != this) return;
    DestroyRewarded();
    // The status is shared, so one left at Loading would make the next LoadRewardedVideo return
    // without asking.
    rAdStatus = AdLoadingStatus::NotLoaded;
}

// ---------------------------------------------------------------- SDK start

void AdmobAdsManager::Init() {
    // The id has to be in the configuration before initAdmob starts the SDK. A matching id skips
    // the Configure call.
    if (!applicationId.empty()) {
        ads::AdNetwork& network = ads::AdNetwork::Current();
        if (network.config().applicationId != applicationId) {
            ads::SdkConfig cfg = network.config();  // keep what the platform set (fill, network state)
            cfg.applicationId = applicationId;
            network.Configure(std::move(cfg));
        }
    }
    initAdmob();
}

void AdmobAdsManager::initAdmob() {
    ads::AdNetwork::Current().Initialize(
        [self = engine::Ref<AdmobAdsManager>(this)](const ads::InitializationStatus& status) {
            if (AdmobAdsManager* m = self.Get()) m->OnInitialized(status);
        },
        this);
}

// Adapters that are not ready are only logged. The one whose class name contains MobileAds opens
// the way for loads and shows, which return at once until then.
void AdmobAdsManager::OnInitialized(const ads::InitializationStatus& status) {
    Px("Admob:Initialized");
    for (const auto& [className, adapter] : status.adapters) {
        if (adapter.state != ads::AdapterState::Ready) {
            Px("Adapter: " + adapter.description + " not ready.Name=" + className);
            continue;
        }
        Px("Adapter: " + className + " is initialized.");
        if (className.find("MobileAds") != std::string::npos) {
            Px("Admob consent is send");
            // Must be set before the load below, which checks it first.
            isAdmobInitialized = true;
            if (enableRewardedAds) LoadRewardedVideo();
        }
    }
}

// ---------------------------------------------------------------- consent

bool AdmobAdsManager::NonPersonalized() { return Constants::Getprefs(kNonPersonalizedKey) == 1; }

void AdmobAdsManager::WithdrawConsent() {
    // Stored first, because the request started below reads it through NonPersonalized. A request
    // still under way is not touched here; its callback in RequestRewarded notices the change and
    // asks again.
    Constants::SetPref(kNonPersonalizedKey, 1);
    engine::Log("Ads: consent withdrawn; only non-personalised ads from now on");
    AdmobAdsManager* m = Get();
    if (!m || m->isDuplicate_) return;
    // A video asked for under the old consent is not shown.
    if (m->rewardedAd || rAdStatus.Get() == AdLoadingStatus::Loaded) {
        // The old video has to go before the new load: while it can still be shown,
        // LoadRewardedVideo returns without asking.
        m->DestroyRewarded();
        rAdStatus = AdLoadingStatus::NotLoaded;
        m->LoadRewardedVideo();
    }
}

// ---------------------------------------------------------------- loading

bool AdmobAdsManager::IsRewardedAdReady() { return rewardedAd && rewardedAd->CanShow(); }

void AdmobAdsManager::LoadRewardedVideo() {
    // One request at a time, and a video that can still be shown is not replaced. NoInventory does
    // not block, so a call after a failed load tries again.
    if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus.Get() == AdLoadingStatus::Loading ||
        adsStatus.Get() == AdType::NoAds || !engine::Device::HasInternet())
        return;
    Px("Admob:rad:LoadRequest");
    RequestRewarded(ADMOB_ID.ADMOB_REWARDED_AD_ID);
    rAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::DestroyRewarded() {
    if (!rewardedAd) return;
    Px("Admob: Rewarded Ad Destroyed.");
    // Destroy is called explicitly because reset only gives up this manager's share of the
    // pointer.
    rewardedAd->Destroy();
    rewardedAd.reset();
}

void AdmobAdsManager::RequestRewarded(const std::string& adUnitId) {
    DestroyRewarded();
    ads::AdRequest request;  // no extra targeting
    request.nonPersonalized = NonPersonalized();
    if (request.nonPersonalized) Px("Admob:rad:request non-personalised");
    // The callback keeps the consent this request was made under as npa, since the stored one may
    // change before the answer comes.
    ads::AdNetwork::Current().LoadRewarded(
        adUnitId, request,
        [self = engine::Ref<AdmobAdsManager>(this), npa = request.nonPersonalized](std::shared_ptr<ads::RewardedAd> ad,
                                                                                  const ads::AdError* error) {
            AdmobAdsManager* m = self.Get();
            if (!m) return;
            if (ad && npa != NonPersonalized()) {
                // Consent was withdrawn while this request was under way: ask again under the new terms.
                Px("Admob: Rewarded Ad asked for under the old consent; asking again.");
                // The status still says Loading from the request that has just been answered;
                // without this reset the call below would return and no new video would be asked
                // for.
                rAdStatus = AdLoadingStatus::NotLoaded;
                m->LoadRewardedVideo();
                return;
            }
            // Failures arrive here whatever the consent, as they bring no video to discard.
            m->OnRewardedLoaded(std::move(ad), error);
        },
        this);
}

// An error and a missing video both end as NoInventory, so rewardedAd is only ever filled with a
// real video. The error is checked first and wins even if a video came with it.
void AdmobAdsManager::OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad, const ads::AdError* error) {
    if (error) {
        rAdStatus = AdLoadingStatus::NoInventory;
        Px("Admob: Rewarded Ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        rAdStatus = AdLoadingStatus::NoInventory;
        Px("Admob: Rewarded Ad failed to load.");
        return;
    }
    Px("Admob: Rewarded Ad loaded.");
    rAdStatus = AdLoadingStatus::Loaded;
    rewardedAd = std::move(ad);
    AttachEvents(*rewardedAd);
}

void AdmobAdsManager::AttachEvents(ads::RewardedAd& ad) {
    // The handlers only touch the shared status and the console, so they need no manager.
    ad.onFullScreenOpened = [] {
        rAdStatus = AdLoadingStatus::NotLoaded;
        Px("Admob: Rewarded Ad opening.");
    };
    ad.onFullScreenClosed = [] {
        rAdStatus = AdLoadingStatus::NotLoaded;
        Px("Admob: Rewarded Ad closed.");
    };
    ad.onImpression = [] {
        rAdStatus = AdLoadingStatus::NotLoaded;
        Px("Admob: Rewarded Ad recorded an impression.");
    };
    ad.onClicked = [] { Px("Admob: Rewarded Ad recorded a click."); };
    ad.onFailedToShow = [](const ads::AdError& e) { Px("Admob: Rewarded Ad failed to show with error: " + e.message); };
    ad.onPaid = [](const ads::AdValue& v) {
        engine::Log("Rewarded ad received a paid event. (currency: " + v.currencyCode +
                    ", value: " + std::to_string(v.valueMicros));
    };
}

// ---------------------------------------------------------------- showing

void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate reward) {
    // A silent return: no panel appears and the reward is not called.
    if (!isAdmobInitialized || adsStatus.Get() == AdType::NoAds) return;
    if (!engine::Device::HasInternet()) {
        ShowErrorPanel();
        return;
    }
    Px("Admob:rad:ShowCall");
    // Replaces the callback of any earlier offer, and is stored even when no video turns out to be
    // ready.
    NotifyReward = std::move(reward);
    if (rewardedAd && rewardedAd->CanShow()) {
        Px("Admob: Rewarded Ad WillDisplay.");
        // The SDK's own reward value is ignored; what the player gets is decided by NotifyReward
        // alone.
        rewardedAd->Show([self = engine::Ref<AdmobAdsManager>(this)](const ads::Reward&) {
            if (AdmobAdsManager* m = self.Get()) m->OnRewardEarned();
        });
    } else {
        Px("Admob: Rewarded Ad No Inventory.");
        ShowNoAdPanel();
    }
}

void AdmobAdsManager::OnRewardEarned() {
    Px("give reward to user after watching Rewarded Ad");
    // A copy: the reward may start the next offer, which replaces the stored callback.
    RewardUserDelegate reward = NotifyReward.Get();
    // An offer without a callback still brings up the reward panel.
    if (reward) reward();
    SetShown(RewardPanel, true);
}

// Gives a load 7 s behind the loading panel, then ShowRewarded tries the video whether or not it
// has arrived. An offer at clock_ 40 is due at 47; a second one at 43 replaces the callback but
// keeps 47, because Arm does not move a call later.
void AdmobAdsManager::ShowRewardedWithLoading(RewardUserDelegate reward) {
    if (!engine::Device::HasInternet()) {
        ShowErrorPanel();
        return;
    }
    NotifyReward = std::move(reward);
    SetShown(Adbreakloading, true);
    LoadRewardedVideo();
    showRewarded_.Arm(clock_, kLoadingSeconds);
}

void AdmobAdsManager::ShowRewarded() {
    SetShown(Adbreakloading, false);
    engine::AudioListener::SetVolume(1.f);
    ShowRewardedVideo(NotifyReward.Get());
    // Without this the call would stay due and the offer would run again on each Update.
    showRewarded_.Cancel();
}

void AdmobAdsManager::ShowRewardedAd() {
    ShowRewardedVideo([self = engine::Ref<AdmobAdsManager>(this)] {
        if (AdmobAdsManager* m = self.Get()) m->GiveReward();
    });
}

void AdmobAdsManager::GiveReward() { Px("Admob: Rewarded Ad granted a reward: "); }

// ---------------------------------------------------------------- panels

void AdmobAdsManager::EnableAdLoading() {
    SetShown(Adbreakloading, true);
    // The guard in Update shares this timer and the earlier moment wins: with the guard due at
    // 30.5, a call at 22 brings it forward to 29, while a call at 25 leaves it at 30.5.
    hideLoading_.Arm(clock_, kLoadingSeconds);
}

void AdmobAdsManager::DisableAdLoading() {
    SetShown(Adbreakloading, false);
    hideLoading_.Cancel();
}

void AdmobAdsManager::ShowErrorPanel() {
    SetShown(ErrorPanel, true);
    // Repeated calls do not prolong the panel: shown at 5, it is due to go at 6.5, and a call at 6
    // changes nothing.
    hideError_.Arm(clock_, kInfoPanelSeconds);
}

void AdmobAdsManager::DisableError() {
    SetShown(ErrorPanel, false);
    hideError_.Cancel();
}

void AdmobAdsManager::ShowNoAdPanel() {
    SetShown(NoAdPanel, true);
    hideNoAd_.Arm(clock_, kInfoPanelSeconds);
}

void AdmobAdsManager::DisableNoAdError() {
    SetShown(NoAdPanel, false);
    hideNoAd_.Cancel();
}

}  // namespace velmorin
