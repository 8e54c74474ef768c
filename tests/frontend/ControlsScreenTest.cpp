// The settings' controls screen: reached and used by keyboard alone and by the pad alone, a new key
// or button binds (and is kept after a restart), a key another action uses swaps, the pause keys are
// refused with a message, and the reset brings back the defaults.
#include <gtest/gtest.h>

#include <string>

#include "MainMenuFixture.h"
#include "platform/engine/input/Bindings.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"

using engine::Action;
using engine::Bindings;
using engine::GamepadButton;
using engine::Key;
using harness::Click;
using harness::PressKey;
using menutest::MenuWorld;

namespace {
const std::string kScreen = "Canvas/ControlsScreen";
const std::string kBox = kScreen + "/Box/";

std::string Selected() {
    const engine::GameObject* o = engine::ui::EventSystem::Get().currentSelectedGameObject();
    return o ? harness::PathOf(*o) : "";
}

void PressPad(MenuWorld& w, GamepadButton b) {
    engine::Input::Get().QueueGamepadButton(b, true);
    w.h.Frame();
    engine::Input::Get().QueueGamepadButton(b, false);
    w.h.Frame();
}

// Steps the selection with Tab until it reaches `path`; false when it never does.
bool TabTo(MenuWorld& w, const std::string& path) {
    for (int i = 0; i < 80; ++i) {
        if (Selected() == path) return true;
        PressKey(w.h, Key::Tab);
    }
    return Selected() == path;
}

void OpenByKeyboard(MenuWorld& w) {
    w.LoadMenu();
    ASSERT_TRUE(TabTo(w, "Canvas/TopBar/Settings"));
    PressKey(w.h, Key::Enter);
    ASSERT_TRUE(w.Active("Canvas/SettingsPanel"));
    ASSERT_TRUE(TabTo(w, "Canvas/SettingsPanel/Box/Keys"));
    PressKey(w.h, Key::Enter);
    ASSERT_TRUE(w.Active(kScreen));
}

std::string Caption(MenuWorld& w, const std::string& slot) { return harness::Text(w.h, kBox + slot + "/Text"); }
}  // namespace

TEST(ControlsScreen, KeyboardAloneRemapsAKeyThatIsKeptAfterARestart) {
    MenuWorld w;
    OpenByKeyboard(w);
    EXPECT_EQ(Caption(w, "DrivingList/DriveHandbrake/Key1"), "Space");

    ASSERT_TRUE(TabTo(w, kBox + "DrivingList/DriveHandbrake/Key1"));
    PressKey(w.h, Key::Enter);
    EXPECT_EQ(Caption(w, "DrivingList/DriveHandbrake/Key1"), "...");
    // While it waits, Tab and the arrows are keys to bind, not moves: H is bound, the screen stays.
    PressKey(w.h, Key::H);
    EXPECT_EQ(Bindings::Get().Of(Action::DriveHandbrake).keys[0], Key::H);
    EXPECT_EQ(Caption(w, "DrivingList/DriveHandbrake/Key1"), "H");
    EXPECT_EQ(harness::Text(w.h, kBox + "Message"), "Handbrake is now H");
    EXPECT_EQ(Selected(), kBox + "DrivingList/DriveHandbrake/Key1");

    // Escape while waiting keeps the key and leaves the screen open; the next Escape goes back.
    PressKey(w.h, Key::Enter);
    PressKey(w.h, Key::Escape);
    EXPECT_EQ(Bindings::Get().Of(Action::DriveHandbrake).keys[0], Key::H);
    EXPECT_TRUE(w.Active(kScreen));
    PressKey(w.h, Key::Escape);
    EXPECT_FALSE(w.Active(kScreen));

    w.Restart(menutest::MorningTicks());
    EXPECT_EQ(Bindings::Get().Of(Action::DriveHandbrake).keys[0], Key::H);
    EXPECT_EQ(Bindings::Get().Of(Action::Jump).keys[0], Key::Space) << "on foot keeps its own keys";
    EXPECT_EQ(w.h.Warnings("controls"), 0);
}

TEST(ControlsScreen, PadAloneReachesTheScreenAndRemapsAButton) {
    MenuWorld w;
    w.LoadMenu();
    // The pad's d-pad moves the selection (first press shows it), A presses.
    for (int i = 0; i < 40 && Selected() != "Canvas/TopBar/Settings"; ++i) {
        PressPad(w, i % 2 ? GamepadButton::DpadUp : GamepadButton::DpadRight);
    }
    ASSERT_EQ(Selected(), "Canvas/TopBar/Settings");
    PressPad(w, GamepadButton::A);
    ASSERT_TRUE(w.Active("Canvas/SettingsPanel"));
    for (int i = 0; i < 40 && Selected() != "Canvas/SettingsPanel/Box/Keys"; ++i)
        PressPad(w, i % 3 == 2 ? GamepadButton::DpadRight : GamepadButton::DpadDown);
    ASSERT_EQ(Selected(), "Canvas/SettingsPanel/Box/Keys");
    PressPad(w, GamepadButton::A);
    ASSERT_TRUE(w.Active(kScreen));

    engine::ui::EventSystem::Get().SetSelectedGameObject(w.Find(kBox + "DrivingList/DriveHandbrake/Pad"));
    PressPad(w, GamepadButton::A);
    PressPad(w, GamepadButton::Y);
    EXPECT_EQ(Bindings::Get().Of(Action::DriveHandbrake).pad, GamepadButton::Y);
    // B while waiting keeps the button; B again leaves the screen.
    PressPad(w, GamepadButton::A);
    PressPad(w, GamepadButton::B);
    EXPECT_EQ(Bindings::Get().Of(Action::DriveHandbrake).pad, GamepadButton::Y);
    EXPECT_TRUE(w.Active(kScreen));
    PressPad(w, GamepadButton::B);
    EXPECT_FALSE(w.Active(kScreen));
}

