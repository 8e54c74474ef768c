/*
 * Runs the sound manager in a harness with a music source, a sound source and a few made-up clips.
 * Its first frame publishes the shared instance, writes full volume for music and sound to the
 * store and starts the menu music, so the tests step one frame before they look at anything. The
 * rest covers volume changes across a restart, overlapping button sounds, bad track and volume
 * arguments, and the button sound with no manager present.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "state/SoundsManager.h"

using velmorin::SoundsManager;

namespace {

// The manager as the first scene holds it: two sources and a few clips.
SoundsManager& MakeManager(harness::Harness& h) {
    auto& e = h.engine();
    engine::Engine::BuildScope build(e);
    auto& o = e.CreateObject("SoundsManager");
    auto& music = e.CreateObject("Music", &o).AddComponent<engine::AudioSource>();
    music.SetLoop(true);
    music.playOnAwake = false;
    auto& sound = e.CreateObject("Sound", &o).AddComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    // The sources and clips are assigned while the build scope is still open. It closes on return,
    // and the manager's start is seen in the caller's next frame.
    auto& sm = o.AddComponent<SoundsManager>();
    sm.musicSource = &music;
    sm.soundSource = &sound;
    sm.menuBG = engine::AudioClip::Create("menu", 30, 1, 44100);
    sm.gameBG = {engine::AudioClip::Create("game0", 40, 1, 44100)};
    sm.buttonPress = engine::AudioClip::Create("click", 0.1f, 1, 44100);
    return sm;
}

}  // namespace

TEST(SoundsManager, StartWritesTheDefaultVolumesAndPlaysMenuMusic) {
    harness::Harness h;
    h.store().SetFloat("MusicVolume", 0.2f);  // an earlier run's choice is overwritten at start
    SoundsManager& sm = MakeManager(h);
    h.Frame();
    EXPECT_EQ(SoundsManager::Get(), &sm);
    EXPECT_FLOAT_EQ(h.store().GetFloat("SoundVolume"), 1.0f);
    EXPECT_FLOAT_EQ(h.store().GetFloat("MusicVolume"), 1.0f);
    EXPECT_TRUE(sm.musicSource->isPlaying());
    EXPECT_EQ(sm.musicSource->clip()->name(), "menu");
    // The text is matched as the manager logs it, odd capitals and trailing space included.
    EXPECT_TRUE(h.Logged("pLAYmUSIC "));
    EXPECT_TRUE(sm.gameObject().survivesLoads());
}

TEST(SoundsManager, MusicSliderVolumeIsStoredButTheNextRunStartsAtTheDefault) {
    harness::Harness h;
    SoundsManager& sm = MakeManager(h);
    h.Frame();
    // One call has to reach three places: the stored preference, the playing source and the
    // manager's own default volume.
    sm.Set_MusicVolume(0.3f);
    EXPECT_FLOAT_EQ(h.store().GetFloat("MusicVolume"), 0.3f);
    EXPECT_FLOAT_EQ(sm.musicSource->volume(), 0.3f);
    EXPECT_FLOAT_EQ(sm.defaultMusicSourceVolume, 0.3f);
    h.Restart();
    EXPECT_FLOAT_EQ(h.store().GetFloat("MusicVolume"), 0.3f) << "kept across the restart";
    // The restarted run needs a manager of its own. The store still holds 0.3 at this point, and
    // the new manager's first frame overwrites it with 1.0.
    SoundsManager& again = MakeManager(h);
    h.Frame();
    EXPECT_FLOAT_EQ(again.musicSource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(h.store().GetFloat("MusicVolume"), 1.0f);
}

TEST(SoundsManager, QuickPressesOverlapAndBadInputIsContained) {
    harness::Harness h;
    SoundsManager& sm = MakeManager(h);
    h.Frame();
    velmorin::PlayButtonSound();
    velmorin::PlayButtonSound();
    // Both presses fall in the same frame, so a count of 2 shows that the second does not replace
    // the first.
    EXPECT_EQ(sm.soundSource->oneShotCount(), 2);
    sm.PlayMusic_Game(3);  // only track 0 exists
    EXPECT_EQ(h.Errors("no game track 3"), 1);
    EXPECT_EQ(sm.musicSource->clip()->name(), "menu") << "the menu music keeps playing";
    sm.PlayMusic_Game(0);
    EXPECT_EQ(sm.musicSource->clip()->name(), "game0");
    sm.Set_SoundVolume(7.f);
    // The value 7 does not reach the store, which stays within 0..1, and the bad input leaves
    // exactly one warning.
    EXPECT_FLOAT_EQ(h.store().GetFloat("SoundVolume"), 1.f);
    EXPECT_EQ(h.Warnings("outside 0..1"), 1);
}

TEST(SoundsManager, WithoutAManagerTheButtonSoundIsSkipped) {
    harness::Harness h;
    // The instance is shared by the whole process, so this also relies on managers from earlier
    // tests being gone.
    EXPECT_EQ(SoundsManager::Get(), nullptr);
    velmorin::PlayButtonSound();  // nothing to play, nothing breaks
    EXPECT_EQ(h.Errors(), 0);
}
