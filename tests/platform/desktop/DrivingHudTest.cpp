// The driving HUD of a real transport level in a window, with each on-screen control layout: every
// control a thumb works stands inside the lower corner of its side of the screen, is drawn (its
// icon shows where the control stands), and a pressed control looks pressed. The same for the
// on-foot controls. Pictures at 1280x720 and at a wide phone's 2340x1080.
#include <gtest/gtest.h>

#include <SDL.h>

#include "ImageChecks.h"
#include "TransportFixture.h"
#include "XDisplay.h"
#include "harness/UiDriver.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/Window.h"
#include "platform/engine/input/Bindings.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/PromptStrip.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/vehicle/DrivingBehavior.h"

namespace {

namespace ui = engine::ui;
using desktoptest::CountPixels;
using velmorin::testing::TransportRun;
using vehicle::MobileControlType;

struct Layout {
    MobileControlType type;
    const char* name;
    /// Controls worked by the left thumb and by the right thumb.
    std::vector<const char*> left, right;
};

// Built on the first call and then shared. The layout test walks the list twice over: the outer
// pass selects a layout, the inner one checks that the others' controls are gone.
const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {MobileControlType::TouchScreen, "buttons", {"CarController/Buttons/Left", "CarController/Buttons/Right"}, {}},
        {MobileControlType::SteeringWheel, "wheel", {"CarController/SteeringWheel/Wheel"}, {}},
        {MobileControlType::Gyro, "tilt", {"CarController/Tilt/TiltSign"}, {}},
        {MobileControlType::Joystick, "joystick", {"CarController/Joystick/Stick"}, {}},
    };
    return layouts;
}
// These stay on the right-hand side in all four layouts, so they are checked again after each
// change of layout.
const std::vector<const char*> kPedals = {"CarController/Gas", "CarController/Brake", "CarController/Handbrake",
                                          "TransportHud/Hud/Reset"};

/// Within thumb reach: the lower two thirds of the screen and the outer 40 % of its width.
::testing::AssertionResult InCorner(const ui::Rect& r, bool leftSide, float w, float h) {
    // Screen y counts up from the bottom, so the lower part means small y. At 1280x720 a control
    // must end at or below y 480, and lie left of x 512 or right of x 768; at 2340x1080 the limits
    // are 720, 936 and 1404.
    const bool inside = r.min.x >= 0 && r.max.x <= w && r.min.y >= 0 && r.max.y <= h * 2.f / 3.f &&
                        (leftSide ? r.max.x <= 0.4f * w : r.min.x >= 0.6f * w);
    if (inside) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y
                                         << ") is outside the " << (leftSide ? "left" : "right") << " thumb's corner of "
                                         << w << "x" << h;
}

