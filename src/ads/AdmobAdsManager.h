#pragma once
// The ad manager: the one object that talks to the ads SDK. It serves rewarded videos behind the
// MediationHandler façade and owns the loading, no-internet, no-video and reward panels. Created by
// the first scene, it survives every scene load; a copy carried by a later scene removes itself.
#include <memory>
#include <string>

#include "ads/AdmobId.h"
#include "ads/MediationHandler.h"
#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/RewardedAd.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class AdmobAdsManager : public MediationHandler {
public:
    /// The live manager; empty until the first one is created.
    static inline engine::RunStatic<engine::Ref<AdmobAdsManager>> Instance{};
    /// The reward callback of the latest offer.
    static inline engine::RunStatic<RewardUserDelegate> NotifyReward{};

    /// Use the test ad unit ids.
    bool enableTestAds = true;
    /// Ask for a first rewarded video as soon as the SDK is ready.
    bool enableRewardedAds = true;
    // Adbreakloading (the full-screen loading panel) is declared on the façade.
    engine::Ref<engine::GameObject> ErrorPanel;   // no internet
    engine::Ref<engine::GameObject> NoAdPanel;    // no video available
    engine::Ref<engine::GameObject> RewardPanel;  // reward granted; closed by its own button
    AdmobId AndroidAdmob_ID;
    AdmobId TestAdmob_ID;
    /// The ids in use, chosen when the manager is created.
    AdmobId ADMOB_ID;
    /// The app's id with the ad network (a build setting); empty keeps what the SDK already has.
    std::string applicationId;
    /// True once the SDK's own adapter has reported ready.
    bool isAdmobInitialized = false;
    /// The loaded (or last shown) rewarded video.
    std::shared_ptr<ads::RewardedAd> rewardedAd;

    /// The live manager, or null.
    static AdmobAdsManager* Get() { return Instance.Get().Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The façade.
    bool IsRewardedAdReady() override;
    void LoadRewardedVideo() override;
    void EnableAdLoading() override;
    void DisableAdLoading() override;
    void ShowErrorPanel() override;
    void ShowNoAdPanel() override;
    void ShowRewardedVideo(RewardUserDelegate reward) override;
    void ShowRewardedWithLoading(RewardUserDelegate reward) override;

    /// The stored key that holds a withdrawn consent (1: only non-personalised ads).
    static constexpr const char* kNonPersonalizedKey = "AdsNonPersonalized";
    /// The player withdrew consent: it is stored, every later request asks for non-personalised
    /// ads, and a video loaded under the old consent is dropped and asked for again.
    static void WithdrawConsent();
    /// What the next request tells the network.
    static bool NonPersonalized();

    /// The delayed half of ShowRewardedWithLoading.
    void ShowRewarded();
    void DisableError();
    void DisableNoAdError();
    /// Shows a video whose reward only writes a console line.
    void ShowRewardedAd();
    void GiveReward();
    void Init();
    void initAdmob();

private:
    // A delayed call on real time. The panels wait on real time, not game time: an offer taken just
    // before a panel stops the game (time scale 0) must still reach its video and hand the screen
    // back, or the loading panel would cover the only button that restarts time. The manager also
    // takes the loading panel down when whoever showed it is gone. Arming an armed
    // call keeps the earlier moment; the call, once made, cancels the others of its kind, as
    // ShowRewarded and the Disable* operations do.
    struct RealtimeCall {
        double at = -1;
        void Arm(double now, double delay) {
            if (at < 0 || now + delay < at) at = now + delay;
        }
        void Cancel() { at = -1; }
        bool Armed() const { return at >= 0; }
        bool Due(double now) const { return at >= 0 && now >= at; }
    };

    void OnInitialized(const ads::InitializationStatus& status);
    void RequestRewarded(const std::string& adUnitId);
    void OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad, const ads::AdError* error);
    void AttachEvents(ads::RewardedAd& ad);
    void DestroyRewarded();
    void OnRewardEarned();
    bool isDuplicate_ = false;
    double clock_ = 0;  // real seconds this manager has run
    RealtimeCall showRewarded_, hideLoading_, hideError_, hideNoAd_;
};

}  // namespace velmorin
