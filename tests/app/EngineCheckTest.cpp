// The engine-check screen the velmorin command shows while the game has no scenes: it builds,
// runs headless, and its controls do what they say.
#include <gtest/gtest.h>

#include "../../app/EngineCheck.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/audio/SoundSynth.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/HeadlessAudioBackend.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/RectTransform.h"

// Loads the screen on a headless engine and drives it through simulated clicks, a drag and a key
// press. Sound is judged by what the audio recorder logged, so no audio device is needed.
TEST(EngineCheck, RunsHeadlessAndAnswersItsControls) {
    harness::Harness h;
    auto& audio = h.engine().GetSystem<engine::Audio>();
    engine::RegisterGeneratedClips(audio);
    velmorin::app::RegisterEngineCheck(h.engine());
    ASSERT_TRUE(h.engine().scenes().LoadScene(velmorin::app::kEngineCheckScene));
    // Lets the freshly loaded scene run before its objects are looked up and the car's starting
    // position is taken.
    h.Frames(2);
    engine::GameObject* car = h.engine().Find("Car");
    ASSERT_NE(car, nullptr);
    const float z0 = car->transform().position().z;
    h.Seconds(1);
    EXPECT_NE(car->transform().position().z, z0) << "the car drives";
    EXPECT_EQ(h.Errors(), 0);
    EXPECT_TRUE(audio.recorder()->Played("music_menu")) << "menu music starts";

    EXPECT_TRUE(harness::Click(h, "Canvas/Panel/Settings"));
    EXPECT_TRUE(audio.recorder()->Played("coin"));
    EXPECT_TRUE(harness::Click(h, "Canvas/Panel/Play"));
    EXPECT_TRUE(audio.recorder()->Played("button_click"));
    EXPECT_GE(audio.recorder()->Count(engine::AudioOp::Pause), 1) << "PLAY pauses the music";
    engine::GameObject* volume = h.FindPath("Canvas/Panel/Volume");
    ASSERT_NE(volume, nullptr);
    const engine::ui::Rect track = engine::ui::RectOf(*volume).ScreenRect();
    // The drag starts mid-track and ends 50 units beyond the left edge, so the slider is pulled to
    // its low end whatever the track's width. The check allows anything under 0.2 rather than
    // demanding exactly 0.
    harness::Drag(h, {track.center().x, track.center().y}, {track.min.x - 50, track.center().y});
    EXPECT_LT(engine::AudioListener::volume(), 0.2f) << "the slider is the master volume";

    // Checked before the key press, so that the true value afterwards can only come from Escape
    // and not from an earlier click.
    EXPECT_FALSE(engine::Device::QuitRequested());
    harness::PressKey(h, engine::Key::Escape);
    EXPECT_TRUE(engine::Device::QuitRequested());
}
