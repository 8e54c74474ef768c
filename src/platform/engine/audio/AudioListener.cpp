/*
 * Forwards the static volume and pause calls to the Audio system of the running engine, which
 * holds both values; the component itself only reports being enabled or disabled, to its own
 * object's engine.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/Audio.h"

namespace engine {

float AudioListener::volume() { return Audio::Get().listenerVolume(); }
void AudioListener::SetVolume(float v) { Audio::Get().SetListenerVolume(v); }
bool AudioListener::pause() { return Audio::Get().listenerPaused(); }
void AudioListener::SetPause(bool paused) { Audio::Get().SetListenerPaused(paused); }

void AudioListener::OnEnable() { gameObject().engine().GetSystem<Audio>().ListenerEnabled(*this); }
void AudioListener::OnDisable() { gameObject().engine().GetSystem<Audio>().ListenerDisabled(*this); }

}  // namespace engine
