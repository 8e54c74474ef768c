/*
 * Plays the engine's sound sources on SDL2_mixer, which is loaded at run time and serves only as a
 * clock and an output. Open starts every channel on a looping silent chunk and attaches
 * ChannelEffect to it with one Voice as its data. The calls that start or change a sound fill or
 * edit voices under their locks, and the audio thread turns each voice into float stereo when the
 * mixer asks for it. The effect marks a voice finished at the end of its clip, and Update then
 * frees it, so Update has to run regularly for voices to become available again. Suspension and
 * the listener's pause are process-wide atomics that the effect reads on each call.
 */
#include "platform/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"

namespace desktop {

namespace {

// SDL2_mixer, with the decoders it links (some forty libraries), is loaded with the sound device,
// after the first frame, not with the game: the dynamic loader's work for it is off start-up. It
// stays loaded for the rest of the process.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The pointer types come from the SDL_mixer header through decltype, which does not evaluate the
// functions, so the calls are type-checked without the program linking to the library.
struct MixerLibrary {
    std::string problem;  // empty once every function is there
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;
};

// Loads the library on the first call and hands out the same table afterwards. The static's
// initialisation is thread-safe and runs once, so a failed load is remembered too and later calls
// report the same problem without trying again.
const MixerLibrary& Mixer() {
    static const MixerLibrary library = [] {
        MixerLibrary m;
        void* so = SDL_LoadObject(kMixerLibrary);
        if (!so) {
            m.problem = std::string("cannot load ") + kMixerLibrary + ": " + SDL_GetError();
            return m;
        }
        // Fills one pointer and keeps only the first missing name as the problem. `decltype(fn)`
        // is a reference here, so the reference has to be stripped before it can be the target of
        // the cast.
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(so, name));
            if (!fn && m.problem.empty()) m.problem = std::string(kMixerLibrary) + " has no " + name;
        };
        get(m.OpenAudioDevice, "Mix_OpenAudioDevice");
        get(m.QuerySpec, "Mix_QuerySpec");
        get(m.CloseAudio, "Mix_CloseAudio");
        get(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
        get(m.AllocateChannels, "Mix_AllocateChannels");
        get(m.PlayChannelTimed, "Mix_PlayChannelTimed");
        get(m.RegisterEffect, "Mix_RegisterEffect");
        get(m.HaltChannel, "Mix_HaltChannel");
        get(m.FreeChunk, "Mix_FreeChunk");
        get(m.MasterVolume, "Mix_MasterVolume");
        return m;
    }();
    return library;
}

// What one voice plays. Written by the main thread and read by the audio thread, both under `lock`.
struct Voice {
    // Also covers what the audio thread writes back: `pos`, the two gains and `finished`.
    std::mutex lock;
    bool active = false;
    // The source that started the voice. EachVoice finds voices by it, so one source can own a
    // main voice and several one-shots at once.
    engine::AudioSourceId source = 0;
    bool oneShot = false;
    uint64_t serial = 0;  // start order, for stealing the oldest one-shot
    std::shared_ptr<const engine::AudioClip> clip;
    std::vector<float> ownData;  // a copy, for clips the registry does not keep alive
    // One of `f32` and `i16` is set while the voice is active. It points into `clip` or into
    // `ownData`, so neither may be released or resized while the effect can still read the voice.
    const float* f32 = nullptr;
    const int16_t* i16 = nullptr;
    int64_t frames = 0;
    int channels = 1;
    // A 22050 Hz clip on a 44100 Hz device has rate 0.5: each device frame moves half a clip frame
    // on.
    double rate = 1;  // clip frames per device frame at pitch 1
    double pos = 0;   // clip frames
    float volume = 1;
    float scale = 1;  // one-shots: their share of the source's volume
    float pitch = 1;
    bool loop = false;
    bool paused = false;           // paused by its source
    bool ignoreListenerPause = false;
    float spatialBlend = 0;
    float panL = 1, panR = 1;      // from the last SetSpatial
    float gainL = 0, gainR = 0;    // what was applied last, for click-free changes
    // Set by the effect at the end of a clip that does not loop. The voice stays active, and so
    // not free for Allocate, until Update sees this.
    bool finished = false;
};

// What is remembered of a source between calls. `main` is an index into the voices, or -1. It can
// go stale when the voice ends and is given to another sound, so Play checks the voice before
// using it.
struct SourceState {
    float volume = 1;
    int main = -1;
};

// Atomics, because the audio thread reads them without taking a lock that covers all voices.
std::atomic<bool> gSuspended{false};
std::atomic<bool> gListenerPaused{false};
std::atomic<long long> gMixedFrames{0};
// Set in Open before the channels start, as Load divides by it to get each voice's rate.
int gDeviceRate = 44100;

// Runs on the audio thread for each channel and replaces the carrier's silence with the voice's
// sound. `len` is in bytes: 8192 bytes are 1024 frames of two 4-byte floats.
void ChannelEffect(int /*chan*/, void* stream, int len, void* udata) {
    auto* v = static_cast<Voice*>(udata);
    auto* out = static_cast<float*>(stream);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    gMixedFrames.fetch_add(frames, std::memory_order_relaxed);
    // Silence comes first, so each early return below, and the rest of the buffer after a clip
    // ends, needs no further work.
    std::fill(out, out + frames * 2, 0.f);
    std::lock_guard<std::mutex> guard(v->lock);
    if (!v->active || v->finished || gSuspended.load(std::memory_order_relaxed) || v->paused ||
        (gListenerPaused.load(std::memory_order_relaxed) && !v->ignoreListenerPause) || v->frames <= 0)
        return;
    // The spatial blend mixes between an unpanned gain of 1 and the panned gain. With volume 0.8,
    // blend 0.5 and panL 0.4 the left target is 0.8 * (0.5 + 0.5 * 0.4) = 0.56.
    const float vol = v->volume * v->scale;
    const float targetL = vol * (1.f - v->spatialBlend + v->spatialBlend * v->panL);
    const float targetR = vol * (1.f - v->spatialBlend + v->spatialBlend * v->panR);
    // Clip frames per device frame: a rate of 0.5 at pitch 1.5 gives 0.75. A negative pitch counts
    // as 0, since the loop below can only move forwards.
    const double step = v->rate * std::max(0.f, v->pitch);
    if (step <= 0) return;  // pitch 0 holds the sound where it is
    const int64_t n = v->frames;
    for (int i = 0; i < frames; ++i) {
        // Gains glide to their targets over a few milliseconds instead of jumping.
        v->gainL += (targetL - v->gainL) * 0.01f;
        v->gainR += (targetR - v->gainR) * 0.01f;
        // The position is split into a whole frame and a fraction, and the sample is interpolated
        // between that frame and the next. At pos 10.25 the result is three quarters of frame 10
        // and one quarter of frame 11.
        const int64_t i0 = static_cast<int64_t>(v->pos);
        const float t = static_cast<float>(v->pos - static_cast<double>(i0));
        int64_t i1 = i0 + 1;
        // The frame after the last is the first one for a loop, so the seam is interpolated as
        // well. Otherwise the last frame is held, which keeps the read inside the clip.
        if (i1 >= n) i1 = v->loop ? 0 : n - 1;
        float l, r;
        if (v->f32) {
            const float* a = v->f32 + i0 * v->channels;
            const float* b = v->f32 + i1 * v->channels;
            l = a[0] + (b[0] - a[0]) * t;
            // Mono goes to both sides. Of a clip with more than two channels only the first two
            // are heard.
            r = v->channels > 1 ? a[1] + (b[1] - a[1]) * t : l;
        } else {
            const int16_t* a = v->i16 + i0 * v->channels;
            const int16_t* b = v->i16 + i1 * v->channels;
            // Dividing by 32768 maps the 16-bit range to -1 up to just under 1, the same scale
            // Load uses when it converts a private copy.
            l = (a[0] + (b[0] - a[0]) * t) * (1.f / 32768.f);
            r = v->channels > 1 ? (a[1] + (b[1] - a[1]) * t) * (1.f / 32768.f) : l;
        }
        out[2 * i] = l * v->gainL;
        out[2 * i + 1] = r * v->gainR;
        v->pos += step;
        if (v->pos >= static_cast<double>(n)) {
            if (v->loop) {
                // Keeps the overshoot, so the loop length stays exact: with 100 frames, a position
                // of 100.4 becomes 0.4. It also brings back a step longer than the whole clip.
                v->pos = std::fmod(v->pos, static_cast<double>(n));
            } else {
                v->finished = true;
                break;
            }
        }
    }
}

}  // namespace

