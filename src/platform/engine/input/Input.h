#pragma once
// The input model. A backend (the desktop window, a phone, or a test) queues raw events whenever it
// gets them; once per frame, in the input phase before Update, the queued events are applied in
// order. Game code then reads a stable picture for the whole frame:
//   - GetKeyDown / GetKeyUp / GetMouseButtonDown / GetButtonDown report each press or release in
//     exactly one frame; GetKey / GetButton report the held state.
//   - A press and release that arrive in the same frame are spread over two frames (down and held
//     this frame, up the next), so even a very quick tap is seen as held once.
//   - Named buttons ("Submit", "Cancel", "Fire1", "Jump", ...) and axes ("Horizontal", "Vertical",
//     "Mouse X", ...) read a table of sources; see InputMap.h. Unknown names are logged once each
//     and read as not pressed.
// The mouse can stand in for one touch (finger id kMousePointerId) and the first real touch can
// drive the mouse, so code written for either works with both. Memory is fixed: a bounded event
// queue, at most kMaxTouches touches, fixed key tables.
// Main thread only, like the rest of the engine.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/System.h"
#include "platform/engine/input/InputMap.h"
#include "platform/engine/input/InputTypes.h"

namespace engine {

/// Pointer id of the mouse, and finger id of the touch the mouse stands in for.
inline constexpr int kMousePointerId = -1;

class Input final : public System {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr size_t kMaxQueuedEvents = 1024;
    static constexpr size_t kMaxTextPerFrame = 256;

    explicit Input(Engine& engine);

    /// The input model of the running engine (created on first use).
    static Input& Get();

    // ---- Backend side: queue raw events; they take effect in the next input phase.
    void QueueKey(Key key, bool down);
    /// Pointer position in pixels, origin bottom-left.
    void QueueMouseMove(Vec2 position);
    void QueueMouseButton(MouseButton button, bool down);
    /// Wheel notches since the last event (+y away from the user).
    void QueueMouseWheel(Vec2 delta);
    /// Mouse motion while the cursor is locked (pixels, +y up): it turns the "Mouse X" / "Mouse Y"
    /// axes without moving the pointer.
    void QueueMouseLook(Vec2 delta);
    void QueueTouchBegin(int fingerId, Vec2 position);
    void QueueTouchMove(int fingerId, Vec2 position);
    void QueueTouchEnd(int fingerId, Vec2 position);
    void QueueTouchCancel(int fingerId);
    void QueueGamepadButton(GamepadButton button, bool down);
    /// Sticks -1..1 (+y up), triggers 0..1; values outside are clamped.
    void QueueGamepadAxis(GamepadAxis axis, float value);
    /// Device acceleration in g (a phone lying flat, screen up, reads (0, 0, -1)).
    void QueueTilt(Vec3 acceleration);
    /// Typed text (UTF-8), gathered per frame in inputString().
    void QueueText(std::string_view utf8);
    void QueueScreenSize(int width, int height);
    /// Losing focus releases every held key, button and touch (with their up edges).
    void QueueFocus(bool focused);
    /// Sets the screen size at once (start-up, tests). Sizes below 1 pixel are raised to 1.
    void SetScreenSize(int width, int height);

    /// The game asks for the cursor to be hidden and held (looking around on foot); a desktop
    /// backend then sends mouse motion as QueueMouseLook. Phones have no cursor and ignore it.
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

    // ---- Game side: the state of the current frame.
    bool GetKey(Key key) const { return Idx(key) >= 0 && keys_.held[Idx(key)]; }
    bool GetKeyDown(Key key) const { return Idx(key) >= 0 && keys_.down[Idx(key)]; }
    bool GetKeyUp(Key key) const { return Idx(key) >= 0 && keys_.up[Idx(key)]; }
    /// Any key, mouse button or gamepad button held / pressed this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

    /// Button 0 left, 1 right, 2 middle; other numbers read as not pressed.
    bool GetMouseButton(int button) const { return ValidMouse(button) && mouse_.held[button]; }
    bool GetMouseButtonDown(int button) const { return ValidMouse(button) && mouse_.down[button]; }
    bool GetMouseButtonUp(int button) const { return ValidMouse(button) && mouse_.up[button]; }
    Vec2 mousePosition() const { return mousePosition_; }
    /// Mouse movement during the last frame, pixels.
    Vec2 mouseDelta() const { return mouseDelta_; }
    /// Of this frame's mouse motion, what came while the cursor was held (QueueMouseLook), pixels.
    Vec2 mouseLookDelta() const { return lookDelta_; }
    Vec2 mouseScrollDelta() const { return scrollDelta_; }
    /// True while the mouse state is a copy of the first touch rather than a real mouse.
    bool mouseDrivenByTouch() const { return mouseFromTouch_; }

