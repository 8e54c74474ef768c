#pragma once
// Named buttons and axes: which raw sources make up "Submit", "Horizontal" and the rest.
// The default table (Defaults()):
//
//   button    keys                          mouse / touch     gamepad
//   Submit    Enter, KeypadEnter, Space     -                 A
//   Cancel    Escape                        -                 B, Back, Start
//   Fire1     LeftCtrl, RightCtrl           left, any touch   X, right trigger > 0.5
//   Fire2     LeftAlt, RightAlt             right             Y, left trigger > 0.5
//   Fire3     LeftShift, RightShift         middle            -
//   Jump      Space                         -                 A
//
//   axis         negative / positive keys         stick / other
//   Horizontal   Left, A / Right, D, d-pad        left stick X
//   Vertical     Down, S / Up, W, d-pad           left stick Y (+ up)
//   Mouse X/Y    -                                mouse movement x 0.1 per pixel
//   Mouse ScrollWheel                             wheel y x 0.1 per notch
//
// Backspace is not a cancel key: it edits text on the desktop, and the phone's back key arrives
// as Escape. Key axes move toward their target at `sensitivity` units per second, fall back at
// `gravity`, and jump through zero when reversed (`snap`); sticks are read as they are, past the
// dead zone. A button's edges follow the combined held state, so holding Enter and then pressing
// the pad's A is one press, not two.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/input/InputTypes.h"

namespace engine {

struct InputSource {
    enum class Kind : uint8_t { Key, Mouse, Pad, PadAxisAbove, PadAxisBelow, AnyTouch };
    Kind kind = Kind::Key;
    uint8_t code = 0;
    float threshold = 0.5f;

    static InputSource Of(Key k) { return {Kind::Key, static_cast<uint8_t>(k), 0.f}; }
    static InputSource Of(MouseButton b) { return {Kind::Mouse, static_cast<uint8_t>(b), 0.f}; }
    static InputSource Of(GamepadButton b) { return {Kind::Pad, static_cast<uint8_t>(b), 0.f}; }
    static InputSource Above(GamepadAxis a, float t) { return {Kind::PadAxisAbove, static_cast<uint8_t>(a), t}; }
    static InputSource Below(GamepadAxis a, float t) { return {Kind::PadAxisBelow, static_cast<uint8_t>(a), t}; }
    static InputSource AnyTouch() { return {Kind::AnyTouch, 0, 0.f}; }
};

struct AxisDef {
    enum class Kind : uint8_t { Buttons, MouseX, MouseY, Wheel };
    Kind kind = Kind::Buttons;
    std::vector<InputSource> negative, positive;
    /// Analog stick read alongside the buttons; Count for none.
    GamepadAxis stick = GamepadAxis::Count;
    float gravity = 3.f;
    float sensitivity = 3.f;
    float deadZone = 0.19f;
    bool snap = true;
    /// Scale of mouse and wheel axes per pixel / notch.
    float mouseScale = 0.1f;
};

class InputMap {
public:
    struct ButtonState {
        std::vector<InputSource> sources;
        bool held = false, down = false, up = false;
    };
    struct AxisState {
        AxisDef def;
        float value = 0.f, raw = 0.f;
        float keyValue = 0.f;  // the smoothed key part
    };

    /// Adds or replaces a named button.
    void DefineButton(std::string name, std::vector<InputSource> sources);
    /// Adds or replaces a named axis.
    void DefineAxis(std::string name, AxisDef def);
    const ButtonState* FindButton(std::string_view name) const;
    const AxisState* FindAxis(std::string_view name) const;
    /// The first keyboard key of a named button, or Key::None.
    Key FirstKey(std::string_view button) const;

    /// The table above.
    static InputMap Defaults();

    /// Transparent string hash, so lookups by string_view allocate nothing.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

private:
    friend class Input;
    std::unordered_map<std::string, ButtonState, Hash, std::equal_to<>> buttons_;
    std::unordered_map<std::string, AxisState, Hash, std::equal_to<>> axes_;
};

}  // namespace engine