// All three colour channels must be above 200, so white and pale grey count while a strong yellow,
// with its low blue, does not.
bool Light(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// Holds one transport run and the window that draws it, with the window's width and height as the
// test parameter. Start opens the window first and then plays the intro; the on-foot test sets
// both up itself, in another order.
struct DrivingHudTest : ::testing::TestWithParam<std::pair<int, int>> {
    void SetUp() override { REQUIRE_X_DISPLAY(); }
    void Start(int width, int height) {
        run = std::make_unique<TransportRun>(0);
        game = std::make_unique<desktop::DesktopGame>(run->h.engine());
        desktop::DesktopConfig cfg;
        cfg.audio = false;
        cfg.vsync = false;
        cfg.width = width;
        cfg.height = height;
        std::string error;
        // A failed ASSERT leaves only this function, not the test that called it, so callers look
        // at HasFatalFailure before they use the game.
        ASSERT_TRUE(game->Start(cfg, &error)) << error;
        // Has to be on before the frames under test are drawn, because the checks read their
        // pixels back through lastFrame.
        game->SetCaptureFrames(true);
        ASSERT_TRUE(run->PassIntro());
    }
    void TearDown() override {
        // The window was built on the run's engine, so it has to go before the engine does.
        game.reset();
        run.reset();
    }
    void Frames(int n) {
        // A fixed step of 1/60 s makes the result independent of how fast the machine draws; three
        // frames are 50 ms of game time.
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
    }
    ui::Rect RectOf(const char* path) {
        engine::GameObject* o = run->h.FindPath(path);
        // EXPECT is used because ASSERT cannot return from a function that has a result. A missing
        // object therefore records a failure and yields an empty rectangle, and the test goes on.
        EXPECT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        return o ? ui::RectOf(*o).ScreenRect() : ui::Rect{};
    }
    /// The control is drawn: light icon pixels inside its rectangle.
    void ExpectDrawn(const desktop::Image& img, const char* path) {
        const ui::Rect r = RectOf(path);
        const int light = CountPixels(img, r.min.x, r.min.y, r.max.x, r.max.y, Light);
        // More than 4 % of the rectangle must be light: a control of 100 by 100 pixels needs over
        // 400 such pixels.
        EXPECT_GT(light, r.width() * r.height() * 0.04f) << path << " shows no icon";
    }

    std::unique_ptr<TransportRun> run;
    std::unique_ptr<desktop::DesktopGame> game;
};

TEST_P(DrivingHudTest, EachControlLayoutSitsInTheLowerCornersAndIsDrawn) {
    const auto [width, height] = GetParam();
    Start(width, height);
    if (HasFatalFailure()) return;
    // Limits come from the drawable size in pixels, which can differ from the requested window
    // size on a high-density display.
    const float w = static_cast<float>(game->window().drawableWidth()), h = static_cast<float>(game->window().drawableHeight());
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        vehicle::VehicleSettings::SetControlType(layout.type);
        // The HUD gets a few frames to swap its controls and draw them; the image is taken only
        // after that.
        Frames(3);
        const desktop::Image& img = game->lastFrame();
        desktoptest::KeepPicture(img, "hud_" + std::string(layout.name) + "_" + size, run->h.dataDir());
        for (const char* path : layout.left) {
            EXPECT_TRUE(InCorner(RectOf(path), true, w, h)) << path;
            ExpectDrawn(img, path);
        }
        for (const char* path : kPedals) {
            EXPECT_TRUE(InCorner(RectOf(path), false, w, h)) << path;
            ExpectDrawn(img, path);
        }
        // The other layouts' controls are hidden.
        for (const Layout& other : Layouts()) {
            if (other.type == layout.type) continue;
            // With the wheel chosen, for example, both steering buttons, the tilt sign and the
            // stick must be hidden.
            for (const char* path : other.left) EXPECT_FALSE(run->Shown(path)) << path;
        }
    }

    // A finger on the handbrake (the car stands still, so only the control changes): its backing
    // lights up.
    vehicle::VehicleSettings::SetControlType(MobileControlType::TouchScreen);
    Frames(2);
    const ui::Rect hand = RectOf("CarController/Handbrake");
    // The point lies 38 % of the height above the centre: on a control 100 pixels high that is 38
    // up, 12 below the top edge.
    const engine::Vec2 rim{hand.center().x, hand.center().y + hand.height() * 0.38f};  // off the icon
    // Fetches the latest frame on each call, so the same function serves before and after the
    // press. The sum runs from 0 to 765.
    auto brightness = [&] {
        const uint8_t* p = desktoptest::PixelAt(game->lastFrame(), rim.x, rim.y);
        return p[0] + p[1] + p[2];
    };
    const int before = brightness();
    auto& input = run->h.engine().GetSystem<engine::Input>();
    // The finger goes down at the centre while the brightness is read at the rim. The same finger
    // number, 3, has to be used to lift it again.
    input.QueueTouchBegin(3, hand.center());
    Frames(3);
    EXPECT_TRUE(run->h.FindPath("CarController/Handbrake")->GetComponent<ui::Selectable>()->isPressed());
    const int after = brightness();
    EXPECT_GT(after, before + 40) << "a pressed control is drawn lighter";
    input.QueueTouchEnd(3, hand.center());
    Frames(2);
}

