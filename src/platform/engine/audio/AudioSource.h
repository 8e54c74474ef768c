#pragma once
// A sound emitter on an object: one main voice (Play, with looping, pause and a play position) and
// any number of overlapping one-shots (PlayOneShot). Playback runs on real time, so the game's time
// scale does not affect it. A source only plays while it is enabled and its object active:
// disabling or deactivating stops it, and with playOnAwake it starts again each time it comes back
// (so switching a vehicle's sound group on and off turns its sounds on and off).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioBackend.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

class Audio;

class AudioSource : public Component {
public:
    /// One-shots beyond this many at once replace the oldest one on the source.
    static constexpr size_t kMaxOneShots = 16;

    /// Plays the clip each time the source becomes enabled and active (first time included).
    bool playOnAwake = true;
    /// 0 plays flat, 1 fully positioned at this object (for the device backend).
    float spatialBlend = 0;
    /// Keeps playing while the listener is paused.
    bool ignoreListenerPause = false;

    const AudioClipPtr& clip() const { return clip_; }
    /// Changing the clip stops the main voice (one-shots go on).
    void SetClip(AudioClipPtr clip);
    /// 0..1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback rate, 0..3 (0 holds the sound where it is).
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// A muted source keeps playing silently.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    /// Starts the clip from the start (also when it was paused or already playing).
    void Play();
    /// Plays `clip` once on top of whatever plays here, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    /// Ends the main voice and every one-shot; the position goes back to 0.
    void Stop();
    /// Holds every voice at its position.
    void Pause();
    void UnPause();

    /// Some voice is sounding: not stopped, not paused, not held by the listener's pause.
    bool isPlaying() const;
    /// Paused by Pause() (not by the listener).
    bool isPaused() const { return paused_; }
    /// Seconds into the clip of the main voice.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    AudioSourceId sourceId() const { return id_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    friend class Audio;
    struct OneShot {
        AudioClipPtr clip;
        double time;
        float scale;
        int64_t startFrame;
    };
    AudioSourceKey Key() const;
    float EffectiveVolume() const { return mute_ ? 0.f : volume_; }
    bool HasSound() const { return mainPlaying_ || !oneShots_.empty(); }
    bool HeldByListener() const;
    AudioBackend* Backend() const;
    void UpdateActive();
    /// Moves the voices on by `dt` real seconds (from the Audio system).
    void Advance(double dt, int64_t frame);

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;

    Audio* audio_ = nullptr;
    AudioSourceId id_ = 0;
    double time_ = 0;
    bool mainPlaying_ = false;
    bool paused_ = false;
    bool warnedInactive_ = false;
    bool warnedNoClip_ = false;
    int64_t startFrame_ = -1;  // a voice started during a frame does not advance in that frame
    std::vector<OneShot> oneShots_;
    int activeSlot_ = -1;
};

}  // namespace engine