    bool GetGamepadButton(GamepadButton b) const { return pad_.held[static_cast<int>(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return pad_.down[static_cast<int>(b)]; }
    bool GetGamepadButtonUp(GamepadButton b) const { return pad_.up[static_cast<int>(b)]; }
    float GetGamepadAxis(GamepadAxis a) const { return padAxes_[static_cast<int>(a)]; }

    /// Named buttons of the input map.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// Named axes: smoothed for keys, as-is for sticks and the mouse; -1..1 except mouse axes.
    float GetAxis(std::string_view name) const;
    /// Without smoothing: keys read -1, 0 or 1.
    float GetAxisRaw(std::string_view name) const;

    int touchCount() const { return touchCount_; }
    /// Touch by index 0..touchCount()-1, in the order the fingers came down.
    const Touch& GetTouch(int index) const;
    /// Touch by finger id, or null.
    const Touch* FindTouch(int fingerId) const;

    Vec3 acceleration() const { return acceleration_; }
    /// Text typed during the last frame.
    const std::string& inputString() const { return text_; }
    bool focused() const { return focused_; }

    /// What the player used last: a key or the mouse, the pad (a button, or a stick or trigger
    /// pushed past half way), or a finger. Prompts show the pad's glyphs while it is the pad.
    enum class Device : uint8_t { KeyboardMouse, Gamepad, Touch };
    Device lastDevice() const { return lastDevice_; }
    /// Bumped whenever lastDevice() changes.
    uint32_t deviceVersion() const { return deviceVersion_; }

    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    Vec2 screenSize() const { return {static_cast<float>(screenW_), static_cast<float>(screenH_)}; }
    /// Bumped on every change of the screen size, so layouts can tell cheaply.
    uint32_t screenVersion() const { return screenVersion_; }

    /// The mouse acts as one touch (finger kMousePointerId). On by default, as on the desktop.
    bool mouseSimulatesTouch() const { return mouseSimulatesTouch_; }
    void SetMouseSimulatesTouch(bool on);
    /// The first real touch drives the mouse position and button 0. On by default.
    bool touchesSimulateMouse() const { return touchesSimulateMouse_; }
    void SetTouchesSimulateMouse(bool on) { touchesSimulateMouse_ = on; }

    /// The input map (named buttons and axes). Changes apply from the next frame.
    InputMap& map() { return map_; }
    const InputMap& map() const { return map_; }

    void OnInput() override;

private:
    enum class EvType : uint8_t {
        Key, MouseMove, MouseButton, Wheel, TouchBegin, TouchMove, TouchEnd, TouchCancel,
        PadButton, PadAxis, Tilt, ScreenSize, Focus, MouseLook
    };
    struct Event {
        EvType type;
        uint8_t code = 0;
        bool down = false;
        int id = 0;
        Vec3 v{0.f};
    };
    template <size_t N>
    struct Edges {
        std::bitset<N> held, down, up, releaseNext;
        void BeginFrame();
        void Press(size_t i);
        void Release(size_t i);
        bool Any() const { return held.any(); }
        bool AnyDown() const { return down.any(); }
    };
    struct TouchSlot {
        Touch touch;
        bool pendingEnd = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
    };

    static int Idx(Key key) {
        const int i = static_cast<int>(key);
        return i > 0 && i < kKeyCount ? i : -1;
    }
    static bool ValidMouse(int b) { return b >= 0 && b < kMouseButtonCount; }

    void Push(const Event& e);
    void Apply(const Event& e);
    void ApplyMouseButton(int button, bool down, bool fromTouch);
    void ApplyMouseMove(Vec2 position);
    void ApplyTouchBegin(int fingerId, Vec2 position, bool fromMouse);
    void ApplyTouchMove(int fingerId, Vec2 position);
    void ApplyTouchEnd(int fingerId, Vec2 position, TouchPhase phase);
    void BeginTouchFrame();
    void ReleaseAll();
    TouchSlot* Slot(int fingerId);
    void UpdateNamed(float dt);
    bool SourceHeld(const InputSource& s) const;
    bool SourceDown(const InputSource& s) const;
    const InputMap::ButtonState* Button(std::string_view name) const;
    const InputMap::AxisState* Axis(std::string_view name) const;
    void WarnUnknown(std::string_view kind, std::string_view name) const;

    std::vector<Event> queue_;
    std::vector<Event> applying_;
    std::string pendingText_;
    bool queueFullWarned_ = false;
    bool cursorLocked_ = false;
    Vec2 lookDelta_{0.f};

    Edges<kKeyCount> keys_;
    Edges<kMouseButtonCount> mouse_;
    Edges<kGamepadButtonCount> pad_;
    std::array<float, kGamepadAxisCount> padAxes_{};
    Vec2 mousePosition_{0.f}, mouseDelta_{0.f}, scrollDelta_{0.f};
    bool mouseFromTouch_ = false;
    int mouseTouchFinger_ = 0;  // the real finger that drives the mouse, while mouseFromTouch_
    bool mouseSimulatesTouch_ = true;
    bool touchesSimulateMouse_ = true;

    std::array<TouchSlot, kMaxTouches> touches_{};
    int touchCount_ = 0;
    bool touchOverflowWarned_ = false;
    mutable bool badTouchIndexWarned_ = false;

    Vec3 acceleration_{0.f, 0.f, -1.f};
    std::string text_;
    bool focused_ = true;
    Device lastDevice_ = Device::KeyboardMouse;
    uint32_t deviceVersion_ = 1;
    void UseDevice(Device d) {
        if (d == lastDevice_) return;
        lastDevice_ = d;
        ++deviceVersion_;
    }
    int screenW_ = 1280, screenH_ = 720;
    uint32_t screenVersion_ = 1;

    InputMap map_;
    mutable std::unordered_set<std::string, InputMap::Hash, std::equal_to<>> unknownLogged_;
};

}  // namespace engine
