/*
 * Renders each sound into a buffer of mono floats from simple oscillators, seeded noise and
 * one-pole filters. Short effects compute their samples one by one, while melodies and music mix
 * notes and drum hits into a buffer through the Add helpers, which wrap past its end. Synthesize
 * picks the generator, then fades the ends of one-shots and scales the peak. A process-wide shared
 * future runs it for every sound in the background; registering waits for that future and hands
 * the samples to the audio system.
 */
#include "platform/engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <thread>

#include "platform/engine/audio/Audio.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
constexpr float kRate = static_cast<float>(kSynthRate);

// Rounds to the nearest sample: 0.002 s is 88.2 samples and gives 88.
int Samples(float seconds) { return static_cast<int>(seconds * kRate + 0.5f); }
// Note 69 is 440 Hz and every 12 notes double the frequency, so note 60 gives about 261.6 Hz.
float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

class Noise {
public:
    // A xorshift state of 0 would stay 0 forever, so a zero seed becomes 1; from a nonzero state
    // it never reaches 0.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    float Next() {  // xorshift32, -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.f - 1.f;
    }

private:
    uint32_t s_;
};

// Each step moves y towards the input by the fraction a, so a = 1 passes the input through. At
// 6000 Hz a is about 0.57. The output depends on earlier samples, so every signal needs its own
// instance.
struct LowPass {
    float a = 1, y = 0;
    void SetCutoff(float hz) { a = 1.f - std::exp(-kTwoPi * std::clamp(hz, 10.f, 20000.f) / kRate); }
    float operator()(float x) { return y += a * (x - y); }
};

// Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The attack ramp in AddNote
// hides that jump at the start of a note.
float Triangle(float phase) {  // phase in cycles
    const float p = phase - std::floor(phase);
    return 4.f * std::abs(p - 0.5f) - 1.f;
}
// A square with rounded edges: less harsh and less aliasing than a hard one.
float SoftSquare(float phase) { return std::tanh(4.f * std::sin(kTwoPi * phase)); }
float Saw(float phase) { return 2.f * (phase - std::floor(phase)) - 1.f; }

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent or empty buffer is left as it is, since dividing by its peak would blow up or be
    // undefined.
    if (m < 1e-6f) return;
    const float k = peak / m;
    for (float& v : s) v *= k;
}