TEST(ControlsScreen, ConflictsSwapReservedKeysAreRefusedAndResetRestores) {
    MenuWorld w;
    OpenByKeyboard(w);
    // W is Accelerate's; given to Handbrake, Accelerate gets Space in its place.
    ASSERT_TRUE(Click(w.h, kBox + "DrivingList/DriveHandbrake/Key1"));
    PressKey(w.h, Key::W);
    const Bindings& b = Bindings::Get();
    EXPECT_EQ(b.Of(Action::DriveHandbrake).keys[0], Key::W);
    EXPECT_EQ(b.Of(Action::DriveAccelerate).keys[0], Key::Space);
    EXPECT_EQ(harness::Text(w.h, kBox + "Message"), "W was Accelerate; that is now Space");
    EXPECT_EQ(Caption(w, "DrivingList/DriveAccelerate/Key1"), "Space");
    EXPECT_EQ(b.Of(Action::WalkForward).keys[0], Key::W) << "walking is another context";

    // Escape cannot be bound: it cancels the wait. The pad's Start is refused with a message.
    ASSERT_TRUE(Click(w.h, kBox + "DrivingList/DriveHandbrake/Pad"));
    PressPad(w, GamepadButton::Start);
    EXPECT_EQ(b.Of(Action::DriveHandbrake).pad, GamepadButton::A);
    Bindings::Change c = Bindings::Get().BindKey(Action::DriveLeft, 0, Key::Escape);
    EXPECT_FALSE(c.done);
    EXPECT_EQ(c.message, "Escape pauses the game and cannot be bound");
    c = Bindings::Get().BindPad(Action::Jump, GamepadButton::Back);
    EXPECT_FALSE(c.done);

    // Backspace clears a slot.
    ASSERT_TRUE(Click(w.h, kBox + "DrivingList/DriveAccelerate/Key2"));
    PressKey(w.h, Key::Backspace);
    EXPECT_EQ(b.Of(Action::DriveAccelerate).keys[1], Key::None);
    EXPECT_EQ(Caption(w, "DrivingList/DriveAccelerate/Key2"), "-");

    // The on-foot list shows on its tab, with the pad's glyph for face buttons.
    ASSERT_TRUE(Click(w.h, kBox + "OnFoot"));
    EXPECT_TRUE(w.Active(kBox + "OnFootList"));
    EXPECT_FALSE(w.Active(kBox + "DrivingList"));
    EXPECT_EQ(w.Find(kBox + "OnFootList/Reload/Pad/Glyph")->GetComponent<engine::ui::Image>()->sprite, "icon:pad_x");

    ASSERT_TRUE(Click(w.h, kBox + "Reset"));
    for (int i = 0; i < engine::kActionCount; ++i)
        EXPECT_EQ(b.Of(static_cast<Action>(i)), Bindings::Defaults()[static_cast<size_t>(i)]) << engine::Info(static_cast<Action>(i)).id;
    EXPECT_EQ(b.Of(Action::DriveAccelerate).keys[0], Key::W);
    EXPECT_EQ(w.h.store().GetString(Bindings::kStoreKey), b.Serialize());
}

TEST(ControlsScreen, ABrokenStoredTableKeepsTheDefaultsForWhatItCannotUse) {
    MenuWorld w;
    // A known action with a good entry, an unknown action, a made-up key, a reserved pad button,
    // and two actions that share a key.
    w.h.store().SetString(Bindings::kStoreKey,
                          "DriveHandbrake=H,-,Y;Teleport=T,-,-;DriveLeft=Q,Nope,-;Jump=Space,-,Start;"
                          "DriveBrake=J,-,-;DriveRight=J,-,-");
    w.Restart(menutest::MorningTicks());
    const Bindings& b = Bindings::Get();
    EXPECT_EQ(b.Of(Action::DriveHandbrake).keys[0], Key::H);
    EXPECT_EQ(b.Of(Action::DriveHandbrake).pad, GamepadButton::Y);
    EXPECT_EQ(b.Of(Action::DriveLeft).keys[0], Key::A);
    EXPECT_EQ(b.Of(Action::Jump).pad, GamepadButton::A);
    EXPECT_EQ(b.Of(Action::DriveBrake).keys[0], Key::J);
    EXPECT_EQ(b.Of(Action::DriveRight).keys[0], Key::None);
    EXPECT_EQ(w.h.Warnings("controls: stored binding"), 4);
    EXPECT_EQ(w.h.Errors(), 0);
}