// The state behind the backend. The effects hold raw pointers to `voices` and the chunk points
// into `carrier`, so both must stay at their addresses until the channels have stopped.
struct MixerAudioBackend::Impl {
    std::array<Voice, kVoices> voices;
    std::vector<float> carrier;  // silence the channels loop forever
    Mix_Chunk* chunk = nullptr;
    std::unordered_map<engine::AudioSourceId, SourceState> sources;
    uint64_t serial = 0;
    bool stealWarned = false;

    // Returns the index of a voice to load, or -1 when the new sound has to be dropped. It locks
    // the voices one by one, and the mutex is not recursive, so a caller must not hold a voice's
    // lock here.
    int Allocate() {
        for (int i = 0; i < kVoices; ++i) {
            std::lock_guard<std::mutex> g(voices[i].lock);
            if (!voices[i].active) return i;
        }
        // All busy: the oldest one-shot makes room, as a phone's mixer would.
        int oldest = -1;
        // Load numbers voices from 1 upwards, so the smallest serial is the one-shot that started
        // first. Main voices are passed over: with no one-shot playing, `oldest` stays -1.
        uint64_t best = UINT64_MAX;
        for (int i = 0; i < kVoices; ++i) {
            std::lock_guard<std::mutex> g(voices[i].lock);
            if (voices[i].oneShot && voices[i].serial < best) best = voices[i].serial, oldest = i;
        }
        // Warns once per backend, so a scene that keeps running out of voices does not fill the
        // log.
        if (oldest < 0 && !stealWarned) {
            engine::LogWarning("sound: all " + std::to_string(kVoices) + " voices are in use; a new sound is dropped");
            stealWarned = true;
        }
        return oldest;
    }