TEST_P(DrivingHudTest, OnFootControlsSitInTheLowerCornersAndAreDrawn) {
    const auto [width, height] = GetParam();
    // Played headless to the on-foot part (a window would draw every frame of the drive).
    run = std::make_unique<TransportRun>(0, 0);
    ASSERT_TRUE(run->PlayToOnFoot(200));
    // The fade must be gone before the window opens, or it would cover the controls in the
    // captured picture.
    ASSERT_TRUE(run->h.RunUntil([&] { return !run->Shown("FadeCanvas/Fade"); }, 5));
    game = std::make_unique<desktop::DesktopGame>(run->h.engine());
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    cfg.width = width;
    cfg.height = height;
    std::string error;
    ASSERT_TRUE(game->Start(cfg, &error)) << error;
    game->SetCaptureFrames(true);
    // The window has drawn nothing yet at this point, so frames must run before lastFrame is read.
    Frames(3);
    const float w = static_cast<float>(game->window().drawableWidth()), h = static_cast<float>(game->window().drawableHeight());
    const desktop::Image& img = game->lastFrame();
    desktoptest::KeepPicture(img, "hud_onfoot_" + std::to_string(width) + "x" + std::to_string(height), run->h.dataDir());
    // The movement control is checked for its place only; the four buttons on the right must show
    // their icons too.
    EXPECT_TRUE(InCorner(RectOf("RFPScanvas/Move"), true, w, h));
    for (const char* path : {"RFPScanvas/Fire", "RFPScanvas/Aim", "RFPScanvas/Reload", "RFPScanvas/Jump"}) {
        EXPECT_TRUE(InCorner(RectOf(path), false, w, h)) << path;
        ExpectDrawn(img, path);
    }
}

TEST_P(DrivingHudTest, PromptsShowThePlayersKeysAndThePadsGlyphsWhenThePadIsInUse) {
    const auto [width, height] = GetParam();
    Start(width, height);
    if (HasFatalFailure()) return;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const float w = static_cast<float>(game->window().drawableWidth()), h = static_cast<float>(game->window().drawableHeight());
    auto& keys = engine::Bindings::Get();
    // Rebinds the first slot of the handbrake, so the prompt can show H only if it reads the
    // current binding.
    ASSERT_TRUE(keys.BindKey(engine::Action::DriveHandbrake, 0, engine::Key::H).done);
    Frames(3);
    const char* hand = "CarController/Prompts/Item3Cap0";
    EXPECT_EQ(run->h.FindPath(std::string(hand) + "/Text")->GetComponent<ui::Text>()->text, "H");
    // Prompts are not worked by a thumb, so they need only lie inside the window, not in a corner.
    const auto drawnInside = [&](const desktop::Image& img, const char* path) {
        const ui::Rect r = RectOf(path);
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= w && r.max.y <= h) << path;
        ExpectDrawn(img, path);
    };
    desktoptest::KeepPicture(game->lastFrame(), "prompt_remapped_" + size, run->h.dataDir());
    drawnInside(game->lastFrame(), hand);
    drawnInside(game->lastFrame(), "CarController/Prompts/Item0Cap0");

    // A push of the pad's stick: the prompts turn to its glyphs (A for the handbrake, a stick for steering).
    auto& input = run->h.engine().GetSystem<engine::Input>();
    input.QueueGamepadAxis(engine::GamepadAxis::LeftY, 0.9f);
    Frames(2);
    // The stick returns to rest before the check, so the prompts have to remember the last device
    // used and not follow the stick's present position.
    input.QueueGamepadAxis(engine::GamepadAxis::LeftY, 0.f);
    Frames(3);
    auto* strip = run->h.FindPath("CarController/Prompts")->GetComponent<ui::PromptStrip>();
    ASSERT_TRUE(strip->showingPad());
    EXPECT_EQ(run->h.FindPath(std::string(hand) + "/Glyph")->GetComponent<ui::Image>()->sprite, "icon:pad_a");
    EXPECT_EQ(run->h.FindPath("CarController/Prompts/Item2Cap0/Glyph")->GetComponent<ui::Image>()->sprite, "icon:joystick");
    // The same cap was drawn for the keyboard above; for the pad it shows letters in its text,
    // where the handbrake and steering prompts use an icon.
    EXPECT_EQ(run->h.FindPath("CarController/Prompts/Item0Cap0/Text")->GetComponent<ui::Text>()->text, "RT");
    desktoptest::KeepPicture(game->lastFrame(), "prompt_gamepad_" + size, run->h.dataDir());
    drawnInside(game->lastFrame(), hand);
    // A key again: key caps.
    harness::PressKey(run->h, engine::Key::H);
    Frames(2);
    // The strip fetched earlier is asked again: a single key press must turn it back although the
    // pad is still known to the input.
    EXPECT_FALSE(strip->showingPad());
}

// Each test of the fixture runs once for each size.
INSTANTIATE_TEST_SUITE_P(Sizes, DrivingHudTest, ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& size) {
                             // Gives names such as 1280x720. Test names may hold only letters,
                             // digits and underscores, so the sizes are joined with an x.
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

}  // namespace
