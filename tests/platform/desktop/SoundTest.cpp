// The generated sounds, and the SDL2_mixer backend playing them through a real audio device (SDL's
// file-writing "disk" driver, so the test hears exactly what the mixer produced).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "XDisplay.h"
#include "harness/Harness.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/engine/audio/SoundSynth.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/HeadlessAudioBackend.h"

namespace {

using engine::GeneratedSound;

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(SoundSynth, EveryClipSoundsAndLoopsCloseSeamlessly) {
    std::set<std::string> names;
    for (GeneratedSound g : engine::kGeneratedSounds) {
        const std::string name(engine::ClipName(g));
        names.insert(name);
        const std::vector<float> s = engine::Synthesize(g);
        ASSERT_GT(s.size(), 1000u) << name;
        const double seconds = static_cast<double>(s.size()) / engine::kSynthRate;
        EXPECT_LT(seconds, 12.0) << name;
        const bool music = g == GeneratedSound::MenuMusic || g == GeneratedSound::GameMusic;
        EXPECT_NEAR(Peak(s), music ? 0.7f : 0.9f, 0.01f) << name << " is normalized";
        for (float v : s) ASSERT_TRUE(std::isfinite(v)) << name;
        // Energy spread over the clip: no long silent stretch in the first half.
        EXPECT_GT(Peak(s, 0, s.size() / 2), 0.2f) << name;
        if (engine::IsLoop(g)) {
            // The jump from the last sample to the first is no bigger than the clip's usual steps.
            double step = 0;
            for (size_t i = 1; i < s.size(); ++i) step = std::max(step, static_cast<double>(std::abs(s[i] - s[i - 1])));
            EXPECT_LE(std::abs(s.front() - s.back()), step + 1e-6) << name << " loops without a click";
        } else {
            EXPECT_LT(std::abs(s.front()), 0.01f) << name << " starts without a click";
            EXPECT_LT(std::abs(s.back()), 0.01f) << name << " ends without a click";
        }
        EXPECT_EQ(engine::Synthesize(g), s) << name << " is the same every run";
    }
    EXPECT_EQ(names.size(), engine::kGeneratedSounds.size()) << "names are unique";

    harness::Harness h;
    auto& audio = h.engine().GetSystem<engine::Audio>();
    engine::RegisterGeneratedClips(audio);
    for (const char* n : {"button_click", "coin", "level_complete", "level_fail", "engine_loop", "hit", "shot", "typing",
                          "countdown_beep", "whoosh", "music_menu", "music_game"}) {
        auto clip = audio.FindClip(n);
        ASSERT_TRUE(clip) << n;
        EXPECT_TRUE(clip->hasData()) << n;
        EXPECT_EQ(clip->frequency(), engine::kSynthRate);
    }
}

struct MixerFixture : ::testing::Test {
    void SetUp() override {
        out = h.dataDir() / "mixer.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        std::string error;
        mixer = desktop::MixerAudioBackend::Open(&error);
        if (!mixer) GTEST_SKIP() << "SDL's disk audio driver is not available: " << error;
        device = mixer.get();
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The samples written so far, as floats (the device format is float stereo).
    std::vector<float> Written() {
        std::ifstream f(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<float> s(bytes.size() / sizeof(float));
        std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
        return s;
    }
    void WaitFrames(long long frames) {
        const long long target = device->mixedFrames() + frames;
        // Generous: on a loaded machine the audio thread can fall well behind.
        for (int i = 0; i < 2000 && device->mixedFrames() < target; ++i) SDL_Delay(5);
    }
    /// Waits until what was written after `from` holds sound, for up to `seconds` of real time (the
    /// audio thread and the file writes can lag far behind on a loaded machine); returns its peak.
    float WaitForSound(size_t from, double seconds) {
        float peak = 0;
        for (int i = 0; i < static_cast<int>(seconds * 200) && (peak = Peak(Written(), from)) <= 0.3f; ++i) {
            SDL_Delay(5);
            h.Frame();
        }
        return peak;
    }
    harness::Harness h;
    std::filesystem::path out;
    std::unique_ptr<desktop::MixerAudioBackend> mixer;
    desktop::MixerAudioBackend* device = nullptr;  // stays valid while the audio system owns it
};

TEST_F(MixerFixture, PlaysPausesAndStopsVoices) {
    auto& audio = h.engine().GetSystem<engine::Audio>();
    engine::RegisterGeneratedClips(audio);
    desktop::MixerAudioBackend* m = device;
    audio.SetBackend(std::move(mixer));
    auto& src = h.engine().CreateObject("Speaker").AddComponent<engine::AudioSource>();
    src.playOnAwake = false;
    src.SetClip(audio.FindClip("engine_loop"));
    src.SetLoop(true);
    h.Frame();

    WaitFrames(4096);
    const size_t silentUpTo = Written().size();
    EXPECT_LT(Peak(Written()), 1e-6f) << "nothing plays before Play";
    src.Play();
    src.PlayOneShot(audio.FindClip("coin"));
    h.Frame();
    EXPECT_EQ(m->activeVoices(), 2) << "the loop and an overlapping one-shot";
    EXPECT_GT(WaitForSound(silentUpTo, 10), 0.3f) << "the device received the sound";

    src.Pause();
    h.Frame();
    WaitFrames(16384);  // let every buffer mixed before the pause drain
    const size_t pausedFrom = Written().size();
    WaitFrames(8192);
    EXPECT_LT(Peak(Written(), pausedFrom), 1e-6f) << "a paused source is silent";
    src.UnPause();
    h.Frame();
    EXPECT_GT(WaitForSound(pausedFrom, 10), 0.3f) << "and goes on after the pause";

    // The window going to the background silences everything; coming back resumes.
    m->Suspend(true);
    WaitFrames(16384);
    const size_t suspendedFrom = Written().size();
    WaitFrames(8192);
    EXPECT_LT(Peak(Written(), suspendedFrom), 1e-6f);
    m->Suspend(false);

    src.Stop();
    h.Frame();
    m->Update();
    EXPECT_EQ(m->activeVoices(), 0);
    h.engine().DestroyImmediate(&src.gameObject());
    audio.SetBackend(nullptr);
    EXPECT_NE(audio.recorder(), nullptr) << "back to the recording backend";
}

}  // namespace

// The window opens without waiting for the sound device: it is opened after the first frame is on
// screen, and a loop started before then carries over to it.
TEST(DesktopSound, TheDeviceOpensAfterTheFirstFrameAndTakesOverWhatPlays) {
    REQUIRE_X_DISPLAY();
    harness::Harness h;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& audio = h.engine().GetSystem<engine::Audio>();
    engine::RegisterGeneratedClips(audio);
    auto& src = h.engine().CreateObject("Speaker").AddComponent<engine::AudioSource>();
    src.playOnAwake = false;
    src.SetClip(audio.FindClip("engine_loop"));
    src.SetLoop(true);
    src.Play();
    {
        desktop::DesktopGame game(h.engine());
        desktop::DesktopConfig cfg;
        cfg.vsync = false;
        std::string error;
        ASSERT_TRUE(game.Start(cfg, &error)) << error;
        EXPECT_FALSE(game.hasAudioDevice()) << "nothing waits for the device before the first frame";
        for (int i = 0; i < 300 && !game.hasAudioDevice(); ++i) {
            game.RunFrame(1.0 / 60.0);
            SDL_Delay(5);
        }
        if (!game.hasAudioDevice()) {
            unsetenv("SDL_AUDIODRIVER");
            GTEST_SKIP() << "SDL's dummy audio driver is not available";
        }
        EXPECT_TRUE(h.Logged("sound on"));
        EXPECT_EQ(game.audio()->activeVoices(), 1) << "the loop started before the device plays on it";
        game.RunFrame(1.0 / 60.0);
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(h.Errors(), 0);
}
