/*
 * Holds the table that maps names such as "Jump" to raw key, mouse, pad and touch sources.
 * Defining a name stores its sources with a cleared state, the lookups return pointers into the
 * same two maps, and the default table is built through the same define calls. No device state is
 * read here; Input is a friend of the class and can reach the maps directly.
 */
#include "platform/engine/input/InputMap.h"

#include <array>

namespace engine {

namespace {
// Indexed by the numeric value of Key, so the order must follow the enum exactly. Leaving a name
// out still compiles: the later names shift by one key and the last entry becomes an empty string.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right",
    "Space", "Enter", "KeypadEnter", "Escape", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "PageUp", "PageDown", "Home", "End", "Insert", "Delete",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
}  // namespace

std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    // Key::Count and values cast from beyond it give "?" instead of reading past the table.
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : std::string_view("?");
}

void InputMap::DefineButton(std::string name, std::vector<InputSource> sources) {
    // Replaces the whole state, not just the sources: a button redefined while held starts again
    // with held, down and up all false.
    buttons_[std::move(name)] = ButtonState{std::move(sources)};
}

void InputMap::DefineAxis(std::string name, AxisDef def) {
    axes_[std::move(name)] = AxisState{std::move(def)};
}

const InputMap::ButtonState* InputMap::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    // The pointer survives later insertions, because unordered_map does not move its elements when
    // it rehashes, but redefining the same name overwrites what it points to.
    return it == buttons_.end() ? nullptr : &it->second;
}

const InputMap::AxisState* InputMap::FindAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : &it->second;
}

// The order of the sources decides: "Submit" from Defaults() gives Enter, not Space. An unknown
// name and a button without keys both give Key::None.
Key InputMap::FirstKey(std::string_view button) const {
    if (const ButtonState* b = FindButton(button))
        for (const InputSource& s : b->sources)
            if (s.kind == InputSource::Kind::Key) return static_cast<Key>(s.code);
    return Key::None;
}

InputMap InputMap::Defaults() {
    using S = InputSource;
    InputMap m;
    m.DefineButton("Submit", {S::Of(Key::Enter), S::Of(Key::KeypadEnter), S::Of(Key::Space),
                              S::Of(GamepadButton::A)});
    m.DefineButton("Cancel", {S::Of(Key::Escape), S::Of(GamepadButton::B), S::Of(GamepadButton::Back),
                              S::Of(GamepadButton::Start)});
    m.DefineButton("Fire1", {S::Of(Key::LeftCtrl), S::Of(Key::RightCtrl), S::Of(MouseButton::Left),
                             S::AnyTouch(), S::Of(GamepadButton::X), S::Above(GamepadAxis::RightTrigger, 0.5f)});
    m.DefineButton("Fire2", {S::Of(Key::LeftAlt), S::Of(Key::RightAlt), S::Of(MouseButton::Right),
                             S::Of(GamepadButton::Y), S::Above(GamepadAxis::LeftTrigger, 0.5f)});
    m.DefineButton("Fire3", {S::Of(Key::LeftShift), S::Of(Key::RightShift), S::Of(MouseButton::Middle)});
    // Space and pad A are also sources of "Submit", so one press feeds both buttons.
    m.DefineButton("Jump", {S::Of(Key::Space), S::Of(GamepadButton::A)});

    AxisDef h;
    h.negative = {S::Of(Key::Left), S::Of(Key::A), S::Of(GamepadButton::DpadLeft)};
    h.positive = {S::Of(Key::Right), S::Of(Key::D), S::Of(GamepadButton::DpadRight)};
    h.stick = GamepadAxis::LeftX;
    m.DefineAxis("Horizontal", h);
    AxisDef v;
    v.negative = {S::Of(Key::Down), S::Of(Key::S), S::Of(GamepadButton::DpadDown)};
    v.positive = {S::Of(Key::Up), S::Of(Key::W), S::Of(GamepadButton::DpadUp)};
    v.stick = GamepadAxis::LeftY;
    m.DefineAxis("Vertical", v);
    AxisDef mx;
    mx.kind = AxisDef::Kind::MouseX;
    m.DefineAxis("Mouse X", mx);
    AxisDef my;
    my.kind = AxisDef::Kind::MouseY;
    m.DefineAxis("Mouse Y", my);
    AxisDef wheel;
    wheel.kind = AxisDef::Kind::Wheel;
    m.DefineAxis("Mouse ScrollWheel", wheel);
    return m;
}

}  // namespace engine
