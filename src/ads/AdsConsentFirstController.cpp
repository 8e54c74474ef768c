/*
 * Decides at start between the privacy panel and the splash, then moves on to the next scene.
 * Start reads the stored ConsentAd value and ShowUserSplash writes it, so the panel comes up only
 * until the splash has been shown once. The splash schedules ShowMenuScene, which loads the scene
 * after kSplashSeconds.
 */
#include "ads/AdsConsentFirstController.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "state/Constants.h"

namespace velmorin {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.Get()) g->SetActive(shown);
}
}  // namespace

void AdsConsentFirstController::Start() {
    if (Constants::Getprefs("ConsentAd") != 0)
        ShowUserSplash();
    else
        ShowUserConsent();
    engine::GameTime().SetTimeScale(1.f);
}

void AdsConsentFirstController::ShowUserConsent() {
    SetShown(PrivacyPolicypanel, true);
    SetShown(UserSplash, false);
}

void AdsConsentFirstController::Okbutton() { ShowUserSplash(); }

void AdsConsentFirstController::ShowUserSplash() {
    SetShown(PrivacyPolicypanel, false);
    SetShown(UserSplash, true);
    Constants::SetPref("ConsentAd", 1);
    // One pending move on: a second call (OK pressed while the splash starts) does not load twice.
    CancelInvoke(&AdsConsentFirstController::ShowMenuScene);
    Invoke(&AdsConsentFirstController::ShowMenuScene, kSplashSeconds);
}

void AdsConsentFirstController::ShowMenuScene() {
    gameObject().engine().scenes().LoadScene(kNextSceneIndex);
}

void AdsConsentFirstController::PrivacyOpen() {
    // Without an address the button only logs a warning, and the panel stays as it is.
    if (PrivacyLink.empty()) {
        engine::LogWarning("AdsConsentFirstController: no privacy policy address is set");
        return;
    }
    engine::Device::OpenURL(PrivacyLink);
}

}  // namespace velmorin
