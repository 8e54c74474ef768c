#pragma once
// The backend of headless runs: plays nothing and records every call, so tests can read which clips
// played on which source at what volume. The record keeps the latest `capacity` calls (older ones
// drop off), so long runs stay flat in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio/AudioBackend.h"

namespace engine {

enum class AudioOp { Play, PlayOneShot, Stop, Pause, Resume, Volume, Pitch, Loop, Seek, Listener };

const char* ToString(AudioOp op);

struct AudioCall {
    AudioOp op = AudioOp::Play;
    /// The source object's name; empty for listener calls.
    std::string source;
    /// The clip started (Play, PlayOneShot); empty otherwise.
    std::string clip;
    /// Play/PlayOneShot/Volume/Listener: the volume; Pitch: the pitch; Loop: 1 or 0; Seek: seconds.
    float value = 0;
    bool paused = false;  ///< Listener calls: the listener's pause flag
    /// Real time of the run when the call was made.
    double time = 0;
};

class HeadlessAudioBackend final : public AudioBackend {
public:
    explicit HeadlessAudioBackend(size_t capacity = 1024);

    /// Recorded calls, oldest first.
    std::vector<AudioCall> Calls() const;
    /// The recorded calls, oldest first, and forgets them.
    std::vector<AudioCall> Take();
    void Clear();
    /// Recorded calls of this kind, optionally only of one clip and/or one source object.
    int Count(AudioOp op, std::string_view clip = {}, std::string_view source = {}) const;
    /// A Play or PlayOneShot of this clip is on record.
    bool Played(std::string_view clip, std::string_view source = {}) const;
    /// The most recent call of this kind, or null.
    const AudioCall* Last(AudioOp op) const;
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    /// Every call since the start, including those that dropped off the record.
    uint64_t totalCalls() const { return total_; }

    void Play(const AudioSourceKey& source, const AudioVoice& voice) override;
    void PlayOneShot(const AudioSourceKey& source, const AudioVoice& voice) override;
    void Stop(const AudioSourceKey& source) override;
    void Pause(const AudioSourceKey& source) override;
    void Resume(const AudioSourceKey& source) override;
    void SetVolume(const AudioSourceKey& source, float volume) override;
    void SetPitch(const AudioSourceKey& source, float pitch) override;
    void SetLoop(const AudioSourceKey& source, bool loop) override;
    void Seek(const AudioSourceKey& source, float seconds) override;
    void SetListener(float volume, bool paused) override;

private:
    void Record(AudioOp op, std::string_view source, std::string_view clip, float value, bool paused = false);
    const AudioCall& At(size_t i) const { return ring_[(head_ + i) % capacity_]; }

    std::vector<AudioCall> ring_;
    size_t capacity_;
    size_t head_ = 0;
    size_t size_ = 0;
    uint64_t total_ = 0;
};

}  // namespace engine
