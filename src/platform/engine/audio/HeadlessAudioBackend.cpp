/*
 * Turns each backend call into one AudioCall and keeps the latest of them in a fixed-size ring,
 * where head_ is the slot of the oldest entry and size_ the number of valid ones. The overrides at
 * the end hold no logic of their own: they pick the value and clip name and pass them to Record,
 * which fills the entries. The queries read through At, so index 0 means the oldest call wherever
 * the ring happens to start.
 */
#include "platform/engine/audio/HeadlessAudioBackend.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

const char* ToString(AudioOp op) {
    switch (op) {
        case AudioOp::Play: return "Play";
        case AudioOp::PlayOneShot: return "PlayOneShot";
        case AudioOp::Stop: return "Stop";
        case AudioOp::Pause: return "Pause";
        case AudioOp::Resume: return "Resume";
        case AudioOp::Volume: return "Volume";
        case AudioOp::Pitch: return "Pitch";
        case AudioOp::Loop: return "Loop";
        case AudioOp::Seek: return "Seek";
        case AudioOp::Listener: return "Listener";
    }
    return "?";
}

// A capacity of 0 is raised to 1, because Record and At take slots modulo capacity_ and would
// otherwise divide by zero.
HeadlessAudioBackend::HeadlessAudioBackend(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {
    // The record is made at once, with room for the usual names, so recording allocates nothing
    // per call (an engine sound sets its pitch every frame).
    constexpr size_t kNameRoom = 48;
    ring_.resize(capacity_);
    for (AudioCall& c : ring_) {
        c.source.reserve(kNameRoom);
        c.clip.reserve(kNameRoom);
    }
}

// With capacity 3, calls one to three fill slots 0, 1 and 2; the fourth overwrites slot 0 and
// moves head_ to 1, so At(0) is then the second call.
void HeadlessAudioBackend::Record(AudioOp op, std::string_view source, std::string_view clip, float value,
                                  bool paused) {
    ++total_;
    size_t slot;
    if (size_ < capacity_) {
        slot = (head_ + size_) % capacity_;
        ++size_;
    } else {
        slot = head_;
        head_ = (head_ + 1) % capacity_;
    }
    AudioCall& c = ring_[slot];
    c.op = op;
    // Assigning into the existing strings reuses their buffers; a name longer than the reserved
    // room makes that slot grow.
    c.source.assign(source);
    c.clip.assign(clip);
    c.value = value;
    c.paused = paused;
    // A call made while no engine is current is stamped 0.
    c.time = Engine::HasCurrent() ? Engine::Current().time().realtimeSinceStartup() : 0.0;
}

std::vector<AudioCall> HeadlessAudioBackend::Calls() const {
    std::vector<AudioCall> out;
    out.reserve(size_);
    for (size_t i = 0; i < size_; ++i) out.push_back(At(i));
    return out;
}

std::vector<AudioCall> HeadlessAudioBackend::Take() {
    std::vector<AudioCall> out = Calls();
    Clear();
    return out;
}

// total_ keeps counting across a clear, and the old entries stay in the ring with their buffers,
// hidden by size_ being 0.
void HeadlessAudioBackend::Clear() {
    head_ = 0;
    size_ = 0;
}

// An empty clip or source means no filter, so this cannot single out calls recorded with an empty
// name.
int HeadlessAudioBackend::Count(AudioOp op, std::string_view clip, std::string_view source) const {
    int n = 0;
    for (size_t i = 0; i < size_; ++i) {
        const AudioCall& c = At(i);
        if (c.op == op && (clip.empty() || c.clip == clip) && (source.empty() || c.source == source)) ++n;
    }
    return n;
}

bool HeadlessAudioBackend::Played(std::string_view clip, std::string_view source) const {
    return Count(AudioOp::Play, clip, source) + Count(AudioOp::PlayOneShot, clip, source) > 0;
}

const AudioCall* HeadlessAudioBackend::Last(AudioOp op) const {
    // The test runs before the decrement, so the unsigned index stops at 0 instead of wrapping.
    // The returned pointer refers to a ring slot, whose content a later Record can replace.
    for (size_t i = size_; i-- > 0;)
        if (At(i).op == op) return &At(i);
    return nullptr;
}

void HeadlessAudioBackend::Play(const AudioSourceKey& source, const AudioVoice& voice) {
    Record(AudioOp::Play, source.name, voice.clip ? std::string_view(voice.clip->name()) : "", voice.volume);
}
void HeadlessAudioBackend::PlayOneShot(const AudioSourceKey& source, const AudioVoice& voice) {
    Record(AudioOp::PlayOneShot, source.name, voice.clip ? std::string_view(voice.clip->name()) : "", voice.volume);
}
void HeadlessAudioBackend::Stop(const AudioSourceKey& source) { Record(AudioOp::Stop, source.name, {}, 0); }
void HeadlessAudioBackend::Pause(const AudioSourceKey& source) { Record(AudioOp::Pause, source.name, {}, 0); }
void HeadlessAudioBackend::Resume(const AudioSourceKey& source) { Record(AudioOp::Resume, source.name, {}, 0); }
void HeadlessAudioBackend::SetVolume(const AudioSourceKey& source, float volume) {
    Record(AudioOp::Volume, source.name, {}, volume);
}
void HeadlessAudioBackend::SetPitch(const AudioSourceKey& source, float pitch) {
    Record(AudioOp::Pitch, source.name, {}, pitch);
}
void HeadlessAudioBackend::SetLoop(const AudioSourceKey& source, bool loop) {
    Record(AudioOp::Loop, source.name, {}, loop ? 1.f : 0.f);
}
void HeadlessAudioBackend::Seek(const AudioSourceKey& source, float seconds) {
    Record(AudioOp::Seek, source.name, {}, seconds);
}
void HeadlessAudioBackend::SetListener(float volume, bool paused) { Record(AudioOp::Listener, {}, {}, volume, paused); }

}  // namespace engine
