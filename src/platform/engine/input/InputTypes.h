#pragma once
// Raw input vocabulary shared by the input model, its backends and the interface widgets.
// Screen positions are in pixels with the origin at the bottom-left corner and y up, the same
// convention as the interface layout (backends that get y-down coordinates flip them).
#include <cstdint>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

/// Keyboard keys the game and its backends know.
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Up, Down, Left, Right,
    Space, Enter, KeypadEnter, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    PageUp, PageDown, Home, End, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// Letter key for 'a'..'z' / 'A'..'Z', digit key for '0'..'9', otherwise Key::None.
constexpr Key KeyForChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - '0'));
    return Key::None;
}
/// Readable key name ("A", "PageUp", "F5"), for log lines and tests.
std::string_view KeyName(Key key);

/// Mouse buttons by their usual numbers.
enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

/// Buttons of the (first) game controller, laid out like the common pad: A bottom, B right,
/// X left, Y top.
enum class GamepadButton : uint8_t {
    A, B, X, Y,
    LeftShoulder, RightShoulder,
    Back, Start,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftStick, RightStick,
    Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

/// Analog controls of the game controller. Sticks read -1..1 with +X right and +Y up (pushed
/// away from the player); triggers read 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen as seen during the current frame.
struct Touch {
    /// Stable for the life of the touch; ids are reused after the finger is lifted.
    int fingerId = 0;
    /// Pixels, origin bottom-left.
    Vec2 position{0.f};
    /// Where the finger came down.
    Vec2 startPosition{0.f};
    /// Movement since the previous frame, pixels.
    Vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
    /// True for the touch the mouse stands in for.
    bool fromMouse = false;
};

}  // namespace engine
