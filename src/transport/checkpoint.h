#pragma once
// Plays the checkpoint sound when anything passes.
#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioSource.h"

namespace velmorin {

class checkpoint : public engine::Component {
public:
    engine::Ref<engine::AudioSource> CheckPointSound;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
