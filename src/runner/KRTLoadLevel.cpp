/*
 * Runs a button's press in two steps: Press does what must happen at once (time scale, sound,
 * transition), then Invoke calls the matching Execute method after loadDelay. The pending flag is
 * shared by all buttons, while pressed_ marks the button that raised it.
 */
#include "runner/KRTLoadLevel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"

namespace velmorin {

void KRTLoadLevel::Start() {
    if (!soundSource && !soundSourceTag.empty()) soundSource = engine::Engine::Current().FindWithTag(soundSourceTag);
}

void KRTLoadLevel::Press(bool withTransition) {
    engine::Engine& e = engine::Engine::Current();
    e.time().SetTimeScale(1);
    if (soundSource && soundLoad)
        if (auto* source = soundSource->GetComponent<engine::AudioSource>()) source->PlayOneShot(soundLoad);
    // Without a transition nothing covers the screen, so the pending flag stays down; LoadURL
    // takes this path too.
    if (withTransition && !transition.empty()) {
        e.scenes().Instantiate(transition);
        pressed_ = true;
        pending_ = true;
    }
}

void KRTLoadLevel::OnDestroy() {
    // Only the button that raised the shared flag lowers it, so destroying another button leaves a
    // pending load marked.
    if (pressed_) pending_ = false;
}

void KRTLoadLevel::LoadLevel() {
    Press(true);
    Invoke(&KRTLoadLevel::ExecuteLoadLevel, loadDelay);
}

void KRTLoadLevel::RestartLevel() {
    Press(true);
    Invoke(&KRTLoadLevel::ExecuteRestartLevel, loadDelay);
}

void KRTLoadLevel::LoadURL() {
    Press(false);
    Invoke(&KRTLoadLevel::ExecuteLoadURL, loadDelay);
}

void KRTLoadLevel::ExecuteLoadLevel() { engine::Engine::Current().scenes().LoadScene(levelName); }

void KRTLoadLevel::ExecuteRestartLevel() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeSceneName());
}

void KRTLoadLevel::ExecuteLoadURL() { engine::Device::OpenURL(urlName); }

}  // namespace velmorin