// Short fade at both ends so one-shots never start or stop with a click.
void Declick(std::vector<float>& s) {
    // Capped at half the buffer so the two fades never overlap in a very short sound. The first
    // and last samples get gain 0.
    const int n = std::min<int>(static_cast<int>(s.size()) / 2, Samples(0.002f));
    for (int i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

enum class Timbre { Sine, Triangle, Square, Saw, Pluck };

// Adds a note to a loop buffer; the tail wraps around to the start so the loop is seamless.
void AddNote(std::vector<float>& buf, float startSec, float durSec, float freq, float amp, Timbre timbre,
             float release = 0.08f) {
    // The buffer must not be empty, because its length is the divisor of the wrap below. The note
    // sounds for its duration plus the release, so it ends later than durSec says.
    const int len = static_cast<int>(buf.size());
    const int start = Samples(startSec), dur = Samples(durSec), rel = Samples(release);
    const int attack = Samples(0.006f);
    LowPass lp;
    lp.SetCutoff(timbre == Timbre::Pluck ? 2500.f : 6000.f);
    float phase = 0;
    const float inc = freq / kRate;
    for (int i = 0; i < dur + rel; ++i) {
        float env = i < attack ? static_cast<float>(i) / attack : 1.f;
        // The pluck dies away while it is held: one second in, it is down to e^-4, about 0.02.
        if (timbre == Timbre::Pluck) env *= std::exp(-4.f * i / kRate);
        // Falls from 1 towards 0 over the release. With a release of 0 samples the loop ends at
        // dur, so this never divides by zero.
        if (i >= dur) env *= 1.f - static_cast<float>(i - dur) / rel;
        float v = 0;
        switch (timbre) {
            case Timbre::Sine: v = std::sin(kTwoPi * phase); break;
            case Timbre::Triangle: v = Triangle(phase); break;
            case Timbre::Square: v = 0.6f * SoftSquare(phase); break;
            // The second saw runs 0.5% faster and beats against the first: at 440 Hz they lie 2.2
            // Hz apart. This is why phase is left to grow instead of being wrapped to 0..1, which
            // would make the detuned saw jump at every cycle.
            case Timbre::Saw: v = 0.5f * (Saw(phase) + Saw(phase * 1.005f)); break;
            case Timbre::Pluck: v = 0.7f * Saw(phase) + 0.3f * std::sin(kTwoPi * phase * 2); break;
        }
        phase += inc;
        // Adds to what is there, so notes can overlap freely and the sum may exceed 1 until
        // Normalize scales it.
        buf[(start + i) % len] += amp * env * lp(v);
    }
}

void AddKick(std::vector<float>& buf, float startSec, float amp) {
    const int len = static_cast<int>(buf.size());
    const int start = Samples(startSec), n = Samples(0.25f);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = i / kRate;
        const float f = 45.f + 110.f * std::exp(-t * 30.f);
        // The pitch falls from 155 Hz towards 45 Hz, so the phase is summed step by step.
        // Multiplying the current frequency by the time would bend the pitch wrongly.
        phase += f / kRate;
        buf[(start + i) % len] += amp * std::exp(-t * 12.f) * std::sin(kTwoPi * phase);
    }
}

// The noise is taken by reference so that each hit continues the sequence and sounds a little
// different. The order of drum calls is therefore part of the result: moving one changes the noise
// of the hits after it.
void AddHat(std::vector<float>& buf, float startSec, float amp, Noise& noise, float decay = 60.f) {
    const int len = static_cast<int>(buf.size());
    const int start = Samples(startSec), n = Samples(0.08f);
    float prev = 0;
    for (int i = 0; i < n; ++i) {
        const float x = noise.Next();
        const float hp = x - prev;  // first difference: keeps the hiss, drops the body
        prev = x;
        buf[(start + i) % len] += amp * std::exp(-i / kRate * decay) * hp;
    }
}

void AddSnare(std::vector<float>& buf, float startSec, float amp, Noise& noise) {
    const int len = static_cast<int>(buf.size());
    const int start = Samples(startSec), n = Samples(0.2f);
    LowPass lp;
    lp.SetCutoff(5000);
    for (int i = 0; i < n; ++i) {
        const float t = i / kRate;
        // The tone fades faster than the noise (rates 30 and 18), so the hit ends as a rattle.
        const float tone = std::sin(kTwoPi * 190.f * t) * std::exp(-t * 30.f);
        buf[(start + i) % len] += amp * (0.5f * tone + 0.7f * lp(noise.Next()) * std::exp(-t * 18.f));
    }
}

std::vector<float> ButtonClick() {
    std::vector<float> s(Samples(0.06f));
    Noise noise(7);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        // The noise is only the initial tick: after 10 ms it is down to e^-4 of its start, while
        // the tone still has about 0.4.
        s[i] = std::sin(kTwoPi * 1400.f * t) * std::exp(-t * 90.f) + 0.3f * noise.Next() * std::exp(-t * 400.f);
    }
    return s;
}

std::vector<float> Coin() {
    std::vector<float> s(Samples(0.45f));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        const float f = t < 0.07f ? Midi(83) : Midi(88);  // B5 then E6
        // Summing the phase keeps the wave continuous where the pitch changes at 0.07 s.
        phase += f / kRate;
        // The decay counts from the second note's start, so the envelope leaves 1 without a step.
        const float env = t < 0.07f ? 1.f : std::exp(-(t - 0.07f) * 7.f);
        s[i] = 0.8f * env * SoftSquare(phase);
    }
    return s;
}

std::vector<float> LevelComplete() {
    // The last note starts at 0.36 s, holds 0.9 s and releases for 0.3 s, ending at 1.56 s. A
    // longer note needs a longer buffer, or its tail would wrap onto the opening.
    std::vector<float> s(Samples(1.6f));
    const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6, the last one held
    for (int k = 0; k < 4; ++k) {
        const float start = 0.12f * k, dur = k == 3 ? 0.9f : 0.14f;
        AddNote(s, start, dur, Midi(notes[k]), 0.5f, Timbre::Triangle, 0.3f);
        AddNote(s, start, dur, Midi(notes[k] - 12), 0.25f, Timbre::Square, 0.3f);
    }
    AddNote(s, 0.36f, 0.9f, Midi(79), 0.2f, Timbre::Triangle, 0.3f);  // a fifth under the last note
    return s;
}

