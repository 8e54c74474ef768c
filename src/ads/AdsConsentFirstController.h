#pragma once
// The first screen: on the very first launch a privacy-policy panel that waits for OK, then (and on
// every later launch at once) a splash for six seconds before the start-up scene.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"

namespace velmorin {

class AdsConsentFirstController : public engine::Component {
public:
    engine::Ref<engine::GameObject> PrivacyPolicypanel;
    engine::Ref<engine::GameObject> UserSplash;
    /// Web address of the privacy policy (a setting of the build).
    std::string PrivacyLink;

    /// Build index of the scene the start-up sequence continues in.
    static constexpr int kNextSceneIndex = 4;
    static constexpr float kSplashSeconds = 6.f;

    void Start() override;

    void Okbutton();
    void PrivacyOpen();
    void ShowUserConsent();
    void ShowUserSplash();
    void ShowMenuScene();
};

}  // namespace velmorin
