#pragma once
// The sound device of the desktop: an engine AudioBackend over SDL2_mixer. Every mixer channel
// plays a silent loop forever and an effect on the channel writes the voice it carries (resampled
// for the clip's rate and pitch, looped, panned), so voices start, seek, change pitch and pause
// without the channel restarting. The audio thread only reads voice settings under a per-voice lock.
#include <memory>
#include <string>

#include "platform/engine/audio/AudioBackend.h"

namespace desktop {

class MixerAudioBackend final : public engine::AudioBackend {
public:
    /// Voices that can sound at once (main voices and one-shots together).
    static constexpr int kVoices = 40;

    /// Opens the default audio device. Null, with `error` set, when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error);
    ~MixerAudioBackend() override;

    void Play(const engine::AudioSourceKey& source, const engine::AudioVoice& voice) override;
    void PlayOneShot(const engine::AudioSourceKey& source, const engine::AudioVoice& voice) override;
    void Stop(const engine::AudioSourceKey& source) override;
    void Pause(const engine::AudioSourceKey& source) override;
    void Resume(const engine::AudioSourceKey& source) override;
    void SetVolume(const engine::AudioSourceKey& source, float volume) override;
    void SetPitch(const engine::AudioSourceKey& source, float pitch) override;
    void SetLoop(const engine::AudioSourceKey& source, bool loop) override;
    void Seek(const engine::AudioSourceKey& source, float seconds) override;
    void SetListener(float volume, bool paused) override;
    void SetSpatial(const engine::AudioSourceKey& source, const engine::Vec3& sourcePosition,
                    const engine::Vec3& listenerPosition, const engine::Quat& listenerRotation) override;
    void Release(engine::AudioSourceId id) override;

    /// Holds every voice where it is (the window lost focus) or lets them go on.
    void Suspend(bool suspended);
    /// Once per frame: frees the voices that have played to their end.
    void Update();

    int deviceRate() const;
    /// Voices sounding or paused.
    int activeVoices() const;
    /// Frames of sound the device has taken so far (for tests: the device is running).
    long long mixedFrames() const;

    struct Impl;

private:
    MixerAudioBackend();
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