std::vector<float> LevelFail() {
    std::vector<float> s(Samples(1.7f));
    const float notes[] = {67, 66, 65, 64};  // G4 falling a semitone at a time
    for (int k = 0; k < 4; ++k) {
        const float dur = k == 3 ? 0.8f : 0.22f;
        AddNote(s, 0.25f * k, dur, Midi(notes[k]), 0.45f, Timbre::Saw, 0.25f);
        AddNote(s, 0.25f * k, dur, Midi(notes[k] - 12), 0.3f, Timbre::Triangle, 0.25f);
    }
    return s;
}

std::vector<float> EngineLoop() {
    // One second; every frequency is a whole number of hertz, so the loop closes exactly.
    std::vector<float> s(Samples(1.f));
    const float f0 = 40.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        float v = 0;
        for (int k = 1; k <= 8; ++k) {
            // Harmonics 2 and 4 are a little weaker than the plain 1/k series: 0.4 instead of 0.5
            // for k = 2.
            const float amp = (k == 2 || k == 4) ? 0.8f / k : 1.f / k;
            v += amp * std::sin(kTwoPi * f0 * k * t + 0.7f * k);
        }
        // Both modulators also complete whole cycles in the one-second buffer, 20 and 3 of them. A
        // rate of 2.5 Hz would end half way through a cycle and click at the seam.
        const float firing = 0.7f + 0.3f * std::sin(kTwoPi * 20.f * t);
        const float rumble = 1.f + 0.15f * std::sin(kTwoPi * 3.f * t);
        // Soft clipping keeps the sum within -1..1. It works on each sample alone, so it does not
        // disturb the loop.
        s[i] = std::tanh(1.5f * v * firing * rumble);
    }
    return s;
}

std::vector<float> Hit() {
    std::vector<float> s(Samples(0.25f));
    Noise noise(11);
    LowPass lp;
    lp.SetCutoff(1800);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        // A thump falling from 170 Hz towards 50 Hz.
        phase += (50.f + 120.f * std::exp(-t * 25.f)) / kRate;
        s[i] = std::sin(kTwoPi * phase) * std::exp(-t * 18.f) + 0.6f * lp(noise.Next()) * std::exp(-t * 35.f);
    }
    return s;
}

std::vector<float> Shot() {
    std::vector<float> s(Samples(0.4f));
    Noise noise(13);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        // The cutoff starts at 8300 Hz and is near 2700 Hz after 0.1 s. Only the coefficient
        // changes; the filter keeps its last output, so the sweep has no steps.
        lp.SetCutoff(8000.f * std::exp(-t * 12.f) + 300.f);  // the crack dulls into a boom
        phase += (60.f + 80.f * std::exp(-t * 40.f)) / kRate;
        s[i] = lp(noise.Next()) * std::exp(-t * 14.f) + 0.5f * std::sin(kTwoPi * phase) * std::exp(-t * 20.f);
    }
    return s;
}

std::vector<float> Typing() {
    std::vector<float> s(Samples(0.035f));
    Noise noise(17);
    float prev = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        const float x = noise.Next();
        // Taking the difference to the previous noise sample favours high frequencies, so prev may
        // only be updated after this line.
        s[i] = (x - prev) * std::exp(-t * 180.f) + 0.3f * std::sin(kTwoPi * 3000.f * t) * std::exp(-t * 250.f);
        prev = x;
    }
    return s;
}

std::vector<float> CountdownBeep() {
    std::vector<float> s(Samples(0.18f));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate;
        // Rises over 5 ms, holds, then falls from 0.14 s to reach 0 at 0.18 s, the end of the
        // buffer. Changing the length means moving these times too.
        const float env = std::min(1.f, t / 0.005f) * (t > 0.14f ? std::max(0.f, 1.f - (t - 0.14f) / 0.04f) : 1.f);
        s[i] = env * (std::sin(kTwoPi * 880.f * t) + 0.2f * std::sin(kTwoPi * 1760.f * t));
    }
    return s;
}

