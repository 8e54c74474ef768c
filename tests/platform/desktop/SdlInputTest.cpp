// Input through SDL's real event queue (SDL_PushEvent, and a virtual game controller SDL drives
// itself), into the engine's input model and the interface widgets. No window is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "harness/Harness.h"
#include "platform/desktop/SdlInput.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

namespace {

namespace ui = engine::ui;
using engine::Vec2;

// Drives input the way the running game gets it. The helpers queue SDL events, and Frame hands
// them through SdlInput to the engine's input model before the engine advances. Nothing a helper
// pushes is seen until the next Frame, so a test pushes, runs a frame and then checks.
struct SdlInputFixture : ::testing::Test {
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "SDL events: " << SDL_GetError();
        sdl.Start();
        // Throws away whatever start-up left in the queue, so that a test begins with an empty
        // one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    engine::Input& in() { return h.engine().GetSystem<engine::Input>(); }
    /// SDL's queue into the model, then one engine frame.
    void Frame() {
        // The queue is emptied before the engine's frame, so a press pushed beforehand shows as a
        // new press once this returns.
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Handle(e, in(), space);
        h.Frame();
    }
    // SDL copies the event into its queue, so passing a local is fine. It returns 1 when the event
    // was queued, 0 when filtered out and a negative number on error.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The event starts zeroed, so its repeat field stays 0 and the press counts as a fresh one.
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    // SDL_Event is a union whose motion and button members have different layouts, so the type
    // decides which one is filled in. Coordinates are in the window, with y running downwards.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // Finger positions are fractions of the window from 0 to 1, not pixels: 0.5, 0.5 is its
    // middle.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    /// A canvas at the reference size (canvas units are pixels at 1280x720).
    engine::GameObject& Canvas() {
        engine::Engine::BuildScope scope(h.engine());
        engine::GameObject& c = h.engine().CreateObject("Canvas");
        c.AddComponent<ui::Canvas>();
        return c;
    }

    harness::Harness h;
    desktop::SdlInput sdl;
    // Window size first, then size in pixels. They are equal here, so positions pass unscaled
    // until a test changes this.
    desktop::PointerSpace space{1280, 720, 1280, 720};
};

// Each row goes through a press, a held frame, a release and an idle frame. All rows share one
// input model, so each must leave its button up for the next.
TEST_F(SdlInputFixture, NamedButtonsMapAsListed) {
    struct Case {
        const char* what;
        const char* button;
        std::function<void(SdlInputFixture&, bool)> act;
    };
    // The inner lambda captures the key by value because it outlives the call that made it.
    auto key = [](SDL_Keycode k) { return [k](SdlInputFixture& f, bool down) { f.Key(k, down); }; };
    const Case cases[] = {
        {"Enter", "Submit", key(SDLK_RETURN)},
        {"keypad Enter", "Submit", key(SDLK_KP_ENTER)},
        {"Space", "Submit", key(SDLK_SPACE)},
        {"Escape", "Cancel", key(SDLK_ESCAPE)},
        {"a phone's back key", "Cancel", key(SDLK_AC_BACK)},
        {"left Ctrl", "Fire1", key(SDLK_LCTRL)},
        {"left click", "Fire1",
         [](SdlInputFixture& f, bool down) { f.Mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, 100, 100); }},
        {"a tap", "Fire1", [](SdlInputFixture& f, bool down) { f.Finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, 77, 0.5f, 0.5f); }},
    };
    for (const Case& c : cases) {
        c.act(*this, true);
        Frame();
        EXPECT_TRUE(in().GetButtonDown(c.button)) << c.what << " presses " << c.button;
        // Asks whether the others are held, not just newly pressed, so a button stuck from an
        // earlier row is caught too. The names are compared as strings, since comparing the
        // pointers would not compare the text.
        for (const char* other : {"Submit", "Cancel", "Fire1"})
            if (std::string(other) != c.button) {
                EXPECT_FALSE(in().GetButton(other)) << c.what << " is not " << other;
            }
        // No event is pushed before this frame: the button must stay held while its press edge
        // goes away.
        Frame();
        EXPECT_TRUE(in().GetButton(c.button)) << c.what << " held";
        EXPECT_FALSE(in().GetButtonDown(c.button)) << c.what << ": one press, one frame";
        c.act(*this, false);
        Frame();
        EXPECT_TRUE(in().GetButtonUp(c.button)) << c.what << " released";
        // Lets the release edge pass before the next row starts.
        Frame();
    }
}

