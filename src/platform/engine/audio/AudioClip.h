#pragma once
// A sound: its length and format, and optionally its samples, so that sounds the game generates
// carry their data to the sound device. Clips are shared (sources, one-shots and the clip registry
// hold the same clip) and never change once a source plays them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat { None, Float32, Int16 };

class AudioClip {
public:
    /// A clip known only by its length, for example one whose data the sound device loads by name.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int channels = 1,
                                             int sampleRate = 44100);
    /// Interleaved samples in -1..1; the length follows from the sample count.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate);
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<int16_t> samples, int channels,
                                                int sampleRate);

    const std::string& name() const { return name_; }
    /// Seconds of sound at pitch 1.
    float length() const { return length_; }
    int channels() const { return channels_; }
    /// Sample frames per second.
    int frequency() const { return sampleRate_; }
    /// Sample frames (one value per channel each).
    int64_t samples() const { return frames_; }
    SampleFormat format() const { return format_; }
    bool hasData() const { return format_ != SampleFormat::None; }
    const std::vector<float>& floatData() const { return floatData_; }
    const std::vector<int16_t>& pcm16Data() const { return pcm16Data_; }

    AudioClip(std::string name, float length, int channels, int sampleRate);

private:
    void SetFrames(size_t values);

    std::string name_;
    float length_ = 0;
    int channels_ = 1;
    int sampleRate_ = 44100;
    int64_t frames_ = 0;
    SampleFormat format_ = SampleFormat::None;
    std::vector<float> floatData_;
    std::vector<int16_t> pcm16Data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
