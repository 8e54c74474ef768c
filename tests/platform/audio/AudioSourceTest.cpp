/*
 * Checks how audio sources play, pause, loop, overlap one-shots and stop, by moving game time
 * forward through a harness and then comparing two views: what the source itself reports and which
 * calls the recording backend kept. Most tests share the fixture's harness and its helper for
 * building a source, while the two that loop over whole scenarios build a new harness for each
 * case. Positions after a run of time are compared with a small tolerance, and those read straight
 * after Play are compared exactly. The last test drives the recorder directly, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "harness/Harness.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/HeadlessAudioBackend.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioOp;
using engine::AudioSource;

namespace {

class AudioTest : public ::testing::Test {
protected:
    harness::Harness h;
    engine::Audio& audio() { return h.engine().GetSystem<engine::Audio>(); }
    // Dereferences the recorder without a check, so the harness engine must be running with the
    // recording backend.
    engine::HeadlessAudioBackend& rec() { return *audio().recorder(); }

    // Built inside a scope, as a scene does, so fields are set before the source wakes up.
    AudioSource& Source(const char* name, AudioClipPtr clip, bool loop = false, bool playOnAwake = false,
                        engine::GameObject* parent = nullptr) {
        // The scope closes when the function returns, so a source built with playOnAwake is
        // already playing when the caller gets the reference.
        engine::Engine::BuildScope scope(h.engine());
        auto& s = h.engine().CreateObject(name, parent).AddComponent<AudioSource>();
        s.SetClip(std::move(clip));
        s.SetLoop(loop);
        s.playOnAwake = playOnAwake;
        return s;
    }
};

}  // namespace

TEST_F(AudioTest, NonLoopingSourceEndsAtTheClipLengthAndLoopingGoesOn) {
    struct Case {
        bool loop;
        float pitch;
    };
    // The end comes after length / pitch seconds of real time.
    for (const Case c : {Case{false, 1.f}, Case{true, 1.f}, Case{false, 2.f}, Case{true, 2.f}}) {
        // A new engine for each case keeps sources and elapsed time of one case out of the next.
        harness::Harness run;
        auto& s = run.engine().CreateObject("Music").AddComponent<AudioSource>();
        s.SetClip(AudioClip::Create("track", 1.f));
        s.SetLoop(c.loop);
        s.SetPitch(c.pitch);
        s.Play();
        // With pitch 2 the 1 s clip ends after 0.5 s. At 0.45 s the position is 0.9; at 0.55 s a
        // loop has played 1.1 s of clip and stands at 0.1, which is 0.05 × 2.
        const double end = 1.0 / c.pitch;
        run.Seconds(end - 0.05);
        EXPECT_TRUE(s.isPlaying()) << "loop " << c.loop << " pitch " << c.pitch;
        EXPECT_NEAR(s.time(), (end - 0.05) * c.pitch, 1e-3);
        run.Seconds(0.1);
        EXPECT_EQ(s.isPlaying(), c.loop) << "loop " << c.loop << " pitch " << c.pitch;
        if (c.loop)
            EXPECT_NEAR(s.time(), 0.05 * c.pitch, 1e-3) << "a loop starts over from the clip's start";
        else
            EXPECT_EQ(s.time(), 0.f);
    }
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainVoiceAndEndOnTheirOwn) {
    auto& s = Source("Sfx", AudioClip::Create("music", 10.f), true);
    s.SetVolume(0.8f);
    const AudioClipPtr click = AudioClip::Create("click", 0.5f), fanfare = AudioClip::Create("fanfare", 1.f);
    s.Play();
    s.PlayOneShot(click);
    s.PlayOneShot(click, 0.5f);
    s.PlayOneShot(fanfare);
    EXPECT_EQ(s.oneShotCount(), 3);
    EXPECT_EQ(rec().Count(AudioOp::PlayOneShot, "click", "Sfx"), 2);
    EXPECT_FLOAT_EQ(rec().Last(AudioOp::PlayOneShot)->value, 0.8f);
    // Calls are indexed from zero over everything recorded: Play is 0, the first click 1, the
    // half-volume click 2. Its value is 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(rec().Calls()[2].value, 0.4f) << "volume × volume scale";

    // After 0.6 s the 0.5 s clicks have ended and the 1 s fanfare has not; the next 0.5 s brings
    // the total to 1.1 s and ends it as well.
    h.Seconds(0.6);
    EXPECT_EQ(s.oneShotCount(), 1) << "both clicks are over, the fanfare is not";
    h.Seconds(0.5);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(s.isPlaying()) << "the looping main voice is untouched by one-shots";
    EXPECT_GT(s.time(), 1.f);

    // The main voice is stopped first, otherwise its loop would keep isPlaying true and hide what
    // the one-shot does.
    s.Stop();
    s.PlayOneShot(click);
    EXPECT_TRUE(s.isPlaying()) << "a one-shot alone counts as playing";
    h.Seconds(0.6);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio().activeSourceCount(), 0u) << "a silent source is not stepped";

    // No time passes between the requests, so none of them ends by itself and only the cap can
    // hold the count below 20.
    for (int i = 0; i < 20; ++i) s.PlayOneShot(click);
    EXPECT_EQ(s.oneShotCount(), static_cast<int>(AudioSource::kMaxOneShots));
    s.Stop();
    EXPECT_EQ(s.oneShotCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioTest, PauseKeepsThePositionUntilUnPause) {
    auto& s = Source("Music", AudioClip::Create("track", 2.f));
    s.Play();
    h.Seconds(0.5);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Three seconds is longer than the whole 2 s clip, so a position that still moved would show
    // up as an ended source.
    h.Seconds(3);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3) << "a paused clip neither moves nor ends";
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    h.Seconds(1);
    EXPECT_NEAR(s.time(), 1.5f, 1e-3);
    // The position goes from 1.5 to 2.1 s, past the clip's end, which shows that the time spent
    // paused was not counted.
    h.Seconds(0.6);
    EXPECT_FALSE(s.isPlaying());
    // Counted before the second Pause further down, which would add another call.
    EXPECT_EQ(rec().Count(AudioOp::Pause, "", "Music"), 1);
    EXPECT_EQ(rec().Count(AudioOp::Resume, "", "Music"), 1);

    // Play on a paused source starts over.
    s.Play();
    h.Seconds(0.5);
    s.Pause();
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // No frame runs after Play, so the position must be exactly zero; a resumed clip would stand
    // at 0.5.
    EXPECT_EQ(s.time(), 0.f);
}

TEST_F(AudioTest, ListenerPauseHoldsSourcesAndVolumeIsClamped) {
    auto& music = Source("Music", AudioClip::Create("track", 2.f));
    auto& menu = Source("Menu", AudioClip::Create("menu", 2.f));
    menu.ignoreListenerPause = true;
    music.Play();
    menu.Play();
    h.Seconds(0.5);

    engine::AudioListener::SetPause(true);
    // Created and started while the listener is already paused, to cover a Play that has to wait
    // as well as one that is interrupted.
    auto& late = Source("Late", AudioClip::Create("late", 1.f));
    late.Play();
    h.Seconds(1);
    EXPECT_FALSE(music.isPlaying()) << "held by the listener";
    EXPECT_NEAR(music.time(), 0.5f, 1e-3);
    EXPECT_TRUE(menu.isPlaying()) << "ignores the listener's pause";
    EXPECT_NEAR(menu.time(), 1.5f, 1e-3);
    EXPECT_FALSE(late.isPlaying()) << "started during the pause, waits for its end";

    engine::AudioListener::SetPause(false);
    // Checked without running a frame: lifting the pause must show in isPlaying at once.
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(late.isPlaying());
    // Music goes on from 0.5 to 1.0, while the late source starts counting from zero and reaches
    // 0.5.
    h.Seconds(0.5);
    EXPECT_NEAR(music.time(), 1.f, 1e-3);
    EXPECT_NEAR(late.time(), 0.5f, 1e-3);

    struct Case {
        float in, out;
    };
    // Volumes are held to the range 0 to 1 and NaN becomes 0. NaN needs its own case because each
    // ordering comparison with it is false, so a clamp built from comparisons alone would let it
    // through.
    for (const Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1.f}, Case{-1.f, 0.f}, Case{std::nanf(""), 0.f}}) {
        engine::AudioListener::SetVolume(c.in);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.out);
        EXPECT_FLOAT_EQ(rec().Last(AudioOp::Listener)->value, c.out);
        music.SetVolume(c.in);
        EXPECT_FLOAT_EQ(music.volume(), c.out);
    }
    // The loop above leaves the volume at 0, so it is raised first; otherwise muting would change
    // nothing that can be seen. Unmuting must bring back 0.6, so mute may not overwrite the stored
    // volume.
    music.SetVolume(0.6f);
    music.SetMute(true);
    EXPECT_FLOAT_EQ(rec().Last(AudioOp::Volume)->value, 0.f) << "mute plays silently";
    EXPECT_TRUE(music.isPlaying());
    music.SetMute(false);
    EXPECT_FLOAT_EQ(rec().Last(AudioOp::Volume)->value, 0.6f);
}

TEST_F(AudioTest, TimeScaleZeroDoesNotStopSound) {
    // The scale is set before the source exists and stays at zero throughout, so the 1 s clip can
    // only end if audio runs on unscaled time.
    h.engine().time().SetTimeScale(0);
    auto& s = Source("Sfx", AudioClip::Create("fail", 1.f));
    s.Play();
    h.Seconds(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-3);
    h.Seconds(0.6);
    EXPECT_FALSE(s.isPlaying()) << "the clip ends on real time";
}

TEST_F(AudioTest, DisablingDeactivatingOrDestroyingStops) {
    enum class Action { DisableComponent, DeactivateObject, DeactivateParent, Destroy };
    for (Action a : {Action::DisableComponent, Action::DeactivateObject, Action::DeactivateParent, Action::Destroy}) {
        harness::Harness run;
        auto& parent = run.engine().CreateObject("Vehicle");
        // Declared outside the block because the build scope has to close, and the source wake up,
        // before Play is called below.
        AudioSource* s;
        {
            engine::Engine::BuildScope scope(run.engine());
            s = &run.engine().CreateObject("Engine", &parent).AddComponent<AudioSource>();
            s->SetClip(AudioClip::Create("engine", 2.f));
            s->SetLoop(true);
            s->playOnAwake = false;
        }
        s->Play();
        // A looping main voice and a one-shot are both active, yet the switch-off is expected to
        // record a single Stop for the source.
        s->PlayOneShot(AudioClip::Create("horn", 1.f));
        run.Frames(3);
        ASSERT_TRUE(s->isPlaying());
        switch (a) {
            case Action::DisableComponent: s->SetEnabled(false); break;
            case Action::DeactivateObject: s->gameObject().SetActive(false); break;
            case Action::DeactivateParent: parent.SetActive(false); break;
            case Action::Destroy: run.engine().Destroy(&s->gameObject()); break;
        }
        run.Frame();
        auto* recorder = run.engine().GetSystem<engine::Audio>().recorder();
        EXPECT_EQ(recorder->Count(AudioOp::Stop, "", "Engine"), 1) << static_cast<int>(a);
        EXPECT_EQ(run.engine().GetSystem<engine::Audio>().activeSourceCount(), 0u);
        // After Destroy the pointer may no longer be read, so this case ends with the checks that
        // go through the engine.
        if (a == Action::Destroy) continue;
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->oneShotCount(), 0);
        // All three switches are turned back on whichever one was off, so the same lines serve the
        // three remaining cases.
        s->SetEnabled(true);
        s->gameObject().SetActive(true);
        parent.SetActive(true);
        run.Frames(2);
        EXPECT_FALSE(s->isPlaying()) << "without playOnAwake it stays silent when it comes back";
    }
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceComesBack) {
    auto& group = h.engine().CreateObject("All Audio Sources");
    auto& engineSound = Source("EngineSound", AudioClip::Create("idle", 1.f), true, true, &group);
    auto& silent = Source("Silent", AudioClip::Create("other", 1.f), false, false, &group);
    EXPECT_TRUE(engineSound.isPlaying());
    EXPECT_FALSE(silent.isPlaying());
    group.SetActive(false);
    EXPECT_FALSE(engineSound.isPlaying());
    group.SetActive(true);
    EXPECT_TRUE(engineSound.isPlaying());
    // One Play comes from the first wake-up and one from the group's return; the test itself never
    // calls Play on this source.
    EXPECT_EQ(rec().Count(AudioOp::Play, "idle", "EngineSound"), 2);
    EXPECT_FALSE(rec().Played("other"));

    // A switched-off source refuses to play, with one log line however often it is asked.
    group.SetActive(false);
    // Play and PlayOneShot are both refused and share one warning, so two calls still give a count
    // of 1.
    silent.Play();
    silent.PlayOneShot(AudioClip::Create("x", 1.f));
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_EQ(h.Warnings("cannot play while it is disabled or inactive"), 1);
}

TEST_F(AudioTest, ChangingTheClipStopsAndPlayStartsFromTheStart) {
    auto& s = Source("Music", AudioClip::Create("menu", 5.f), true);
    s.Play();
    h.Seconds(1);
    s.SetClip(AudioClip::Create("game0", 5.f));
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    // The old clip had reached 1 s; none of that position may carry over to the new one.
    EXPECT_EQ(s.time(), 0.f);
    h.Seconds(0.5);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3);
    EXPECT_EQ(rec().Last(AudioOp::Play)->clip, "game0");

    auto& empty = Source("Empty", nullptr);
    // A null clip is allowed on a source: Play does nothing but warn, and the second call adds no
    // second line.
    empty.Play();
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_EQ(h.Warnings("has no clip to play"), 1);
}

TEST_F(AudioTest, ClipRegistryAndGeneratedClips) {
    // Length is values / channels / rate: 22050 / 1 / 22050 = 1 s here, and 44100 / 2 / 44100 =
    // 0.5 s for the stereo clip, whose samples() counts 22050 per channel.
    auto tone = AudioClip::FromFloat("tone", std::vector<float>(22050, 0.25f), 1, 22050);
    auto stereo = AudioClip::FromPcm16("click", std::vector<int16_t>(44100, 100), 2, 44100);
    EXPECT_FLOAT_EQ(tone->length(), 1.f);
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    EXPECT_EQ(stereo->samples(), 22050);
    EXPECT_EQ(stereo->format(), engine::SampleFormat::Int16);

    audio().RegisterClip(tone);
    audio().RegisterClip(stereo);
    EXPECT_EQ(audio().FindClip("tone"), tone);
    EXPECT_EQ(audio().FindClip("nope"), nullptr);
    EXPECT_EQ(audio().FindClip("nope"), nullptr);
    EXPECT_EQ(h.Warnings("no clip named 'nope'"), 1) << "a missing clip is logged once";

    // Registering a second clip under a known name replaces the first, so the count stays at 2 and
    // lookups return the new pointer.
    auto replacement = AudioClip::Create("tone", 2.f);
    audio().RegisterClip(replacement);
    EXPECT_EQ(audio().FindClip("tone"), replacement);
    EXPECT_EQ(audio().clipCount(), 2u);
}

TEST(AudioRecorder, KeepsOnlyTheLatestCalls) {
    // Room for 8 calls: of the 100 values 0 to 99 the oldest are dropped and 92 to 99 remain, in
    // order. The total still counts the dropped ones.
    engine::HeadlessAudioBackend rec(8);
    auto clip = AudioClip::Create("c", 1.f);
    for (int i = 0; i < 100; ++i) rec.SetVolume({1, "S"}, static_cast<float>(i));
    EXPECT_EQ(rec.size(), 8u);
    EXPECT_EQ(rec.totalCalls(), 100u);
    const auto calls = rec.Take();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_FLOAT_EQ(calls.front().value, 92.f);
    EXPECT_FLOAT_EQ(calls.back().value, 99.f);
    EXPECT_EQ(rec.size(), 0u);
    // Take has emptied the recorder, so this also shows that it goes on recording afterwards. The
    // call gets a raw pointer; the clip stays owned by the test.
    rec.PlayOneShot({1, "S"}, {clip.get(), 0.5f});
    EXPECT_TRUE(rec.Played("c", "S"));
    EXPECT_FALSE(rec.Played("c", "Other"));
}
