/*
 * Turns SDL events into queued calls on the engine's input model. Handle is the way in for each
 * event; it converts positions, looks up keys and buttons, and drops what has no counterpart. One
 * controller is active at a time: OpenPad and ClosePad keep its handle, instance id and held
 * buttons in step, and events from other pads are ignored. Touches go through a small slot table
 * that gives each finger a stable index from its press to its release. Start comes first, since it
 * sets the touch hints and opens the controller subsystem.
 */
#include "platform/desktop/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/input/Input.h"

namespace desktop {

using engine::Key;
using engine::Vec2;

namespace {

// `ok` is the only sign of an unmapped button: the A returned in that case is also a real answer,
// so the caller has to test `ok` before using the result.
engine::GamepadButton PadButtonOf(Uint8 b, bool& ok) {
    ok = true;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return engine::GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return engine::GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return engine::GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return engine::GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return engine::GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return engine::GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return engine::GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return engine::GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return engine::GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return engine::GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return engine::GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return engine::GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return engine::GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return engine::GamepadButton::RightStick;
        default: ok = false; return engine::GamepadButton::A;
    }
}

// Scales window coordinates to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 150) becomes (200, 900). The max with 1 keeps a window of size zero from
// dividing by zero.
Vec2 ToPixels(float x, float y, const PointerSpace& s) {
    const float sx = static_cast<float>(s.pixelWidth) / std::max(1, s.windowWidth);
    const float sy = static_cast<float>(s.pixelHeight) / std::max(1, s.windowHeight);
    return {x * sx, (static_cast<float>(s.windowHeight) - y) * sy};
}

}  // namespace

// The pad is closed while its subsystem still runs. SDL as a whole is shut down only if this
// object started the controller part and no other subsystem is left, so a window still in use
// elsewhere is not pulled down.
SdlInput::~SdlInput() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (started_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlInput::Start() {
    if (started_) return;
    // The input model turns touches into the mouse itself; SDL doing it too would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On failure `started_` stays false, so a later call tries again and the destructor does not
    // undo a start that never happened. The touch hints above hold either way.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::LogWarning(std::string("game controllers unavailable: ") + SDL_GetError());
        return;
    }
    started_ = true;
    // A pad that fails to open leaves `pad_` null, so the loop goes on to the next device.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
}

void SdlInput::OpenPad(int deviceIndex) {
    if (pad_) return;  // the first pad drives the game; others wait until it goes
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    pad_ = pad;
    // Button, axis and removal events name a pad by its instance id, not by the device index used
    // to open it, so the id is what has to be kept for matching.
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    padHeld_.fill(false);
    const char* name = SDL_GameControllerName(pad);
    engine::Log(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInput::ClosePad(SDL_JoystickID instance, engine::Input& input) {
    if (!pad_ || instance != padId_) return;
    // Let go of whatever the pad held, so nothing stays pressed after it is unplugged.
    for (int b = 0; b < engine::kGamepadButtonCount; ++b)
        if (padHeld_[b]) input.QueueGamepadButton(static_cast<engine::GamepadButton>(b), false);
    // No axis values are remembered here, so every axis is set back to rest; otherwise a stick
    // held over at the moment of unplugging would keep its last value.
    for (int a = 0; a < engine::kGamepadAxisCount; ++a) input.QueueGamepadAxis(static_cast<engine::GamepadAxis>(a), 0.f);
    SDL_GameControllerClose(pad_);
    // Cleared before the search below, because OpenPad returns at once while a pad is set. Another
    // pad already plugged in then takes over.
    pad_ = nullptr;
    padId_ = -1;
    engine::Log("game controller disconnected");
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
}

// Finds the slot index for an SDL finger id, taking the lowest free slot if `create` is set. With
// fingers in slots 0 and 1, lifting the first frees 0 for the next press while the other stays 1.
// Gives -1 for an unknown finger or a full table.
int SdlInput::Finger(SDL_FingerID id, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].id == id) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {true, id};
            return static_cast<int>(i);
        }
    return -1;  // more fingers than the model tracks
}

// Frees the slot for reuse. Handle calls this after queuing the touch's end, since the index
// belongs to that finger until then.
void SdlInput::ReleaseFinger(SDL_FingerID id) {
    for (auto& f : fingers_)
        if (f.used && f.id == id) f.used = false;
}

