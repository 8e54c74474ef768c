// The whole way from the first launch into a transport level and back to the main menu with the
// keyboard alone, and again with the gamepad alone: arrows / the pad move the selection, Enter / A
// press, Escape / B go back (and on the main menu open the quit dialog). No pointer event is sent.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"

namespace {

namespace ui = engine::ui;
using engine::GamepadButton;
using engine::Key;
using engine::ui::MoveDirection;

enum class Device { Keyboard, Gamepad };

struct Walker {
    harness::Harness h;
    Device device;
    explicit Walker(Device d) : device(d) { velmorin::RegisterScenes(h.engine()); }

    engine::Input& in() { return h.engine().GetSystem<engine::Input>(); }
    ui::EventSystem& es() { return ui::EventSystem::Get(); }

    void PadPress(GamepadButton b) {
        in().QueueGamepadButton(b, true);
        h.Frame();
        in().QueueGamepadButton(b, false);
        h.Frame();
    }
    void Move(MoveDirection d) {
        if (device == Device::Keyboard) {
            const Key keys[] = {Key::Left, Key::Right, Key::Up, Key::Down};
            harness::PressKey(h, keys[static_cast<int>(d)]);
        } else {
            const GamepadButton pads[] = {GamepadButton::DpadLeft, GamepadButton::DpadRight, GamepadButton::DpadUp,
                                          GamepadButton::DpadDown};
            PadPress(pads[static_cast<int>(d)]);
        }
    }
    void Submit() { device == Device::Keyboard ? harness::PressKey(h, Key::Enter) : PadPress(GamepadButton::A); }
    void Back() { device == Device::Keyboard ? harness::PressKey(h, Key::Escape) : PadPress(GamepadButton::B); }

    /// The shown button named `name` that a player could reach, or null.
    ui::Button* Reachable(const std::string& name) {
        for (ui::Selectable* s : es().selectables())
            if (s->gameObject().name == name && es().Reachable(*s))
                if (auto* b = dynamic_cast<ui::Button*>(s)) return b;
        return nullptr;
    }

    /// Moves the selection onto `name` with direction presses only, then presses it.
    testing::AssertionResult Activate(const std::string& name, double waitSeconds = 6) {
        ui::Button* target = nullptr;
        if (!h.RunUntil([&] { return (target = Reachable(name)) != nullptr; }, waitSeconds))
            return testing::AssertionFailure() << "no reachable '" << name << "' in scene "
                                               << h.engine().scenes().activeSceneName();
        for (int step = 0; step < 40 && es().selected() != target; ++step) {
            const ui::Selectable* cur = es().selected();
            if (!cur || !es().Reachable(*cur)) {
                Move(MoveDirection::Down);  // the first press shows the selection
                continue;
            }
            const engine::Vec2 d = target->rectTransform().ScreenRect().center() - cur->rectTransform().ScreenRect().center();
            const MoveDirection along = std::fabs(d.x) >= std::fabs(d.y) ? (d.x > 0 ? MoveDirection::Right : MoveDirection::Left)
                                                                        : (d.y > 0 ? MoveDirection::Up : MoveDirection::Down);
            Move(along);
            if (es().selected() == cur) {  // nothing that way: go round by the other axis
                const MoveDirection across = std::fabs(d.x) >= std::fabs(d.y)
                                                 ? (d.y > 0 ? MoveDirection::Up : MoveDirection::Down)
                                                 : (d.x > 0 ? MoveDirection::Right : MoveDirection::Left);
                Move(across);
            }
        }
        if (es().selected() != target)
            return testing::AssertionFailure() << "cannot move the selection onto '" << name << "' (at "
                                               << (es().selected() ? harness::PathOf(es().selected()->gameObject()) : "nothing")
                                               << ")";
        // Counted outside the button: a click that loads another scene takes the button with it.
        auto clicked = std::make_shared<int>(0);
        target->onClick.AddListener([clicked] { ++*clicked; });
        Submit();
        if (*clicked != 1) return testing::AssertionFailure() << "'" << name << "' did not click";
        return testing::AssertionSuccess();
    }