TEST_F(SdlInputFixture, DrivingKeysAndHeldKeysDoNotRepeat) {
    struct Case {
        SDL_Keycode key;
        const char* axis;
        float raw;
    };
    const Case axes[] = {{SDLK_w, "Vertical", 1}, {SDLK_UP, "Vertical", 1},     {SDLK_s, "Vertical", -1},
                         {SDLK_a, "Horizontal", -1}, {SDLK_RIGHT, "Horizontal", 1}};
    for (const Case& c : axes) {
        Key(c.key, true);
        Frame();
        EXPECT_EQ(in().GetAxisRaw(c.axis), c.raw) << SDL_GetKeyName(c.key);
        Key(c.key, false);
        Frame();
        // The raw axis is back at exactly 0 in the frame of the release, with no easing out.
        EXPECT_EQ(in().GetAxisRaw(c.axis), 0.f);
    }
    for (auto [sdlKey, key] : {std::pair{SDLK_r, engine::Key::R}, {SDLK_PAGEUP, engine::Key::PageUp},
                               {SDLK_PAGEDOWN, engine::Key::PageDown}, {SDLK_SPACE, engine::Key::Space}})
        EXPECT_EQ(desktop::SdlInput::KeyOf(sdlKey), key);

    // The system's key repeat while a key is held is not a new press.
    Key(SDLK_SPACE, true);
    Frame();
    EXPECT_TRUE(in().GetKeyDown(engine::Key::Space));
    // Built by hand because Key leaves the repeat field at 0.
    SDL_Event rep{};
    rep.type = SDL_KEYDOWN;
    rep.key.keysym.sym = SDLK_SPACE;
    rep.key.repeat = 1;
    Push(rep);
    Frame();
    EXPECT_FALSE(in().GetKeyDown(engine::Key::Space));
    // The repeat must not end the hold either: the key still reads as down, just not as newly
    // pressed.
    EXPECT_TRUE(in().GetKey(engine::Key::Space));
}