    // Points a voice at a new clip and resets its playing state. The caller must hold the voice's
    // lock, and sets `volume` and `scale` itself before letting go, because they differ between
    // main voices and one-shots.
    void Load(Voice& v, const engine::AudioVoice& av, bool oneShot, engine::AudioSourceId source) {
        const engine::AudioClip* clip = av.clip;
        // A clip that is null, has no data or has no samples leaves the voice inactive, and so
        // free. Play reads this flag back to decide whether the source has a main voice.
        v.active = clip && clip->hasData() && clip->samples() > 0;
        v.source = source;
        v.oneShot = oneShot;
        v.serial = ++serial;
        v.clip.reset();
        v.ownData.clear();
        v.f32 = nullptr;
        v.i16 = nullptr;
        v.finished = false;
        v.paused = false;
        // Starting from zero makes the effect fade the new sound in rather than start with a step.
        v.gainL = v.gainR = 0;
        if (!v.active) return;
        // Keep the clip alive while the voice plays: the registry's copy when it is the same clip,
        // else a private copy of the samples.
        std::shared_ptr<const engine::AudioClip> held;
        // The name alone is not enough, as another clip may be registered under it. Only the same
        // object may be shared. FindSystem can return null, and then the samples are copied.
        if (engine::Engine::HasCurrent())
            if (auto* audio = engine::Engine::Current().FindSystem<engine::Audio>())
                if (auto reg = audio->FindClip(clip->name()); reg && reg.get() == clip) held = reg;
        if (held) {
            v.clip = held;
            if (clip->format() == engine::SampleFormat::Float32)
                v.f32 = clip->floatData().data();
            else
                v.i16 = clip->pcm16Data().data();
        } else if (clip->format() == engine::SampleFormat::Float32) {
            v.ownData = clip->floatData();
            v.f32 = v.ownData.data();
        } else {
            v.ownData.resize(clip->pcm16Data().size());
            std::transform(clip->pcm16Data().begin(), clip->pcm16Data().end(), v.ownData.begin(),
                           [](int16_t s) { return s / 32768.f; });
            v.f32 = v.ownData.data();
        }
        v.channels = std::max(1, clip->channels());
        v.frames = clip->samples();
        v.rate = static_cast<double>(clip->frequency()) / gDeviceRate;
        // Keeps the start inside the clip. For a one-second clip at 44100 Hz, a start time of 2 s
        // gives 88200 and is clamped to frame 44099. `frames` is at least 1 here because of the
        // check above.
        v.pos = std::clamp(static_cast<double>(av.startTime) * clip->frequency(), 0.0, static_cast<double>(v.frames - 1));
        v.pitch = av.pitch;
        v.loop = av.loop;
        v.ignoreListenerPause = av.ignoreListenerPause;
        v.spatialBlend = std::clamp(av.spatialBlend, 0.f, 1.f);
        // Until the next SetSpatial the sound plays at full gain on both sides.
        v.panL = v.panR = 1;
    }

    // Calls `fn` for the source's active voices with each one's lock held, so `fn` must be short
    // and must not lock a voice again. `mainOnly` leaves the one-shots out.
    template <class Fn>
    void EachVoice(engine::AudioSourceId source, bool mainOnly, Fn fn) {
        for (auto& v : voices) {
            std::lock_guard<std::mutex> g(v.lock);
            if (v.active && v.source == source && (!mainOnly || !v.oneShot)) fn(v);
        }
    }
};

MixerAudioBackend::MixerAudioBackend() : impl_(std::make_unique<Impl>()) {}

