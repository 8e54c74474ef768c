#pragma once
// The sound on/off button: flips the tagged sound object's volume between 1 and 0, stores it and
// dims the button while the sound is off.
#include <string>

#include "platform/engine/Component.h"

namespace velmorin {

class KRTToggleSound final : public engine::Component {
public:
    std::string soundObjectTag = "Sound";
    engine::Ref<engine::GameObject> soundObject;
    std::string volumeKey = "SoundVolume";
    float currentState = 1;

    void Awake() override;

    void SetSound();
    void ToggleSound();
    void StartSound();
};

}  // namespace velmorin