TEST_F(SdlInputFixture, AClickCallsTheButtonOnceAndADragMovesTheSlider) {
    engine::GameObject& canvas = Canvas();
    int clicks = 0;
    // Kept outside the block below because the slider's value is read after the building is done.
    ui::Slider* slider = nullptr;
    {
        engine::Engine::BuildScope scope(h.engine());
        engine::GameObject& b = h.engine().CreateObject("Play", &canvas);
        // The offset is from the canvas centre at (640, 360), with y upwards, so the button covers
        // x 540 to 740 and y 420 to 500.
        ui::RectOf(b).SetSizeDelta({200, 80});
        ui::RectOf(b).SetAnchoredPosition({0, 100});  // centre (640, 460) on screen
        b.AddComponent<ui::Image>();
        b.AddComponent<ui::Button>().onClick.AddListener([&clicks] { ++clicks; });

        engine::GameObject& s = h.engine().CreateObject("Volume", &canvas);
        ui::RectOf(s).SetSizeDelta({400, 40});
        ui::RectOf(s).SetAnchoredPosition({0, -100});  // spans x 440..840 at y 260
        s.AddComponent<ui::Image>();
        slider = &s.AddComponent<ui::Slider>();
    }
    Frame();
    // Window coordinates run downwards: screen y 460 is window y 260.
    Mouse(SDL_MOUSEMOTION, 640, 260);
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 260);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 640, 260);
    Frame();
    // An idle frame after the release, so that a click reported a second time would show in the
    // count.
    Frame();
    EXPECT_EQ(clicks, 1) << "one click per press and release";

    // A high-DPI window: half as many screen coordinates as pixels.
    space = {640, 360, 1280, 720};
    // Doubled, (320, 130) becomes (640, 260) in pixels, which is the button's centre once y is
    // turned upwards. Unscaled, x 320 would miss the button, whose left edge is at 540.
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 130);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 320, 130);
    Frame();
    EXPECT_EQ(clicks, 2) << "positions scale from window coordinates to pixels";
    space = {1280, 720, 1280, 720};

    // Window y 460 is screen y 260, the slider's middle. It starts at x 440 and is 400 wide, so x
    // 460 gives 20 / 400 = 0.05.
    Mouse(SDL_MOUSEBUTTONDOWN, 460, 460);
    Frame();
    EXPECT_NEAR(slider->value(), 0.05f, 0.02f) << "a slider jumps to the press";
    // One move per frame, as in a real drag, ending at x 820, where the value is 380 / 400 = 0.95.
    for (int x = 500; x <= 820; x += 40) {
        Mouse(SDL_MOUSEMOTION, x, 460);
        Frame();
    }
    Mouse(SDL_MOUSEBUTTONUP, 820, 460);
    Frame();
    EXPECT_NEAR(slider->value(), 0.95f, 0.02f) << "and follows the drag";
    EXPECT_EQ(clicks, 2);

    // A real finger takes the same path.
    Finger(SDL_FINGERDOWN, 5, 640.f / 1280, 260.f / 720);
    // The fractions 640 / 1280 and 260 / 720 name the same spot as the mouse click on the button.
    // Press and release carry the same finger id, which ties them together.
    Frame();
    Finger(SDL_FINGERUP, 5, 640.f / 1280, 260.f / 720);
    Frame();
    EXPECT_EQ(clicks, 3);
}

TEST_F(SdlInputFixture, GameControllerPlugsInDrivesAndUnplugs) {
    // A pad that exists just inside SDL, with the full set of controller axes and buttons and no
    // hats. The result is a device index, or negative on failure.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "SDL cannot make a virtual controller: " << SDL_GetError();
    // Polling makes SDL deliver the event that announces the new device.
    Frame();
    ASSERT_TRUE(sdl.hasGamepad()) << "the plugged-in pad is opened from the hot-plug event";
    // SDL finds a joystick by instance id only once it has been opened, so this lookup has to
    // follow the frame and the check above.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);

    struct Case {
        SDL_GameControllerButton button;
        const char* named;
    };
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, "Submit"}, Case{SDL_CONTROLLER_BUTTON_B, "Cancel"},
                          Case{SDL_CONTROLLER_BUTTON_START, "Cancel"}, Case{SDL_CONTROLLER_BUTTON_X, "Fire1"}}) {
        // This only sets the pad's state. SDL turns the change into an event when Frame polls, so
        // the mapping is exercised from the device upwards.
        SDL_JoystickSetVirtualButton(joy, c.button, 1);
        Frame();
        EXPECT_TRUE(in().GetButtonDown(c.named)) << SDL_GameControllerGetStringForButton(c.button);
        SDL_JoystickSetVirtualButton(joy, c.button, 0);
        Frame();
        EXPECT_TRUE(in().GetButtonUp(c.named));
    }
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // SDL's stick axis is negative when pushed up, while the engine's Vertical is positive, so the
    // sign must flip on the way.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
    Frame();
    EXPECT_TRUE(in().GetButtonDown("Fire1")) << "the right trigger fires";
    EXPECT_NEAR(in().GetAxisRaw("Vertical"), 1.f, 0.01f) << "stick up is +1";
    // Both go back to rest so that neither adds to the unplugging check. The change arrives with
    // the next Frame.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 0);

    // Unplugged while A is held: the press ends instead of sticking.
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    Frame();
    EXPECT_TRUE(in().GetButton("Submit"));
    // The test sets no release for A, so Submit has to end through the unplugging itself.
    SDL_JoystickDetachVirtual(index);
    Frame();
    EXPECT_FALSE(sdl.hasGamepad());
    EXPECT_FALSE(in().GetButton("Submit"));
}

}  // namespace
