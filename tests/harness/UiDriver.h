#pragma once
// Drives the interface of a running test game the way a player would: through the real input model
// and event system, frame by frame. Positions are screen pixels, origin bottom-left, y up; the
// screen is 1280x720 unless SetScreenSize says otherwise.
//
//   EXPECT_TRUE(harness::Click(h, "Canvas/MainMenu/Play"));
//   EXPECT_EQ(harness::Text(h, "Canvas/Hud/Coins"), "250");
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "harness/Harness.h"
#include "platform/engine/input/InputTypes.h"

namespace harness {

void SetScreenSize(Harness& h, int width, int height);

/// Clicks the control at `path`: fails with a readable message when the object is missing,
/// inactive, has no enabled control, is not interactable, or is covered by another widget at its
/// centre; otherwise presses and releases the pointer at its centre (two frames) and checks that
/// the click went through. Use as a condition: EXPECT_TRUE(Click(h, "...")).
testing::AssertionResult Click(Harness& h, std::string_view path);

/// Pointer press and release at a point: two frames.
void Tap(Harness& h, float x, float y);
void Tap(Harness& h, engine::Vec2 position);
/// Press at `from`, move to `to` in `frames` steps (one frame each), release: frames + 2 frames.
void Drag(Harness& h, engine::Vec2 from, engine::Vec2 to, int frames = 10);

/// Key down, a frame, key up, a frame.
void PressKey(Harness& h, engine::Key key);
/// Key down and a frame; the key stays held until ReleaseKey.
void HoldKey(Harness& h, engine::Key key);
/// Key up and a frame.
void ReleaseKey(Harness& h, engine::Key key);
/// Presses the first key of a named button ("Submit" -> Enter, "Cancel" -> Escape).
testing::AssertionResult PressButton(Harness& h, std::string_view name);

/// The text of the Text component at `path`; records a test failure and returns "" when there is
/// none.
std::string Text(Harness& h, std::string_view path);
/// Centre of the object's rectangle on screen, or (-1, -1) when it has none.
engine::Vec2 ScreenCenter(Harness& h, std::string_view path);
/// "Root/Child/Grandchild" for an object, for messages.
std::string PathOf(const engine::GameObject& object);

}  // namespace harness
