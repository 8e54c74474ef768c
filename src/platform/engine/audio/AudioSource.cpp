/*
 * Tracks what one source is sounding and passes each change on to the device. Positions are
 * counted here and not read back: while the source is on the active list, Audio calls Advance
 * every frame, and that decides when a sound has ended. Methods that start, stop or pause sound
 * finish with UpdateActive, which keeps the list membership right. Awake has to come first, as it
 * supplies the system pointer and the id that the device calls rely on.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/Audio.h"

namespace engine {

namespace {
int64_t CurrentFrame() { return Engine::Current().time().frameCount(); }
}  // namespace

// The active list is given this object's address, so a source must leave it before its memory
// goes. A negative slot means it is not listed.
AudioSource::~AudioSource() {
    if (audio_ && activeSlot_ >= 0) audio_->SetActive(*this, false);
}

void AudioSource::Awake() {
    audio_ = &gameObject().engine().GetSystem<Audio>();
    id_ = audio_->NextSourceId();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    // Stop comes before Release because the id must not be used once it is released.
    Stop();
    if (audio_) audio_->backend().Release(id_);
}

// The name is only a view, so a backend that wants to keep it has to copy it.
AudioSourceKey AudioSource::Key() const { return {id_, gameObject().name}; }

AudioBackend* AudioSource::Backend() const { return audio_ ? &audio_->backend() : nullptr; }

bool AudioSource::HeldByListener() const { return audio_ && audio_->listenerPaused() && !ignoreListenerPause; }

bool AudioSource::isPlaying() const { return HasSound() && !paused_ && !HeldByListener(); }

void AudioSource::UpdateActive() {
    // The listener's pause is left out on purpose: held sources stay listed and Advance skips
    // them, so toggling that pause needs no pass over the sources.
    if (audio_) audio_->SetActive(*this, HasSound() && !paused_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // Also true for a paused main voice. Stop silences the one-shots too and ends the pause.
    if (mainPlaying_) Stop();
    clip_ = std::move(clip);
    warnedNoClip_ = false;
}

void AudioSource::SetVolume(float volume) {
    const float v = std::isfinite(volume) ? Clamp01(volume) : 0.f;
    if (v == volume_) return;
    volume_ = v;
    // A silent source tells the device nothing; the next Play or PlayOneShot carries the current
    // volume.
    if (HasSound()) Backend()->SetVolume(Key(), EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (HasSound()) Backend()->SetVolume(Key(), EffectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
    // Pitch 0 is allowed: the position then stands still and the sound does not end by itself.
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.f, 3.f) : 1.f;
    if (p == pitch_) return;
    pitch_ = p;
    if (HasSound()) Backend()->SetPitch(Key(), pitch_);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (mainPlaying_) Backend()->SetLoop(Key(), loop_);
}

void AudioSource::SetTime(float seconds) {
    const float len = clip_ ? clip_->length() : 0.f;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.f, len) : 0.f;
    if (mainPlaying_) Backend()->Seek(Key(), static_cast<float>(time_));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_) {
            warnedInactive_ = true;
            LogWarning("audio source on '" + name() + "' cannot play while it is disabled or inactive");
        }
        return;
    }
    if (!clip_) {
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            LogWarning("audio source on '" + name() + "' has no clip to play");
        }
        return;
    }
    // Play on a paused source restarts the main voice from 0, unlike UnPause, but the resume also
    // lets held one-shots go on.
    if (paused_) {
        paused_ = false;
        Backend()->Resume(Key());
    }
    time_ = 0;
    mainPlaying_ = true;
    // Advance skips this frame, since its dt covers time from before the sound began.
    startFrame_ = CurrentFrame();
    Backend()->Play(Key(), {clip_.get(), EffectiveVolume(), pitch_, loop_, 0.f, spatialBlend, ignoreListenerPause});
    UpdateActive();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_) {
            warnedInactive_ = true;
            LogWarning("audio source on '" + name() + "' cannot play while it is disabled or inactive");
        }
        return;
    }
    if (!clip) {
        LogWarning("audio source on '" + name() + "': PlayOneShot without a clip");
        return;
    }
    // Has no upper limit, so a scale of 1.5 on a volume of 0.5 gives a voice at 0.75.
    const float scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f;
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());  // the oldest gives way
    if (oneShots_.capacity() == 0) oneShots_.reserve(4);
    oneShots_.push_back({clip, 0.0, scale, CurrentFrame()});
    AudioBackend* b = Backend();
    b->PlayOneShot(Key(), {clip.get(), EffectiveVolume() * scale, pitch_, false, 0.f, spatialBlend, ignoreListenerPause});
    if (paused_) b->Pause(Key());  // a paused source holds its new voice too, until UnPause
    UpdateActive();
}

void AudioSource::Stop() {
    // Read before the fields are reset, so that stopping an idle source makes no device call.
    const bool had = HasSound() || paused_;
    mainPlaying_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
    if (had) Backend()->Stop(Key());
    UpdateActive();
}

void AudioSource::Pause() {
    if (!HasSound() || paused_) return;
    paused_ = true;
    Backend()->Pause(Key());
    UpdateActive();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Backend()->Resume(Key());
    UpdateActive();
}

void AudioSource::Advance(double dt, int64_t frame) {
    if (paused_ || HeldByListener()) return;
    // Clip seconds, not real ones: 0.1 s at pitch 2 moves 0.2 s. One-shots follow the source's
    // current pitch as well.
    const double step = dt * pitch_;
    if (mainPlaying_ && startFrame_ != frame) {
        time_ += step;
        const double len = clip_->length();
        if (time_ >= len) {
            if (!loop_) {
                mainPlaying_ = false;  // the device voice has ended by itself
                time_ = 0;
            } else {
                // Keeps the overshoot: in a 2 s loop, 1.9 + 0.3 wraps to 0.2, and a long frame may
                // wrap several times. A zero length is caught because fmod by 0 gives NaN.
                time_ = len > 0 ? std::fmod(time_, len) : 0.0;
            }
        }
    }
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = oneShots_.size(); i-- > 0;) {
        OneShot& o = oneShots_[i];
        if (o.startFrame != frame) o.time += step;
        // The frame test lets even a zero-length one-shot count as sounding during the frame it
        // started in.
        if (o.time >= o.clip->length() && o.startFrame != frame)
            oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
    }
    UpdateActive();
}

}  // namespace engine