std::vector<float> Whoosh() {
    std::vector<float> s(Samples(0.6f));
    Noise noise(19);
    LowPass lo, hi;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / kRate, u = t / 0.6f;
        // A band of noise sweeping up and back down under a bell-shaped swell.
        const float centre = 400.f + 2600.f * std::sin(kPi * u);
        lo.SetCutoff(centre * 1.5f);
        hi.SetCutoff(centre * 0.5f);
        // Both filters must get the same noise sample, as the band is the difference of their
        // outputs; drawing twice would leave two unrelated noises. In the middle the centre is
        // 3000 Hz and the cutoffs are 4500 and 1500 Hz.
        const float x = noise.Next();
        const float band = lo(x) - hi(x);
        s[i] = band * std::pow(std::sin(kPi * u), 2.f);
    }
    return s;
}

std::vector<float> MenuMusic() {
    // 16 beats at 100 BPM: C - G - Am - F, a soft pad, a plucked arpeggio and a bass line.
    const float beat = 60.f / 100.f;
    // Exactly 16 beats, 9.6 s, so that tails wrapped from the last bar land in time on the first.
    std::vector<float> s(Samples(16 * beat));
    const float chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    Noise noise(23);
    for (int c = 0; c < 4; ++c) {
        const float t0 = c * 4 * beat;
        // The pad stops 0.05 s before the bar ends but releases over 0.3 s, so each chord melts
        // into the next, and the last one into the first.
        for (float n : chords[c]) AddNote(s, t0, 4 * beat - 0.05f, Midi(n), 0.12f, Timbre::Triangle, 0.3f);
        AddNote(s, t0, 2 * beat, Midi(chords[c][0] - 24), 0.3f, Timbre::Sine, 0.1f);
        AddNote(s, t0 + 2 * beat, 2 * beat, Midi(chords[c][0] - 12), 0.2f, Timbre::Sine, 0.1f);
        // Indexes into the chord's three notes, one for each half beat.
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k)
            AddNote(s, t0 + k * beat * 0.5f, beat * 0.45f, Midi(chords[c][order[k]] + 12), 0.16f, Timbre::Pluck, 0.2f);
        for (int k = 0; k < 4; ++k) AddHat(s, t0 + k * beat + beat * 0.5f, 0.05f, noise);
    }
    return s;
}

std::vector<float> GameMusic() {
    // 16 beats at 124 BPM in A minor: drums, a driving bass and a short lead riff.
    const float beat = 60.f / 124.f;
    std::vector<float> s(Samples(16 * beat));
    Noise noise(29);
    const float roots[4] = {45, 41, 43, 40};  // A2 F2 G2 E2
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * 4 * beat;
        for (int k = 0; k < 4; ++k) {
            AddKick(s, t0 + k * beat, 0.55f);
            AddHat(s, t0 + k * beat + beat * 0.5f, 0.12f, noise);
            // Counting from 0, these are the second and fourth beats of the bar.
            if (k == 1 || k == 3) AddSnare(s, t0 + k * beat, 0.3f, noise);
        }
        // Eight bass notes a bar, half a beat apart; the fourth and eighth jump up an octave.
        for (int k = 0; k < 8; ++k)
            AddNote(s, t0 + k * beat * 0.5f, beat * 0.4f, Midi(roots[bar] + (k % 4 == 3 ? 12 : 0)), 0.28f,
                    Timbre::Saw, 0.04f);
    }
    const float riff[8] = {69, 72, 76, 74, 72, 71, 69, 64};
    // The riff takes 8 beats and runs twice; the second time its last two notes are 3 semitones
    // higher, 72 and 67 instead of 69 and 64.
    for (int rep = 0; rep < 2; ++rep)
        for (int k = 0; k < 8; ++k)
            AddNote(s, (rep * 8 + k) * beat, beat * 0.7f, Midi(riff[k] + (rep == 1 && k >= 6 ? 3 : 0)), 0.14f,
                    Timbre::Square, 0.1f);
    return s;
}

}  // namespace

