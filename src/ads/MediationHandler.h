#pragma once
// The ad façade every screen uses for rewarded videos. The ad manager implements it; callers never
// see the advertising SDK. A caller grants its reward only inside the RewardUserDelegate it passes.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };
enum class AdType { NoAds = 0, Ads = 1 };

class MediationHandler : public engine::Component {
public:
    using RewardUserDelegate = std::function<void()>;

    /// Loading state of the rewarded video, shared by the whole program.
    static inline engine::RunStatic<AdLoadingStatus> rAdStatus{AdLoadingStatus::NotLoaded};
    /// Whether this device shows ads at all; set once when the manager is created.
    static inline engine::RunStatic<AdType> adsStatus{AdType::NoAds};

    /// The full-screen loading panel (some callers show and hide it directly).
    engine::Ref<engine::GameObject> Adbreakloading;

    virtual bool IsRewardedAdReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void EnableAdLoading() = 0;
    virtual void DisableAdLoading() = 0;
    virtual void ShowErrorPanel() = 0;
    virtual void ShowNoAdPanel() = 0;
    virtual void ShowRewardedVideo(RewardUserDelegate reward) = 0;
    virtual void ShowRewardedWithLoading(RewardUserDelegate reward) = 0;

    /// The one live ad manager, or null (then an offer only plays the button sound).
    static MediationHandler* Find();
};

}  // namespace velmorin
