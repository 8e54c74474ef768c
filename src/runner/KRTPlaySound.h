#pragma once
// Plays one of its clips on a tagged audio source, and when enabled shows the car model the run
// reached ("Current"), so a result screen shows the car the run ended with.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"

namespace velmorin {

class KRTPlaySound final : public engine::Component {
public:
    std::vector<engine::AudioClipPtr> audioList;
    std::vector<engine::Ref<engine::GameObject>> carObjects;
    std::string audioSourceTag = "Sound";
    bool playOnStart = true;

    void OnEnable() override;
    void Start() override;

    /// A random clip of audioList.
    void PlaySound();
    void PlaySound(int soundIndex);
    void PlaySound(const engine::AudioClipPtr& sound);
};

}  // namespace velmorin
