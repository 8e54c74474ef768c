/*
 * Checks the input system through whole frames: a test queues raw events, steps the harness, then
 * reads the state of that frame. Queued events take effect in the next frame's input phase, so a
 * read meant to see them needs a Frame in between. The cases cover press and release edges, named
 * buttons, axes, touches, the coupling between mouse and touch, loss of focus, and limits on
 * events and text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "harness/Harness.h"
#include "platform/engine/input/Input.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// h has to stay above in: members are initialised in order of declaration, and in is bound to a
// system that belongs to h's engine.
struct InputWorld {
    harness::Harness h;
    Input& in = h.engine().GetSystem<Input>();
};

// down and up mark the frame of a change and held is the state itself. A press frame reads {true,
// true, false}, a later held frame {false, true, false} and the release frame {false, false,
// true}.
struct Edges {
    bool down, held, up;
};

Edges KeyEdges(const Input& in, Key k) { return {in.GetKeyDown(k), in.GetKey(k), in.GetKeyUp(k)}; }
Edges ButtonEdges(const Input& in, const char* b) { return {in.GetButtonDown(b), in.GetButton(b), in.GetButtonUp(b)}; }

// where is needed to tell the checks apart, since a failure is reported at the lines in this
// helper and not at the caller's.
void ExpectEdges(Edges got, Edges want, const std::string& where) {
    EXPECT_EQ(got.down, want.down) << where << ": down";
    EXPECT_EQ(got.held, want.held) << where << ": held";
    EXPECT_EQ(got.up, want.up) << where << ": up";
}

}  // namespace

TEST(Input, KeyEdgesAreReportedInExactlyOneFrame) {
    InputWorld w;
    w.in.QueueKey(Key::A, true);
    ExpectEdges(KeyEdges(w.in, Key::A), {false, false, false}, "queued, not yet applied");
    w.h.Frame();
    ExpectEdges(KeyEdges(w.in, Key::A), {true, true, false}, "press frame");
    w.h.Frame();
    ExpectEdges(KeyEdges(w.in, Key::A), {false, true, false}, "held frame");
    w.in.QueueKey(Key::A, true);  // key repeat from the backend is not a new press
    w.h.Frame();
    ExpectEdges(KeyEdges(w.in, Key::A), {false, true, false}, "repeat");
    w.in.QueueKey(Key::A, false);
    w.h.Frame();
    ExpectEdges(KeyEdges(w.in, Key::A), {false, false, true}, "release frame");
    w.h.Frame();
    ExpectEdges(KeyEdges(w.in, Key::A), {false, false, false}, "after");
    EXPECT_FALSE(w.in.GetKey(Key::B));
}

TEST(Input, PressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
    InputWorld w;
    // After both events the key is up again, just as before them, so applying them together would
    // hide the press. The release is held over to the next frame instead.
    w.in.QueueKey(Key::Enter, true);
    w.in.QueueKey(Key::Enter, false);
    w.in.QueueMouseButton(MouseButton::Left, true);
    w.in.QueueMouseButton(MouseButton::Left, false);
    w.h.Frame();
    ExpectEdges(KeyEdges(w.in, Key::Enter), {true, true, false}, "key, frame 1");
    ExpectEdges(ButtonEdges(w.in, "Submit"), {true, true, false}, "Submit, frame 1");
    // The number 0 stands for the left button queued above.
    EXPECT_TRUE(w.in.GetMouseButtonDown(0));
    EXPECT_FALSE(w.in.GetMouseButtonUp(0));
    w.h.Frame();
    ExpectEdges(KeyEdges(w.in, Key::Enter), {false, false, true}, "key, frame 2");
    ExpectEdges(ButtonEdges(w.in, "Submit"), {false, false, true}, "Submit, frame 2");
    EXPECT_FALSE(w.in.GetMouseButtonDown(0));
    EXPECT_TRUE(w.in.GetMouseButtonUp(0));
    w.h.Frame();
    ExpectEdges(ButtonEdges(w.in, "Submit"), {false, false, false}, "Submit, frame 3");
}

TEST(Input, NamedButtonsMapTheirSources) {
    // One source tried against one button. Rows with maps false check that a source leaves the
    // button alone, so the same three steps serve both kinds.
    struct Row {
        const char* button;
        const char* source;
        std::function<void(Input&, bool)> act;
        bool maps;
    };
    // These factories give every source the same shape, where true presses and false releases, so
    // one loop can drive keys, pad, axes, mouse and touch.
    auto key = [](Key k) { return [k](Input& in, bool down) { in.QueueKey(k, down); }; };
    auto pad = [](GamepadButton b) { return [b](Input& in, bool down) { in.QueueGamepadButton(b, down); }; };
    // An axis is released by sending 0. The press value comes from the row: 0.9 on the trigger
    // counts as Fire1 held, 0.3 does not.
    auto axis = [](GamepadAxis a, float v) {
        return [a, v](Input& in, bool down) { in.QueueGamepadAxis(a, down ? v : 0.f); };
    };
    auto mouse = [](MouseButton b) { return [b](Input& in, bool down) { in.QueueMouseButton(b, down); }; };
    // Begin and end use the same finger id, so that the release ends the touch the press started.
    auto touch = [](Input& in, bool down) {
        if (down)
            in.QueueTouchBegin(4, {10, 10});
        else
            in.QueueTouchEnd(4, {10, 10});
    };
    const Row rows[] = {
        {"Submit", "Enter", key(Key::Enter), true},
        {"Submit", "KeypadEnter", key(Key::KeypadEnter), true},
        {"Submit", "Space", key(Key::Space), true},
        {"Submit", "pad A", pad(GamepadButton::A), true},
        {"Submit", "Escape", key(Key::Escape), false},
        {"Cancel", "Escape", key(Key::Escape), true},
        {"Cancel", "pad B", pad(GamepadButton::B), true},
        {"Cancel", "pad Start", pad(GamepadButton::Start), true},
        {"Cancel", "Backspace", key(Key::Backspace), false},
        {"Fire1", "left mouse", mouse(MouseButton::Left), true},
        {"Fire1", "a touch", touch, true},
        {"Fire1", "LeftCtrl", key(Key::LeftCtrl), true},
        {"Fire1", "RightCtrl", key(Key::RightCtrl), true},
        {"Fire1", "pad X", pad(GamepadButton::X), true},
        {"Fire1", "right trigger pulled", axis(GamepadAxis::RightTrigger, 0.9f), true},
        {"Fire1", "right trigger brushed", axis(GamepadAxis::RightTrigger, 0.3f), false},
        {"Fire1", "right mouse", mouse(MouseButton::Right), false},
        {"Fire2", "right mouse", mouse(MouseButton::Right), true},
        {"Jump", "Space", key(Key::Space), true},
        {"Jump", "pad A", pad(GamepadButton::A), true},
        {"Jump", "Enter", key(Key::Enter), false},
    };
    for (const Row& r : rows) {
        // A new world for each row, so that nothing held or smoothed in one row reaches the next.
        InputWorld w;
        const std::string where = std::string(r.button) + " by " + r.source;
        r.act(w.in, true);
        w.h.Frame();
        // With maps false, the expected edges in all three steps are {false, false, false}.
        ExpectEdges(ButtonEdges(w.in, r.button), {r.maps, r.maps, false}, where + ", press");
        w.h.Frame();
        ExpectEdges(ButtonEdges(w.in, r.button), {false, r.maps, false}, where + ", held");
        r.act(w.in, false);
        w.h.Frame();
        ExpectEdges(ButtonEdges(w.in, r.button), {false, false, r.maps}, where + ", release");
    }
}

TEST(Input, ButtonEdgesFollowTheCombinedHeldState) {
    InputWorld w;
    w.in.QueueKey(Key::Enter, true);
    w.h.Frame();
    EXPECT_TRUE(w.in.GetButtonDown("Submit"));
    w.in.QueueGamepadButton(GamepadButton::A, true);
    w.h.Frame();
    EXPECT_FALSE(w.in.GetButtonDown("Submit")) << "a second source of a held button is not a second press";
    w.in.QueueKey(Key::Enter, false);
    w.h.Frame();
    // Pad A still holds Submit after Enter is let go, so the release edge waits until the last
    // source is up.
    EXPECT_FALSE(w.in.GetButtonUp("Submit"));
    EXPECT_TRUE(w.in.GetButton("Submit"));
    w.in.QueueGamepadButton(GamepadButton::A, false);
    w.h.Frame();
    EXPECT_TRUE(w.in.GetButtonUp("Submit"));
}

TEST(Input, UnknownNamesReadAsNotPressedAndAreLoggedOnce) {
    InputWorld w;
    // A key is held throughout, so the false results come from the unknown name and not from idle
    // input.
    w.in.QueueKey(Key::Enter, true);
    for (int i = 0; i < 3; ++i) {
        w.h.Frame();
        EXPECT_FALSE(w.in.GetButton("Fire9"));
        EXPECT_FALSE(w.in.GetButtonDown("Fire9"));
        EXPECT_EQ(w.in.GetAxis("Sideways"), 0.f);
    }
    // Six reads of this name over three frames give one warning.
    EXPECT_EQ(w.h.Warnings("'Fire9'"), 1);
    EXPECT_EQ(w.h.Warnings("'Sideways'"), 1);
    EXPECT_EQ(w.h.Warnings("'Submit'"), 0);
}

TEST(Input, KeyAxesAreSmoothedAndRawAxesAreNot) {
    InputWorld w;  // 60 frames per second: sensitivity and gravity 3 per second = 0.05 per frame
    w.in.QueueKey(Key::Right, true);
    w.h.Frame();
    EXPECT_EQ(w.in.GetAxisRaw("Horizontal"), 1.f);
    EXPECT_NEAR(w.in.GetAxis("Horizontal"), 0.05f, 1e-4);
    // At 0.05 per frame full deflection takes 20 frames; 26 have run by now, and the value has
    // stopped at exactly 1 and not gone on to 1.3.
    w.h.Frames(25);
    EXPECT_EQ(w.in.GetAxis("Horizontal"), 1.f) << "reaches full deflection in 1/3 s and stays there";

    w.in.QueueKey(Key::Right, false);
    // Ten frames at 0.05 bring the value from 1 down to 0.5.
    w.h.Frames(10);
    EXPECT_EQ(w.in.GetAxisRaw("Horizontal"), 0.f);
    EXPECT_NEAR(w.in.GetAxis("Horizontal"), 0.5f, 1e-3) << "falls back at gravity";

    w.in.QueueKey(Key::A, true);  // reversing jumps through zero
    // The smoothed value was 0.5. It is dropped to 0 and then moved one step to -0.05; without the
    // jump it would read 0.45 and lag behind the new direction.
    w.h.Frame();
    EXPECT_EQ(w.in.GetAxisRaw("Horizontal"), -1.f);
    EXPECT_NEAR(w.in.GetAxis("Horizontal"), -0.05f, 1e-4);

    // A is still down from the step before, so the raw sum is -1 + 1 = 0.
    w.in.QueueKey(Key::D, true);  // both directions cancel out
    w.h.Frame();
    EXPECT_EQ(w.in.GetAxisRaw("Horizontal"), 0.f);

    w.in.QueueKey(Key::W, true);
    w.h.Frame();
    EXPECT_EQ(w.in.GetAxisRaw("Vertical"), 1.f);
}

TEST(Input, SticksAndMouseAxes) {
    struct Row {
        GamepadAxis stick;
        float value;
        const char* axis;
        float expected;
    };
    // The -0.595 row matches a dead zone of 0.19 with the rest stretched to 0..1: (0.595 - 0.19) /
    // (1 - 0.19) = 0.405 / 0.81 = 0.5, with the sign kept.
    const Row rows[] = {
        {GamepadAxis::LeftX, 0.1f, "Horizontal", 0.f},  // inside the dead zone
        {GamepadAxis::LeftX, 1.f, "Horizontal", 1.f},
        {GamepadAxis::LeftX, -0.595f, "Horizontal", -0.5f},  // rescaled past the dead zone
        {GamepadAxis::LeftY, 1.f, "Vertical", 1.f},       // pushed away is up
        {GamepadAxis::LeftY, 7.f, "Vertical", 1.f},       // out-of-range input is clamped
    };
    for (const Row& r : rows) {
        InputWorld w;
        w.in.QueueGamepadAxis(r.stick, r.value);
        w.h.Frame();
        // Stick values are not smoothed like keys: after a single frame GetAxis already gives the
        // same value as GetAxisRaw.
        EXPECT_NEAR(w.in.GetAxis(r.axis), r.expected, 1e-3) << r.axis << " at " << r.value;
        EXPECT_NEAR(w.in.GetAxisRaw(r.axis), r.expected, 1e-3) << r.axis << " raw at " << r.value;
    }

    InputWorld w;
    // A value that is not a number reads back as 0, so it cannot spread through later axis
    // arithmetic.
    w.in.QueueGamepadAxis(GamepadAxis::LeftX, std::nanf(""));
    // Gives the mouse a known position, so the next move is measured from here: 150 - 100 = 50 and
    // 80 - 100 = -20. The axes report a tenth of that, 5 and -2.
    w.in.QueueMouseMove({100, 100});
    w.h.Frame();
    EXPECT_EQ(w.in.GetGamepadAxis(GamepadAxis::LeftX), 0.f);
    w.in.QueueMouseMove({150, 80});
    w.h.Frame();
    EXPECT_NEAR(w.in.GetAxis("Mouse X"), 5.f, 1e-4);
    EXPECT_NEAR(w.in.GetAxis("Mouse Y"), -2.f, 1e-4);
    w.h.Frame();
    EXPECT_EQ(w.in.GetAxis("Mouse X"), 0.f) << "no movement this frame";
}

TEST(Input, TouchPhasesOverALifetime) {
    InputWorld w;
    w.in.QueueTouchBegin(3, {100, 200});
    w.h.Frame();
    ASSERT_EQ(w.in.touchCount(), 1);
    EXPECT_EQ(w.in.GetTouch(0).fingerId, 3);
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(w.in.GetTouch(0).position, Vec2(100, 200));

    // With no event for the finger, the phase goes from Began to Stationary by itself.
    w.h.Frame();
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves in one frame become one change against the last frame's position: 130 - 100 = 30
    // and 180 - 200 = -20. startPosition keeps the point of first contact.
    w.in.QueueTouchMove(3, {110, 190});
    w.in.QueueTouchMove(3, {130, 180});
    w.h.Frame();
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(w.in.GetTouch(0).deltaPosition, Vec2(30, -20));
    EXPECT_EQ(w.in.GetTouch(0).startPosition, Vec2(100, 200));

    w.in.QueueTouchBegin(8, {500, 500});  // a second finger, listed after the first
    w.in.QueueTouchEnd(3, {140, 180});
    // The ended touch stays listed for this one frame so its last position can be read. In the
    // next frame it is gone and finger 8 moves up to index 0, so an index does not identify a
    // finger across frames; fingerId does.
    w.h.Frame();
    ASSERT_EQ(w.in.touchCount(), 2);
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(w.in.GetTouch(0).position, Vec2(140, 180));
    EXPECT_EQ(w.in.GetTouch(1).fingerId, 8);

    w.in.QueueTouchCancel(8);
    w.h.Frame();
    ASSERT_EQ(w.in.touchCount(), 1);
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Canceled);
    w.h.Frame();
    EXPECT_EQ(w.in.touchCount(), 0);
    EXPECT_EQ(w.in.FindTouch(8), nullptr);
}

TEST(Input, QuickTapIsSeenAsBeganThenEnded) {
    InputWorld w;
    w.in.QueueTouchBegin(1, {50, 50});
    // Applied in the same frame, this would leave no frame in which the touch reads Began, so the
    // end is held over, as with a quick key press.
    w.in.QueueTouchEnd(1, {52, 50});
    w.h.Frame();
    ASSERT_EQ(w.in.touchCount(), 1);
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Began);
    w.h.Frame();
    ASSERT_EQ(w.in.touchCount(), 1);
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(w.in.GetTouch(0).position, Vec2(52, 50));
    w.h.Frame();
    EXPECT_EQ(w.in.touchCount(), 0);
}

TEST(Input, TouchCountIsBoundedAndBadIndexesAreSafe) {
    InputWorld w;
    // Three more than fit. The extra fingers are dropped, with one warning for all of them
    // together.
    for (int i = 0; i < Input::kMaxTouches + 3; ++i) w.in.QueueTouchBegin(i, {float(i), 0});
    w.h.Frame();
    EXPECT_EQ(w.in.touchCount(), Input::kMaxTouches);
    EXPECT_EQ(w.h.Warnings("touches at once"), 1);
    // An index past either end of the list gives a touch in phase Canceled, which a caller can
    // handle like one that has finished.
    EXPECT_EQ(w.in.GetTouch(99).phase, TouchPhase::Canceled);
    EXPECT_EQ(w.in.GetTouch(-1).phase, TouchPhase::Canceled);
    w.in.QueueTouchMove(77, {1, 1});  // a finger that never came down
    w.h.Frame();
    EXPECT_EQ(w.in.touchCount(), Input::kMaxTouches);
}

TEST(Input, MouseStandsInForATouch) {
    InputWorld w;
    // Queued before the button, so the simulated touch begins at this point.
    w.in.QueueMouseMove({300, 400});
    w.in.QueueMouseButton(MouseButton::Left, true);
    w.h.Frame();
    ASSERT_EQ(w.in.touchCount(), 1);
    EXPECT_EQ(w.in.GetTouch(0).fingerId, engine::kMousePointerId);
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(w.in.GetTouch(0).position, Vec2(300, 400));
    w.in.QueueMouseMove({320, 400});
    w.h.Frame();
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Moved);
    w.in.QueueMouseButton(MouseButton::Left, false);
    w.h.Frame();
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Ended);
    w.h.Frame();
    EXPECT_EQ(w.in.touchCount(), 0);

    // With simulation off, the same press still reaches the mouse button but adds no touch.
    w.in.SetMouseSimulatesTouch(false);
    w.in.QueueMouseButton(MouseButton::Left, true);
    w.h.Frame();
    EXPECT_EQ(w.in.touchCount(), 0);
    EXPECT_TRUE(w.in.GetMouseButtonDown(0));
}

TEST(Input, FirstTouchDrivesTheMouse) {
    InputWorld w;
    // The mouse can stand in for a touch and a touch can drive the mouse. Both are on here, so the
    // count below checks that the two do not feed each other.
    w.in.QueueTouchBegin(5, {200, 100});
    w.h.Frame();
    EXPECT_TRUE(w.in.GetMouseButtonDown(0));
    EXPECT_TRUE(w.in.mouseDrivenByTouch());
    EXPECT_EQ(w.in.mousePosition(), Vec2(200, 100));
    EXPECT_EQ(w.in.touchCount(), 1) << "the copy in the mouse does not make a second touch";

    w.in.QueueTouchBegin(6, {900, 600});  // a second finger leaves the mouse alone
    w.in.QueueTouchMove(5, {210, 100});
    w.h.Frame();
    EXPECT_EQ(w.in.mousePosition(), Vec2(210, 100));
    // Finger 5 took the mouse, so lifting finger 6 leaves the button held; it goes up when 5 is
    // lifted.
    w.in.QueueTouchEnd(6, {900, 600});
    w.h.Frame();
    EXPECT_TRUE(w.in.GetMouseButton(0));
    w.in.QueueTouchEnd(5, {210, 100});
    w.h.Frame();
    EXPECT_TRUE(w.in.GetMouseButtonUp(0));
}

TEST(Input, LosingFocusReleasesEverything) {
    InputWorld w;
    // One held input of each kind. None of them gets a release event of its own, so the releases
    // below come from the loss of focus.
    w.in.QueueKey(Key::PageUp, true);
    w.in.QueueGamepadButton(GamepadButton::A, true);
    w.in.QueueTouchBegin(2, {10, 10});
    w.h.Frame();
    w.in.QueueFocus(false);
    w.h.Frame();
    EXPECT_FALSE(w.in.focused());
    EXPECT_TRUE(w.in.GetKeyUp(Key::PageUp));
    EXPECT_FALSE(w.in.GetKey(Key::PageUp));
    EXPECT_TRUE(w.in.GetButtonUp("Submit"));
    ASSERT_EQ(w.in.touchCount(), 1);
    // The touch ends as Canceled and not Ended, so code that acts on a finished tap can tell the
    // two apart.
    EXPECT_EQ(w.in.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(Input, EventFloodsKeepMemoryFixed) {
    InputWorld w;
    // The last move has i = 4999, so x ends at 4999 - 3 * 1280 = 1159.
    for (int i = 0; i < 5000; ++i) w.in.QueueMouseMove({float(i % 1280), 5});
    w.h.Frame();
    EXPECT_EQ(w.in.mousePosition(), Vec2(4999 % 1280, 5)) << "moves collapse into the last";
    EXPECT_EQ(w.h.Warnings("events in one frame"), 0);

    // i % 2 picks the key and i % 4 < 2 the state: Y down, X down, Y up, X up, and round again.
    // Each event is a real change, unlike the moves above, so the queue runs past its limit and
    // one warning covers the overflow.
    for (size_t i = 0; i < Input::kMaxQueuedEvents + 10; ++i) w.in.QueueKey(i % 2 ? Key::X : Key::Y, i % 4 < 2);
    w.h.Frame();
    EXPECT_EQ(w.h.Warnings("events in one frame"), 1);
    w.in.QueueKey(Key::Z, true);
    w.h.Frame();
    EXPECT_TRUE(w.in.GetKeyDown(Key::Z)) << "the next frame works normally";

    // One character over the limit drops this string whole instead of cutting it, and "ok" still
    // gets in. The text lasts one frame.
    w.in.QueueText(std::string(Input::kMaxTextPerFrame + 1, 'x'));
    w.in.QueueText("ok");
    w.h.Frame();
    EXPECT_EQ(w.in.inputString(), "ok");
    w.h.Frame();
    EXPECT_EQ(w.in.inputString(), "");
}

TEST(Input, ScreenSizeTiltAndTriggers) {
    InputWorld w;
    EXPECT_EQ(w.in.screenSize(), Vec2(1280, 720));
    const uint32_t v = w.in.screenVersion();
    w.in.QueueScreenSize(800, 600);
    EXPECT_EQ(w.in.screenWidth(), 1280) << "applied in the next input phase";
    w.h.Frame();
    EXPECT_EQ(w.in.screenSize(), Vec2(800, 600));
    // The version goes up by one for the applied size change, so code can compare versions to
    // notice it.
    EXPECT_EQ(w.in.screenVersion(), v + 1);
    // Acts at once, without a frame in between, and raises each side to at least 1, so 0 and -4
    // both become 1.
    w.in.SetScreenSize(0, -4);
    EXPECT_EQ(w.in.screenSize(), Vec2(1, 1));

    w.in.QueueTilt({0.5f, 0.f, -0.8f});
    // A stick may read down to -1, but a trigger's range starts at 0, so -1 is raised to 0.
    w.in.QueueGamepadAxis(GamepadAxis::LeftTrigger, -1.f);
    w.h.Frame();
    EXPECT_EQ(w.in.acceleration(), engine::Vec3(0.5f, 0.f, -0.8f));
    EXPECT_EQ(w.in.GetGamepadAxis(GamepadAxis::LeftTrigger), 0.f) << "triggers read 0..1";
}
