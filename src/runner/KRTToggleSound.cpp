/*
 * Holds the volume in currentState and passes each change through SetSound, which stores it, tints
 * the button and sets the source.
 */
#include "runner/KRTToggleSound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"

namespace velmorin {

namespace {
engine::AudioSource* SourceOf(const engine::Ref<engine::GameObject>& o) {
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

void KRTToggleSound::Awake() {
    engine::Engine& e = engine::Engine::Current();
    if (!soundObject && !soundObjectTag.empty()) soundObject = e.FindWithTag(soundObjectTag);
    engine::AudioSource* source = SourceOf(soundObject);
    // The stored volume wins, then the source's own, then the field's value. SetSound writes the
    // result back, so the key exists after the first Awake.
    currentState = e.store().GetFloat(volumeKey, source ? source->volume() : currentState);
    SetSound();
}

void KRTToggleSound::SetSound() {
    engine::Engine::Current().store().SetFloat(volumeKey, currentState);
    // Only a volume of exactly 1 shows the button at full opacity.
    if (auto* image = GetComponent<engine::ui::Image>()) image->color.a = currentState == 1.f ? 1.f : 0.5f;
    if (engine::AudioSource* source = SourceOf(soundObject)) source->SetVolume(currentState);
}

void KRTToggleSound::ToggleSound() {
    // Turns 1 into 0 and 0 back into exactly 1, which the comparison in SetSound relies on.
    currentState = 1.f - currentState;
    SetSound();
}

void KRTToggleSound::StartSound() {
    if (engine::AudioSource* source = SourceOf(soundObject)) source->Play();
}

}  // namespace velmorin
