#pragma once
// What the audio model tells the sound device. The model (sources, listener, Audio system) decides
// what plays and for how long; a backend only makes it audible. The desktop build plugs in a mixer
// backend at start-up; headless runs use HeadlessAudioBackend, which records the calls.
#include <cstdint>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

class AudioClip;

using AudioSourceId = uint32_t;

/// Names a source in every call: its id (stable for the source's life) and its object's name.
struct AudioSourceKey {
    AudioSourceId id = 0;
    std::string_view name;
};

/// A voice to start.
struct AudioVoice {
    const AudioClip* clip = nullptr;
    /// The source's volume with mute applied (0..1); for a one-shot also times its volume scale.
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    /// Seconds into the clip to start at.
    float startTime = 0;
    /// 0 plays flat, 1 fully positioned at the source's object.
    float spatialBlend = 0;
    /// Keeps playing while the listener is paused (menu sounds over a paused game).
    bool ignoreListenerPause = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts the source's main voice, replacing the one it had.
    virtual void Play(const AudioSourceKey& source, const AudioVoice& voice) = 0;
    /// Adds a voice to the source; it overlaps whatever the source already plays and ends by itself.
    virtual void PlayOneShot(const AudioSourceKey& source, const AudioVoice& voice) = 0;
    /// Silences every voice of the source.
    virtual void Stop(const AudioSourceKey& source) = 0;
    virtual void Pause(const AudioSourceKey& source) = 0;
    virtual void Resume(const AudioSourceKey& source) = 0;
    /// New source volume (mute applied); one-shots keep their own scale on top of it.
    virtual void SetVolume(const AudioSourceKey& source, float volume) = 0;
    virtual void SetPitch(const AudioSourceKey& source, float pitch) = 0;
    virtual void SetLoop(const AudioSourceKey& source, bool loop) = 0;
    /// Moves the main voice to `seconds` into its clip.
    virtual void Seek(const AudioSourceKey& source, float seconds) = 0;
    /// The global listener: master volume 0..1 and pause of every voice not marked to ignore it.
    virtual void SetListener(float volume, bool paused) = 0;
    /// Once per frame for each playing positioned source while a listener object exists.
    virtual void SetSpatial(const AudioSourceKey& /*source*/, const Vec3& /*sourcePosition*/,
                            const Vec3& /*listenerPosition*/, const Quat& /*listenerRotation*/) {}
    /// The source is gone; its id is not used again.
    virtual void Release(AudioSourceId /*id*/) {}
};

}  // namespace engine
