/*
 * Shows the reached car model on enable and plays clips through the audio source found by tag. The
 * overload without arguments draws an index and hands it to the indexed one, which checks the
 * range before playing.
 */
#include "runner/KRTPlaySound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "runner/RunnerShared.h"
#include "state/Constants.h"

namespace velmorin {

void KRTPlaySound::OnEnable() {
    if (carObjects.empty()) return;
    const int current = Constants::Getprefs("Current");
    if (current < 0 || current >= static_cast<int>(carObjects.size())) {
        engine::LogWarning("KRTPlaySound: car model " + std::to_string(current) + " is not one of " +
                           std::to_string(carObjects.size()));
        return;
    }
    // Only switches the chosen model on and hides none of the others, so they have to be hidden
    // beforehand.
    runner::SetShown(carObjects[static_cast<size_t>(current)].Get(), true);
}

void KRTPlaySound::Start() {
    if (playOnStart) PlaySound();
}

void KRTPlaySound::PlaySound() {
    if (audioSourceTag.empty() || audioList.empty()) return;
    PlaySound(engine::Device::Range(0, static_cast<int>(audioList.size())));
}

// An index outside the list logs a warning and plays nothing; an empty tag or list returns
// silently.
void KRTPlaySound::PlaySound(int soundIndex) {
    if (audioSourceTag.empty() || audioList.empty()) return;
    if (soundIndex < 0 || soundIndex >= static_cast<int>(audioList.size())) {
        engine::LogWarning("KRTPlaySound: no clip " + std::to_string(soundIndex));
        return;
    }
    runner::PlayOnTagged(audioSourceTag, audioList[static_cast<size_t>(soundIndex)]);
}

void KRTPlaySound::PlaySound(const engine::AudioClipPtr& sound) { runner::PlayOnTagged(audioSourceTag, sound); }

}  // namespace velmorin