// Builds the backend in steps, and each failure undoes the ones before it: the SDL audio subsystem
// is counted, so a successful init needs its own quit.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    const MixerLibrary& mix = Mixer();
    if (!mix.problem.empty()) {
        if (error) *error = mix.problem;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // Float stereo at 44.1 kHz is what the effects write; SDL converts for the device if needed.
    if (mix.OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Asks what was really opened. The effect casts the stream to float stereo, so any other
    // layout must be refused, while a different rate only changes `gDeviceRate`.
    int freq = 44100, channels = 2;
    Uint16 format = AUDIO_F32SYS;
    mix.QuerySpec(&freq, &format, &channels);
    if (format != AUDIO_F32SYS || channels != 2) {
        if (error) *error = "the mixer did not take float stereo output";
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    gDeviceRate = freq;
    gSuspended = false;
    gListenerPaused = false;
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    Impl& r = *b->impl_;
    // QuickLoad_RAW does not copy the samples: the chunk points into `carrier`, which must not be
    // resized or freed while channels play it.
    r.carrier.assign(2048 * 2, 0.f);
    r.chunk = mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(r.carrier.data()),
                                static_cast<Uint32>(r.carrier.size() * sizeof(float)));
    mix.AllocateChannels(kVoices);
    // The -1 arguments mean loop forever and no time limit. SDL_mixer drops a channel's effects
    // when the channel finishes, so the play call comes first and the channel must keep running
    // for its voice to be heard.
    for (int i = 0; i < kVoices; ++i) {
        mix.PlayChannelTimed(i, r.chunk, -1, -1);
        mix.RegisterEffect(i, ChannelEffect, nullptr, &r.voices[i]);
    }
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    const MixerLibrary& mix = Mixer();  // loaded: this backend was opened through it
    // Channel and device stop before the members are destroyed, since the effects still use the
    // voices until then.
    mix.HaltChannel(-1);
    mix.CloseAudio();
    if (impl_->chunk) mix.FreeChunk(impl_->chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL itself is shut down only when no other subsystem, such as video, is still in use.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Starts the source's main sound. If its main voice is still its own, that voice is loaded again,
// so playing twice restarts the sound instead of layering it.
void MixerAudioBackend::Play(const engine::AudioSourceKey& source, const engine::AudioVoice& voice) {
    Impl& r = *impl_;
    SourceState& s = r.sources[source.id];
    s.volume = voice.volume;
    int idx = s.main;
    if (idx >= 0) {
        std::lock_guard<std::mutex> g(r.voices[idx].lock);
        // The remembered voice may have ended and been handed to another source or to a one-shot
        // since the last call.
        if (!r.voices[idx].active || r.voices[idx].source != source.id || r.voices[idx].oneShot) idx = -1;
    }
    if (idx < 0) idx = r.Allocate();
    if (idx < 0) return;
    Voice& v = r.voices[idx];
    std::lock_guard<std::mutex> g(v.lock);
    r.Load(v, voice, false, source.id);
    v.volume = voice.volume;
    v.scale = 1;
    s.main = v.active ? idx : -1;
}

// Layers a sound on top of whatever the source is playing, in a voice of its own.
void MixerAudioBackend::PlayOneShot(const engine::AudioSourceKey& source, const engine::AudioVoice& voice) {
    Impl& r = *impl_;
    const SourceState& s = r.sources[source.id];
    const int idx = r.Allocate();
    if (idx < 0) return;
    // The voice just picked may be one this source once used as its main voice. Forgetting it
    // keeps `main` from naming a one-shot.
    if (r.sources[source.id].main == idx) r.sources[source.id].main = -1;
    Voice& v = r.voices[idx];
    std::lock_guard<std::mutex> g(v.lock);
    r.Load(v, voice, true, source.id);
    v.loop = false;
    // The voice's volume already includes the one-shot's scale; keep that share for volume changes.
    v.volume = s.volume;
    // With a source volume of 0.5 and a voice volume of 0.25 the scale is 0.5, so a later
    // SetVolume(1) brings the one-shot to 0.5. The threshold avoids dividing by zero.
    v.scale = s.volume > 1e-6f ? voice.volume / s.volume : 0.f;
    if (s.volume <= 1e-6f) v.volume = 0;
}

void MixerAudioBackend::Stop(const engine::AudioSourceKey& source) {
    impl_->EachVoice(source.id, false, [](Voice& v) { v.active = false; });
    impl_->sources[source.id].main = -1;
}

void MixerAudioBackend::Pause(const engine::AudioSourceKey& source) {
    impl_->EachVoice(source.id, false, [](Voice& v) { v.paused = true; });
}

void MixerAudioBackend::Resume(const engine::AudioSourceKey& source) {
    impl_->EachVoice(source.id, false, [](Voice& v) { v.paused = false; });
}

// The volume is stored even when nothing plays, because the next PlayOneShot derives its scale
// from it.
void MixerAudioBackend::SetVolume(const engine::AudioSourceKey& source, float volume) {
    impl_->sources[source.id].volume = volume;
    impl_->EachVoice(source.id, false, [volume](Voice& v) { v.volume = volume; });
}

void MixerAudioBackend::SetPitch(const engine::AudioSourceKey& source, float pitch) {
    impl_->EachVoice(source.id, false, [pitch](Voice& v) { v.pitch = pitch; });
}

// Main voice only: a one-shot that began to loop would hold its voice until the source was
// stopped.
void MixerAudioBackend::SetLoop(const engine::AudioSourceKey& source, bool loop) {
    impl_->EachVoice(source.id, true, [loop](Voice& v) { v.loop = loop; });
}

void MixerAudioBackend::Seek(const engine::AudioSourceKey& source, float seconds) {
    impl_->EachVoice(source.id, true, [seconds](Voice& v) {
        if (!v.clip && v.ownData.empty()) return;
        // Rate times device rate is the clip's own frequency, so this is the clip frame at
        // `seconds`. At 22050 Hz, 2 s is frame 44100, whatever the device runs at.
        const double f = static_cast<double>(seconds) * v.rate * gDeviceRate;
        v.pos = std::clamp(f, 0.0, static_cast<double>(std::max<int64_t>(v.frames - 1, 0)));
        // A voice that reached its end but has not been through Update yet plays on from the new
        // place.
        v.finished = false;
    });
}

void MixerAudioBackend::SetListener(float volume, bool paused) {
    // The mixer's volume is an integer from 0 to 128, so 0.5 becomes 64. The pause is handled in
    // the effect instead, where single voices can ignore it.
    Mixer().MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    gListenerPaused = paused;
}

void MixerAudioBackend::SetSpatial(const engine::AudioSourceKey& source, const engine::Vec3& sourcePosition,
                                   const engine::Vec3& listenerPosition, const engine::Quat& listenerRotation) {
    // The inverse rotation turns the offset into the listener's own axes, so local.x says how far
    // to the side the source is.
    const engine::Vec3 local = glm::inverse(listenerRotation) * (sourcePosition - listenerPosition);
    const float dist = glm::length(local);
    // Full volume within 5 m, then falling off with distance; panned by the side it is on.
    const float att = 5.f / std::max(dist, 5.f);
    // Pan is limited to 0.8 so the far ear still hears something. It is 0 when the source is at
    // the listener, where there is no direction to divide out.
    const float pan = dist > 1e-3f ? std::clamp(local.x / dist, -1.f, 1.f) * 0.8f : 0.f;
    // Equal-power panning, scaled so the centre gives 1 on both sides. Straight ahead the angle is
    // a quarter of pi and both factors are 1. Fully to the positive x side, pan 0.8 gives about
    // 0.22 for `l` and 1.40 for `rr`. At 10 m both are halved.
    const float angle = (pan + 1.f) * 0.25f * 3.14159265f;
    const float l = std::cos(angle) * 1.41421356f * att, rr = std::sin(angle) * 1.41421356f * att;
    impl_->EachVoice(source.id, false, [l, rr](Voice& v) {
        v.panL = l;
        v.panR = rr;
    });
}

void MixerAudioBackend::Release(engine::AudioSourceId id) {
    impl_->EachVoice(id, false, [](Voice& v) { v.active = false; });
    impl_->sources.erase(id);
}

void MixerAudioBackend::Suspend(bool suspended) { gSuspended = suspended; }

// Clips and sample copies of finished voices are let go here and not in the effect, which keeps
// freeing memory off the audio thread.
void MixerAudioBackend::Update() {
    for (auto& v : impl_->voices) {
        std::lock_guard<std::mutex> g(v.lock);
        if (v.active && v.finished) {
            v.active = false;
            v.clip.reset();
            v.ownData.clear();
        }
    }
}

int MixerAudioBackend::deviceRate() const { return gDeviceRate; }

int MixerAudioBackend::activeVoices() const {
    int n = 0;
    for (auto& v : impl_->voices) {
        std::lock_guard<std::mutex> g(v.lock);
        n += v.active && !v.finished ? 1 : 0;
    }
    return n;
}

long long MixerAudioBackend::mixedFrames() const { return gMixedFrames.load(); }

}  // namespace desktop
