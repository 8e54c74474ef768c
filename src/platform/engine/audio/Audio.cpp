/*
 * Owns the clip registry, the listener state and the device, and drives the clocks of the sources
 * that are sounding. Sources join and leave the active list through SetActive; each OnAnimate
 * measures the real time since the last one and hands it to every listed source. Volume and pause
 * are kept here as well as sent to the device, so a backend installed later can be given them
 * again.
 */
#include "platform/engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/HeadlessAudioBackend.h"

namespace engine {

// The recorder pointer is taken before the move because backend_ is the owner and recorder_ only
// points into it.
Audio::Audio(Engine& engine) : System(engine) {
    auto rec = std::make_unique<HeadlessAudioBackend>();
    recorder_ = rec.get();
    backend_ = std::move(rec);
    lastRealtime_ = engine.time().realtimeSinceStartup();
}

Audio::~Audio() = default;

Audio& Audio::Get() { return Engine::Current().GetSystem<Audio>(); }

void Audio::RegisterClip(AudioClipPtr clip) {
    if (!clip) {
        LogWarning("audio: cannot register an empty clip");
        return;
    }
    if (clip->name().empty()) LogWarning("audio: registering a clip without a name");
    missingClipsLogged_.erase(clip->name());
    // Reading the name here is fine: std::move is only a cast, and the pointer is emptied by the
    // assignment, after the key has been looked up. Sources that hold a replaced clip keep it
    // through their own shared pointer.
    clips_[clip->name()] = std::move(clip);
}

AudioClipPtr Audio::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    // The insert succeeds only the first time, so a name looked up every frame is logged once.
    if (missingClipsLogged_.insert(std::string(name)).second)
        LogWarning("audio: no clip named '" + std::string(name) + "'");
    return nullptr;
}

bool Audio::HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }

void Audio::SetListenerVolume(float volume) {
    listenerVolume_ = std::isfinite(volume) ? Clamp01(volume) : 0.f;
    backend_->SetListener(listenerVolume_, listenerPaused_);
}

void Audio::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    backend_->SetListener(listenerVolume_, listenerPaused_);
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Cleared first, since the backend it may point to is destroyed further down.
    recorder_ = nullptr;
    if (!backend) {
        auto rec = std::make_unique<HeadlessAudioBackend>();
        recorder_ = rec.get();
        backend = std::move(rec);
    } else if (auto* rec = dynamic_cast<HeadlessAudioBackend*>(backend.get())) {
        recorder_ = rec;
    }
    backend_ = std::move(backend);
    backend_->SetListener(listenerVolume_, listenerPaused_);
    // Main voices that are running carry over at their position; one-shots are short and do not.
    active_.ForEach([this](AudioSource& s) {
        if (!s.mainPlaying_) return;
        AudioVoice v{s.clip_.get(), s.EffectiveVolume(), s.pitch_, s.loop_, s.time(), s.spatialBlend,
                     s.ignoreListenerPause};
        backend_->Play(s.Key(), v);
    });
}

void Audio::SetActive(AudioSource& source, bool active) {
    if (active)
        active_.Add(&source, source.activeSlot_);
    else
        active_.Remove(source.activeSlot_);
}

AudioListener* Audio::listener() const { return listener_.Get(); }

void Audio::ListenerEnabled(AudioListener& l) { listener_ = &l; }

void Audio::ListenerDisabled(AudioListener& l) {
    // An older listener going away changes nothing: with A enabled and then B, disabling A leaves
    // B as the ear, while disabling B falls back to A.
    if (listener_.Get() != &l) return;
    listener_.Reset();
    // Fall back to another enabled listener, if the scene has one.
    for (AudioListener* other : engine_.FindObjectsOfType<AudioListener>())
        if (other != &l && other->isActiveAndEnabled()) {
            listener_ = other;
            break;
        }
}

void Audio::OnAnimate(float, float) {
    // Real elapsed time, not the capped frame time: the device keeps playing through a long frame.
    const double now = engine_.time().realtimeSinceStartup();
    const double dt = std::max(0.0, now - lastRealtime_);
    // Moved on before the empty check; otherwise a silent stretch of 10 s could be added to the
    // position of the next sound.
    lastRealtime_ = now;
    if (active_.empty()) return;
    const int64_t frame = engine_.time().frameCount();
    AudioListener* ear = listener();
    active_.ForEach([&](AudioSource& s) {
        // This can take the source off the list in the middle of ForEach, so the list has to allow
        // removal while it iterates. isPlaying is asked afterwards, which leaves out a source that
        // has just ended.
        s.Advance(dt, frame);
        if (ear && s.spatialBlend > 0 && s.isPlaying())
            backend_->SetSpatial(s.Key(), s.transform().position(), ear->transform().position(),
                                 ear->transform().rotation());
    });
}

}  // namespace engine