bool SdlInput::Rumble(float strength, int milliseconds) {
    if (!pad_) return false;
    // Clamped before the conversion, because a float outside the range of Uint16 has no defined
    // result; 0.5 gives 32767. Both motors get the same strength, and a negative duration becomes
    // 0 instead of a huge unsigned number.
    const auto s = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 0xFFFF);
    return SDL_GameControllerRumble(pad_, s, s, static_cast<Uint32>(std::max(milliseconds, 0))) == 0;
}

// Letters, digits and F1 to F12 are mapped by offset: SDLK_d is SDLK_a + 3, so it gives Key::A +
// 3. This holds only while those runs stay consecutive and in the same order in engine::Key.
Key SdlInput::KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back key
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_DELETE: return Key::Delete;
        default: return Key::None;
    }
}

// True means the event is of a kind handled here, even if nothing was queued, as for a key repeat,
// an unmapped key or a pad that is not the active one.
bool SdlInput::Handle(const SDL_Event& e, engine::Input& input, const PointerSpace& space) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;  // held keys are held, not pressed again
            const Key k = KeyOf(e.key.keysym.sym);
            if (k != Key::None) input.QueueKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT: input.QueueText(e.text.text); return true;
        case SDL_MOUSEMOTION:
            // The finger cases below already report this touch, so a mouse event SDL made from it
            // is dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            if (SDL_GetRelativeMouseMode()) {  // the cursor is held: motion only looks around
                // Subtracting the converted origin cancels the window height that ToPixels adds
                // when flipping y, leaving a scaled movement. At twice the pixel density a yrel of
                // 10 gives -20, as y points up here.
                const engine::Vec2 d = ToPixels(static_cast<float>(e.motion.xrel), 0.f, space) - ToPixels(0.f, 0.f, space);
                const engine::Vec2 dy = ToPixels(0.f, static_cast<float>(e.motion.yrel), space) - ToPixels(0.f, 0.f, space);
                input.QueueMouseLook({d.x, dy.y});
                return true;
            }
            input.QueueMouseMove(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), space));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // The press happens where the button went down, even if no motion came first.
            input.QueueMouseMove(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), space));
            // Other buttons give -1: they still move the pointer but press nothing.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b >= 0) input.QueueMouseButton(static_cast<engine::MouseButton>(b), e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL reports a flipped wheel with its signs reversed; the factor turns them back.
            const float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            input.QueueMouseWheel(Vec2(e.wheel.preciseX, e.wheel.preciseY) * dir);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1 with y down, so they scale straight to the drawable
            // without ToPixels. A y of 0.25 on a drawable 1200 pixels high becomes 900.
            const Vec2 p(e.tfinger.x * static_cast<float>(space.pixelWidth), (1.f - e.tfinger.y) * static_cast<float>(space.pixelHeight));
            // Only a press may claim a slot. Movement or release of a finger that never got one,
            // such as an eleventh, finds nothing and is ignored.
            const int id = Finger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            if (e.type == SDL_FINGERDOWN) {
                input.QueueTouchBegin(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.QueueTouchMove(id, p);
            } else {
                input.QueueTouchEnd(id, p);
                ReleaseFinger(e.tfinger.fingerId);
            }
            return true;
        }
        // `which` is a device index when a pad is added but an instance id when it is removed,
        // hence the different parameters of the two methods.
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which, input); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != padId_) return true;
            bool ok = false;
            const engine::GamepadButton b = PadButtonOf(e.cbutton.button, ok);
            if (!ok) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Remembered so that ClosePad can release the button if the pad goes away while it is
            // down.
            padHeld_[static_cast<size_t>(b)] = down;
            input.QueueGamepadButton(b, down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != padId_) return true;
            // The raw range is -32768 to 32767, so the lowest value divides to slightly below -1
            // and is clamped.
            const float v = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: input.QueueGamepadAxis(engine::GamepadAxis::LeftX, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: input.QueueGamepadAxis(engine::GamepadAxis::LeftY, -v); break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX: input.QueueGamepadAxis(engine::GamepadAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: input.QueueGamepadAxis(engine::GamepadAxis::RightY, -v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.QueueGamepadAxis(engine::GamepadAxis::LeftTrigger, std::max(v, 0.f)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.QueueGamepadAxis(engine::GamepadAxis::RightTrigger, std::max(v, 0.f)); break;
                default: break;
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace desktop
