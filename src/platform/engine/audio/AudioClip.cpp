/*
 * Builds clips from a bare length or from interleaved samples, keeping length, frame count and
 * data in agreement. The constructor brings the format into range and derives frames from the
 * length; the sample factories start at length 0 and let SetFrames work the other way, from the
 * number of values to frames and length.
 */
#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"

namespace engine {

AudioClip::AudioClip(std::string name, float length, int channels, int sampleRate)
    : name_(std::move(name)),
      length_(std::isfinite(length) && length > 0 ? length : 0),
      channels_(std::clamp(channels, 1, 8)),
      sampleRate_(std::clamp(sampleRate, 1000, 192000)) {
    if (channels != channels_ || sampleRate != sampleRate_)
        LogWarning("audio clip '" + name_ + "': " + std::to_string(channels) + " channels at " +
                   std::to_string(sampleRate) + " Hz is out of range; using " + std::to_string(channels_) +
                   " at " + std::to_string(sampleRate_) + " Hz");
    // The initializer has already turned a negative, infinite or NaN length into 0; a length of
    // exactly 0 is accepted quietly.
    if (!(std::isfinite(length) && length >= 0)) LogWarning("audio clip '" + name_ + "': bad length, using 0 s");
    // Computed in double because float cannot hold every large count: 600 s at 44100 Hz is
    // 26460000 frames, beyond its 24 bits of precision.
    frames_ = static_cast<int64_t>(std::llround(static_cast<double>(length_) * sampleRate_));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, channels, sampleRate);
}

void AudioClip::SetFrames(size_t values) {
    // Divides by the clamped channels_, not the caller's count. Seven stereo values make 3 frames,
    // and the length becomes 3 / sampleRate_ seconds.
    if (values % static_cast<size_t>(channels_) != 0)
        LogWarning("audio clip '" + name_ + "': sample count is not a whole number of frames; the last frame is dropped");
    frames_ = static_cast<int64_t>(values / static_cast<size_t>(channels_));
    length_ = static_cast<float>(static_cast<double>(frames_) / sampleRate_);
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 0.f, channels, sampleRate);
    clip->SetFrames(samples.size());
    // Cuts the incomplete last frame, so seven stereo values shrink to six and the data matches
    // frames_.
    samples.resize(static_cast<size_t>(clip->frames_) * static_cast<size_t>(clip->channels_));
    clip->floatData_ = std::move(samples);
    clip->format_ = SampleFormat::Float32;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<int16_t> samples, int channels,
                                                int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 0.f, channels, sampleRate);
    clip->SetFrames(samples.size());
    samples.resize(static_cast<size_t>(clip->frames_) * static_cast<size_t>(clip->channels_));
    clip->pcm16Data_ = std::move(samples);
    clip->format_ = SampleFormat::Int16;
    return clip;
}

}  // namespace engine