    bool InScene(const std::string& scene, double seconds) {
        return h.RunUntil([&] { return h.engine().scenes().activeSceneName() == scene; }, seconds);
    }
    bool Shown(const std::string& name) {
        engine::GameObject* o = h.engine().Find(name);
        return o && o->activeInHierarchy();
    }
};

class KeyboardWalk : public ::testing::TestWithParam<Device> {};

TEST_P(KeyboardWalk, FromTheFirstScreenIntoALevelAndBack) {
    Walker w(GetParam());
    auto& e = w.h.engine();
    e.scenes().LoadScene(0);
    w.h.Seconds(1);
    ASSERT_TRUE(w.Activate("OkButton"));
    ASSERT_TRUE(w.InScene("MainMenuVelmorin", 20));

    // The daily reward: claim day 1, then back closes the panel.
    ASSERT_TRUE(w.Activate("Day1"));
    w.h.Seconds(1.5);
    EXPECT_EQ(w.h.store().GetInt("Cash"), 100);
    w.Back();
    w.h.Seconds(1);
    EXPECT_FALSE(w.Shown("DailyRewardPanel"));

    // Back on the main menu asks whether to quit; back again stays.
    w.Back();
    w.h.Seconds(0.5);
    EXPECT_TRUE(w.Shown("ExitPanel"));
    w.Back();
    w.h.Seconds(0.5);
    EXPECT_FALSE(w.Shown("ExitPanel"));

    ASSERT_TRUE(w.Activate("Play"));
    ASSERT_TRUE(w.Activate("Missions"));
    ASSERT_TRUE(w.InScene("SelectionVelmorin", 8));
    ASSERT_TRUE(w.Activate("Card0"));
    w.h.Seconds(1);
    ASSERT_TRUE(w.Activate("Slide"));  // whichever level the list shows
    ASSERT_TRUE(w.InScene("Player_selection", 6));
    ASSERT_TRUE(w.Activate("Play"));
    ASSERT_TRUE(w.InScene("PoliceCarTransportGameplay", 8));

    // The level's intro, then driving; back pauses, and the pause panel's HOME leads to the menu.
    // The level's intro (and on a level with nobody to fight, the all-clear message), each
    // answered with the keys, until the car can be driven.
    bool driving = false;
    for (int step = 0; step < 12 && !driving; ++step) {
        ASSERT_TRUE(w.h.RunUntil([&] { return w.Reachable("Ok") || w.Reachable("StartEngine") || w.Reachable("Pause"); }, 30));
        if (w.Reachable("Pause")) {
            driving = true;
        } else {
            ASSERT_TRUE(w.Activate(w.Reachable("Ok") ? "Ok" : "StartEngine"));
            w.h.Seconds(1.5);
        }
    }
    ASSERT_TRUE(driving) << "the intro never let the car go";
    // Back pauses, back again resumes; the pause panel's HOME leads to the menu.
    w.Back();
    w.h.Frames(2);
    EXPECT_TRUE(w.Shown("PausePanel"));
    w.Back();  // back on the pause panel resumes
    w.h.Frames(2);
    EXPECT_FALSE(w.Shown("PausePanel"));
    w.Back();
    w.h.Frames(2);
    ASSERT_TRUE(w.Activate("Home"));
    // HOME leads to the mode cards; back from there, screen by screen, to the main menu, where
    // back asks whether to quit.
    ASSERT_TRUE(w.InScene("SelectionVelmorin", 12));
    for (int i = 0; i < 4 && w.h.engine().scenes().activeSceneName() != "MainMenuVelmorin"; ++i) {
        w.h.Seconds(1);
        w.Back();
        w.h.Seconds(1);
    }
    ASSERT_TRUE(w.InScene("MainMenuVelmorin", 12));
    w.h.Seconds(1.5);
    w.Back();
    w.h.Seconds(0.5);
    EXPECT_TRUE(w.Shown("ExitPanel"));
    EXPECT_EQ(w.h.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, KeyboardWalk, ::testing::Values(Device::Keyboard, Device::Gamepad),
                         [](const auto& d) { return d.param == Device::Keyboard ? "Keyboard" : "Gamepad"; });

}  // namespace