std::string_view ClipName(GeneratedSound sound) {
    switch (sound) {
        case GeneratedSound::ButtonClick: return "button_click";
        case GeneratedSound::Coin: return "coin";
        case GeneratedSound::LevelComplete: return "level_complete";
        case GeneratedSound::LevelFail: return "level_fail";
        case GeneratedSound::EngineLoop: return "engine_loop";
        case GeneratedSound::Hit: return "hit";
        case GeneratedSound::Shot: return "shot";
        case GeneratedSound::Typing: return "typing";
        case GeneratedSound::CountdownBeep: return "countdown_beep";
        case GeneratedSound::Whoosh: return "whoosh";
        case GeneratedSound::MenuMusic: return "music_menu";
        case GeneratedSound::GameMusic: return "music_game";
    }
    return "unknown";
}

bool IsLoop(GeneratedSound sound) {
    return sound == GeneratedSound::EngineLoop || sound == GeneratedSound::MenuMusic ||
           sound == GeneratedSound::GameMusic;
}

std::vector<float> Synthesize(GeneratedSound sound) {
    std::vector<float> s;
    switch (sound) {
        case GeneratedSound::ButtonClick: s = ButtonClick(); break;
        case GeneratedSound::Coin: s = Coin(); break;
        case GeneratedSound::LevelComplete: s = LevelComplete(); break;
        case GeneratedSound::LevelFail: s = LevelFail(); break;
        case GeneratedSound::EngineLoop: s = EngineLoop(); break;
        case GeneratedSound::Hit: s = Hit(); break;
        case GeneratedSound::Shot: s = Shot(); break;
        case GeneratedSound::Typing: s = Typing(); break;
        case GeneratedSound::CountdownBeep: s = CountdownBeep(); break;
        case GeneratedSound::Whoosh: s = Whoosh(); break;
        case GeneratedSound::MenuMusic: s = MenuMusic(); break;
        case GeneratedSound::GameMusic: s = GameMusic(); break;
    }
    const bool music = sound == GeneratedSound::MenuMusic || sound == GeneratedSound::GameMusic;
    // Loops are left out because a fade at both ends would make a dip at every repeat. Fading
    // comes before Normalize so that the peak is measured on the final shape.
    if (!IsLoop(sound)) Declick(s);
    // Music peaks lower than the effects, 0.7 against 0.9.
    Normalize(s, music ? 0.7f : 0.9f);
    return s;
}

namespace {
using SampleSets = std::vector<std::vector<float>>;

// The sounds are the same every time, so they are made once per process (every sound on its own
// thread, started in the background) and each engine gets its own copies of the samples.
std::shared_future<SampleSets>& GeneratedSamples() {
    // The static is initialised once even if several threads arrive together, and later calls
    // return the same future. Its shared state comes from std::async, so destroying the last
    // reference at exit waits for a synthesis still running.
    static std::shared_future<SampleSets> samples = std::async(std::launch::async, [] {
                                                     SampleSets out(kGeneratedSounds.size());
                                                     std::vector<std::thread> workers;
                                                     workers.reserve(kGeneratedSounds.size());
                                                     for (size_t i = 0; i < kGeneratedSounds.size(); ++i)
                                                         workers.emplace_back([&out, i] {
                                                             // Each worker writes only its own element of a
                                                             // vector sized beforehand, so no lock is needed; the
                                                             // vector must not be resized while they run.
                                                             out[i] = Synthesize(kGeneratedSounds[i]);
                                                         });
                                                     // The workers hold a reference to out, so all must
                                                     // finish before it is returned.
                                                     for (auto& w : workers) w.join();
                                                     return out;
                                                 }).share();
    return samples;
}
}  // namespace

// Called only for its side effect: the first call starts the work, and nothing here waits for it.
void PrepareGeneratedClips() { GeneratedSamples(); }

void RegisterGeneratedClips(engine::Audio& audio) {
    // Blocks until all sounds are done. The reference stays valid because the static future keeps
    // the result, and index i matches the order the workers used.
    const SampleSets& samples = GeneratedSamples().get();
    for (size_t i = 0; i < kGeneratedSounds.size(); ++i)
        audio.RegisterClip(engine::AudioClip::FromFloat(std::string(ClipName(kGeneratedSounds[i])), samples[i], 1,
                                                        kSynthRate));
}

}  // namespace engine
