/*
 * Turns raw device events into input state that stays steady for a whole frame. The Queue
 * functions only store events; OnInput clears last frame's edges and deltas, applies the queue in
 * order of arrival and then works out the named buttons and axes from the result. Mouse and touch
 * can each stand in for the other, and flags record which side started a press so that it is not
 * sent back again. A press and release within one frame are spread over two, so that code asking
 * once a frame still sees the press.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
// Lands exactly on the target once it is within a step, so the value cannot overshoot and swing
// around it: 0.9 towards 1 with a step of 0.2 gives 1.
float MoveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}
// Rescales what lies beyond the dead zone so the output starts at 0 instead of jumping at its
// edge. With dz 0.2, an input of 0.2 gives 0, 0.6 gives 0.5 and 1 gives 1. A dz of 1 or more skips
// the division and gives 0.
float DeadZone(float v, float dz) {
    const float a = std::fabs(v);
    if (a <= dz) return 0.f;
    const float scaled = dz < 1.f ? (a - dz) / (1.f - dz) : 0.f;
    return v < 0 ? -std::min(scaled, 1.f) : std::min(scaled, 1.f);
}
bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

// Must run before the frame's events are applied, since it wipes the edges they set. A release put
// off by Release shows up here, one frame after its press.
template <size_t N>
void Input::Edges<N>::BeginFrame() {
    down.reset();
    up.reset();
    if (releaseNext.any()) {
        // Releases that arrived in the frame of their press take effect now.
        up = releaseNext & held;
        held &= ~releaseNext;
        releaseNext.reset();
    }
}

template <size_t N>
void Input::Edges<N>::Press(size_t i) {
    // Press, release and press again in one frame cancels the waiting release: the button stays
    // held, with one down edge and no up edge.
    releaseNext[i] = false;
    // Repeated presses of a held key, such as keyboard auto-repeat, make no new down edge.
    if (held[i]) return;
    held[i] = true;
    down[i] = true;
}

template <size_t N>
void Input::Edges<N>::Release(size_t i) {
    if (!held[i]) return;
    // A tap shorter than a frame stays held until the next BeginFrame. If held were cleared at
    // once, UpdateNamed, which looks only at held, would miss the tap.
    if (down[i]) {
        releaseNext[i] = true;
        return;
    }
    held[i] = false;
    up[i] = true;
}

// Queue and text each use a pair of buffers that OnInput swaps, so both halves get the same room
// up front.
Input::Input(Engine& engine) : System(engine), map_(InputMap::Defaults()) {
    queue_.reserve(128);
    applying_.reserve(128);
    pendingText_.reserve(kMaxTextPerFrame);
    text_.reserve(kMaxTextPerFrame);
}

Input& Input::Get() { return Engine::Current().GetSystem<Input>(); }

// ---------------------------------------------------------------- queueing

void Input::Push(const Event& e) {
    // Consecutive moves of one pointer collapse into the last one; only the end point matters.
    if (!queue_.empty()) {
        // Only the newest event is looked at, so a move never slides past a button event: move,
        // press, move stays three events and the press happens at the right place. Positions are
        // absolute, so the skipped points do not change the frame's total delta.
        Event& last = queue_.back();
        if (e.type == EvType::MouseMove && last.type == EvType::MouseMove) {
            last.v = e.v;
            return;
        }
        if (e.type == EvType::TouchMove && last.type == EvType::TouchMove && last.id == e.id) {
            last.v = e.v;
            return;
        }
    }
    // Checked after the merging above, so even a full queue still takes a newer position for a
    // move at its end.
    if (queue_.size() >= kMaxQueuedEvents) {
        if (!queueFullWarned_) {
            LogWarning("input: more than " + std::to_string(kMaxQueuedEvents) +
                       " events in one frame; the rest of this frame's events are dropped");
            queueFullWarned_ = true;
        }
        return;
    }
    queue_.push_back(e);
}

// Apply uses the code as an index without testing it again, so the range is checked here, as it is
// for mouse buttons, pad buttons and axes.
void Input::QueueKey(Key key, bool down) {
    if (Idx(key) < 0) return;
    Push({EvType::Key, static_cast<uint8_t>(key), down, 0, {}});
}
void Input::QueueMouseMove(Vec2 p) { Push({EvType::MouseMove, 0, false, 0, Vec3(p, 0.f)}); }
void Input::QueueMouseButton(MouseButton b, bool down) {
    if (!ValidMouse(static_cast<int>(b))) return;
    Push({EvType::MouseButton, static_cast<uint8_t>(b), down, 0, {}});
}
void Input::QueueMouseWheel(Vec2 d) { Push({EvType::Wheel, 0, false, 0, Vec3(d, 0.f)}); }
// Carries relative movement, unlike QueueMouseMove, which carries a position. It adds to the
// deltas and leaves the mouse position alone.
void Input::QueueMouseLook(Vec2 d) { Push({EvType::MouseLook, 0, false, 0, Vec3(d, 0.f)}); }
void Input::QueueTouchBegin(int id, Vec2 p) { Push({EvType::TouchBegin, 0, true, id, Vec3(p, 0.f)}); }
void Input::QueueTouchMove(int id, Vec2 p) { Push({EvType::TouchMove, 0, false, id, Vec3(p, 0.f)}); }
void Input::QueueTouchEnd(int id, Vec2 p) { Push({EvType::TouchEnd, 0, false, id, Vec3(p, 0.f)}); }
void Input::QueueTouchCancel(int id) { Push({EvType::TouchCancel, 0, false, id, {}}); }
void Input::QueueGamepadButton(GamepadButton b, bool down) {
    if (static_cast<int>(b) >= kGamepadButtonCount) return;
    Push({EvType::PadButton, static_cast<uint8_t>(b), down, 0, {}});
}
void Input::QueueGamepadAxis(GamepadAxis a, float value) {
    if (static_cast<int>(a) >= kGamepadAxisCount) return;
    Push({EvType::PadAxis, static_cast<uint8_t>(a), false, 0, Vec3(value, 0.f, 0.f)});
}
void Input::QueueTilt(Vec3 a) { Push({EvType::Tilt, 0, false, 0, a}); }
void Input::QueueText(std::string_view utf8) {
    // A piece that does not fit is dropped whole, so no UTF-8 character is cut in the middle.
    if (pendingText_.size() + utf8.size() > kMaxTextPerFrame) return;  // a paste storm; keep memory fixed
    pendingText_.append(utf8);
}
void Input::QueueScreenSize(int w, int h) {
    Push({EvType::ScreenSize, 0, false, 0, Vec3(static_cast<float>(w), static_cast<float>(h), 0.f)});
}
void Input::QueueFocus(bool focused) { Push({EvType::Focus, 0, focused, 0, {}}); }

// A size of 0, as a minimized window may report, becomes 1. The version moves only when the size
// really changes.
void Input::SetScreenSize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == screenW_ && h == screenH_) return;
    screenW_ = w;
    screenH_ = h;
    ++screenVersion_;
}

// ---------------------------------------------------------------- the frame

void Input::OnInput() {
    keys_.BeginFrame();
    mouse_.BeginFrame();
    pad_.BeginFrame();
    mouseDelta_ = Vec2(0.f);
    lookDelta_ = Vec2(0.f);
    scrollDelta_ = Vec2(0.f);
    BeginTouchFrame();

    // applying_ was left empty last frame, so the swap also empties the queue, and both vectors
    // keep their memory.
    applying_.swap(queue_);
    for (const Event& e : applying_) Apply(e);
    applying_.clear();
    queueFullWarned_ = false;

    text_.swap(pendingText_);
    pendingText_.clear();

    // Comes last because it reads the key, mouse, pad and touch state the events have just set. It
    // uses unscaled time, so axes ramp at the same rate whatever the game's time scale.
    UpdateNamed(engine_.time().unscaledDeltaTime());
}

// Ages the touches and closes the gaps left by finished ones, keeping their order. A quick tap
// reads as Began in its first frame and Ended in the second, and is gone in the third.
void Input::BeginTouchFrame() {
    int w = 0;
    for (int r = 0; r < touchCount_; ++r) {
        TouchSlot& s = touches_[r];
        if (Ended(s.touch.phase)) continue;  // reported last frame; the finger is gone now
        s.touch.deltaPosition = Vec2(0.f);
        if (s.pendingEnd) {
            s.touch.phase = s.pendingPhase;
            s.pendingEnd = false;
        } else {
            // A finger counts as still until a move event of this frame says otherwise.
            s.touch.phase = TouchPhase::Stationary;
        }
        if (w != r) touches_[w] = s;
        ++w;
    }
    touchCount_ = w;
}

void Input::Apply(const Event& e) {
    switch (e.type) {
        case EvType::Key:
            // Only a press changes the active device; letting go of a key after picking up the pad
            // does not switch back.
            if (e.down) UseDevice(Device::KeyboardMouse);
            if (e.down)
                keys_.Press(e.code);
            else
                keys_.Release(e.code);
            break;
        case EvType::MouseMove:
            mouseFromTouch_ = false;
            ApplyMouseMove(Vec2(e.v));
            break;
        case EvType::MouseButton:
            if (e.down) UseDevice(Device::KeyboardMouse);
            ApplyMouseButton(e.code, e.down, false);
            break;
        case EvType::Wheel:
            scrollDelta_ += Vec2(e.v);
            break;
        case EvType::MouseLook:
            mouseFromTouch_ = false;
            mouseDelta_ += Vec2(e.v);
            lookDelta_ += Vec2(e.v);
            break;
        case EvType::TouchBegin:
            UseDevice(Device::Touch);
            ApplyTouchBegin(e.id, Vec2(e.v), false);
            break;
        case EvType::TouchMove:
            ApplyTouchMove(e.id, Vec2(e.v));
            break;
        case EvType::TouchEnd:
            ApplyTouchEnd(e.id, Vec2(e.v), TouchPhase::Ended);
            break;
        case EvType::TouchCancel:
            // A cancel brings no position, so the touch ends where it was last seen.
            if (const TouchSlot* s = Slot(e.id)) ApplyTouchEnd(e.id, s->touch.position, TouchPhase::Canceled);
            break;
        case EvType::PadButton:
            if (e.down) UseDevice(Device::Gamepad);
            if (e.down)
                pad_.Press(e.code);
            else
                pad_.Release(e.code);
            break;
        case EvType::PadAxis: {
            const bool trigger = e.code == static_cast<uint8_t>(GamepadAxis::LeftTrigger) ||
                                 e.code == static_cast<uint8_t>(GamepadAxis::RightTrigger);
            // std::clamp would let a NaN through, so a value that is not finite reads as 0.
            const float v = std::isfinite(e.v.x) ? e.v.x : 0.f;
            padAxes_[e.code] = std::clamp(v, trigger ? 0.f : -1.f, 1.f);
            // Half travel is needed to switch to the pad, so a stick that drifts a little at rest
            // does not take over from the keyboard.
            if (std::fabs(padAxes_[e.code]) > 0.5f) UseDevice(Device::Gamepad);
            break;
        }
        case EvType::Tilt:
            if (std::isfinite(e.v.x) && std::isfinite(e.v.y) && std::isfinite(e.v.z)) acceleration_ = e.v;
            break;
        case EvType::ScreenSize:
            SetScreenSize(static_cast<int>(e.v.x), static_cast<int>(e.v.y));
            break;
        case EvType::Focus:
            focused_ = e.down;
            // Releases that happen while another window has the focus may never arrive, so
            // everything held is let go now.
            if (!focused_) ReleaseAll();
            break;
    }
}

void Input::ApplyMouseMove(Vec2 p) {
    mouseDelta_ += p - mousePosition_;
    mousePosition_ = p;
    if (mouseSimulatesTouch_ && !mouseFromTouch_ && mouse_.held[0]) ApplyTouchMove(kMousePointerId, p);
}

// fromTouch marks a button 0 event made by a finger; it keeps that event from starting or ending a
// simulated touch in turn.
void Input::ApplyMouseButton(int button, bool down, bool fromTouch) {
    if (down) {
        if (button == 0) {
            mouseFromTouch_ = fromTouch;
            // Tested before Press sets held, so a repeated press does not begin a second touch. On
            // the way up the touch likewise ends before Release, because that test needs the
            // button still held.
            if (!fromTouch && mouseSimulatesTouch_ && !mouse_.held[0])
                ApplyTouchBegin(kMousePointerId, mousePosition_, true);
        }
        mouse_.Press(static_cast<size_t>(button));
    } else {
        if (button == 0 && !fromTouch && !mouseFromTouch_ && mouseSimulatesTouch_ && mouse_.held[0])
            ApplyTouchEnd(kMousePointerId, mousePosition_, TouchPhase::Ended);
        mouse_.Release(static_cast<size_t>(button));
    }
}

// Skips ended touches, so a finger id that comes back in the frame of its lift gets a new slot.
// The pointer is good only until BeginTouchFrame moves the slots.
Input::TouchSlot* Input::Slot(int fingerId) {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[i].touch.fingerId == fingerId && !Ended(touches_[i].touch.phase)) return &touches_[i];
    return nullptr;
}

void Input::ApplyTouchBegin(int id, Vec2 p, bool fromMouse) {
    if (TouchSlot* s = Slot(id)) {
        // The same finger down again before its lift was reported: one continuous touch.
        s->pendingEnd = false;
        // Has to follow the clearing of pendingEnd, since ApplyTouchMove ignores a touch that is
        // waiting for its lift.
        ApplyTouchMove(id, p);
        return;
    }
    // Touches that ended this frame still fill their slots until the next BeginTouchFrame, so they
    // count here.
    if (touchCount_ >= kMaxTouches) {
        if (!touchOverflowWarned_) {
            LogWarning("input: more than " + std::to_string(kMaxTouches) + " touches at once; extra fingers are ignored");
            touchOverflowWarned_ = true;
        }
        return;
    }
    TouchSlot& s = touches_[touchCount_++];
    s = TouchSlot{};
    s.touch.fingerId = id;
    s.touch.position = s.touch.startPosition = p;
    s.touch.phase = TouchPhase::Began;
    s.touch.fromMouse = fromMouse;
    // The first finger becomes the mouse; others leave the pointer alone while button 0 is held.
    // The position is set before the press, so the click lands under the finger.
    if (!fromMouse && touchesSimulateMouse_ && !mouse_.held[0]) {
        mouseTouchFinger_ = id;
        mouseFromTouch_ = true;
        mouseDelta_ += p - mousePosition_;
        mousePosition_ = p;
        ApplyMouseButton(0, true, true);
    }
}

void Input::ApplyTouchMove(int id, Vec2 p) {
    TouchSlot* s = Slot(id);
    if (!s || s->pendingEnd) return;
    s->touch.deltaPosition += p - s->touch.position;
    s->touch.position = p;
    // Began outlasts moves in the same frame, so the start of a touch is not hidden by a quick
    // drag.
    if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
    if (!s->touch.fromMouse && mouseFromTouch_ && mouseTouchFinger_ == id) {
        mouseDelta_ += p - mousePosition_;
        mousePosition_ = p;
    }
}

void Input::ApplyTouchEnd(int id, Vec2 p, TouchPhase phase) {
    TouchSlot* s = Slot(id);
    if (!s || s->pendingEnd) return;
    // The last move goes in while the touch is still live; once the phase is Ended, Slot would no
    // longer find it.
    ApplyTouchMove(id, p);
    if (s->touch.phase == TouchPhase::Began) {
        // Came down this frame: report the lift next frame so the touch is seen once.
        s->pendingEnd = true;
        s->pendingPhase = phase;
    } else {
        s->touch.phase = phase;
    }
    if (!s->touch.fromMouse && mouseFromTouch_ && mouseTouchFinger_ == id) ApplyMouseButton(0, false, true);
}

// Goes through the normal release paths, so code watching for up edges and canceled touches is
// told. Touches go before the mouse buttons, because ending the finger that drives the mouse
// releases button 0 itself; the last loop then finds nothing left to do for it.
void Input::ReleaseAll() {
    for (int i = 1; i < kKeyCount; ++i) keys_.Release(static_cast<size_t>(i));
    for (int i = 0; i < kGamepadButtonCount; ++i) pad_.Release(static_cast<size_t>(i));
    padAxes_.fill(0.f);
    for (int i = touchCount_ - 1; i >= 0; --i)
        if (!Ended(touches_[i].touch.phase))
            ApplyTouchEnd(touches_[i].touch.fingerId, touches_[i].touch.position, TouchPhase::Canceled);
    for (int i = 0; i < kMouseButtonCount; ++i) mouse_.Release(static_cast<size_t>(i));
}

// ---------------------------------------------------------------- named buttons and axes

bool Input::SourceHeld(const InputSource& s) const {
    switch (s.kind) {
        case InputSource::Kind::Key: return s.code < kKeyCount && keys_.held[s.code];
        case InputSource::Kind::Mouse: return s.code < kMouseButtonCount && mouse_.held[s.code];
        case InputSource::Kind::Pad: return s.code < kGamepadButtonCount && pad_.held[s.code];
        case InputSource::Kind::PadAxisAbove: return s.code < kGamepadAxisCount && padAxes_[s.code] >= s.threshold;
        // The threshold is given as a positive number for both directions: 0.5 here means the axis
        // is at -0.5 or lower.
        case InputSource::Kind::PadAxisBelow: return s.code < kGamepadAxisCount && padAxes_[s.code] <= -s.threshold;
        case InputSource::Kind::AnyTouch:
            for (int i = 0; i < touchCount_; ++i)
                if (!Ended(touches_[i].touch.phase)) return true;
            return false;
    }
    return false;
}

void Input::UpdateNamed(float dt) {
    for (auto& [name, b] : map_.buttons_) {
        bool held = false;
        for (const InputSource& s : b.sources)
            if (SourceHeld(s)) {
                held = true;
                break;
            }
        // Compared with last frame's held before it is overwritten. The sources count as one, so
        // moving from one key to another without a gap makes no new edge.
        b.down = held && !b.held;
        b.up = !held && b.held;
        b.held = held;
    }
    for (auto& [name, a] : map_.axes_) {
        const AxisDef& d = a.def;
        switch (d.kind) {
            // Mouse and wheel axes are this frame's movement itself: they are not smoothed, not
            // multiplied by dt and not limited to the range -1 to 1.
            case AxisDef::Kind::MouseX: a.raw = a.value = mouseDelta_.x * d.mouseScale; continue;
            case AxisDef::Kind::MouseY: a.raw = a.value = mouseDelta_.y * d.mouseScale; continue;
            case AxisDef::Kind::Wheel: a.raw = a.value = scrollDelta_.y * d.mouseScale; continue;
            case AxisDef::Kind::Buttons: break;
        }
        bool neg = false, pos = false;
        for (const InputSource& s : d.negative) neg = neg || SourceHeld(s);
        for (const InputSource& s : d.positive) pos = pos || SourceHeld(s);
        // Opposite keys held together cancel to 0, and the value then falls back at the gravity
        // rate.
        const float target = (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
        if (target != 0.f) {
            // With snap, reversing starts from 0 instead of running back through the old side.
            // From 0.8 towards -1, with sensitivity 3 and dt 0.1, the new value is -0.3 rather
            // than 0.5.
            if (d.snap && a.keyValue * target < 0.f) a.keyValue = 0.f;
            a.keyValue = MoveTowards(a.keyValue, target, d.sensitivity * dt);
        } else {
            a.keyValue = MoveTowards(a.keyValue, 0.f, d.gravity * dt);
        }
        const float stick = d.stick < GamepadAxis::Count ? DeadZone(padAxes_[static_cast<int>(d.stick)], d.deadZone) : 0.f;
        // The stronger of stick and keys wins, and they are not added, so using both cannot go
        // past 1. In raw form a held key gives a full 1 or -1, which the stick can equal but not
        // beat.
        a.value = std::fabs(stick) > std::fabs(a.keyValue) ? stick : a.keyValue;
        a.raw = std::fabs(stick) > std::fabs(target) ? stick : target;
    }
}

// Remembers each name after its first warning, because a game may ask for it every frame. Buttons
// and axes share the set.
void Input::WarnUnknown(std::string_view kind, std::string_view name) const {
    if (unknownLogged_.find(name) != unknownLogged_.end()) return;
    unknownLogged_.emplace(name);
    LogWarning("input: no " + std::string(kind) + " named '" + std::string(name) +
               "' in the input map; it reads as not pressed");
}

bool Input::GetButton(std::string_view name) const {
    if (const auto* b = map_.FindButton(name)) return b->held;
    WarnUnknown("button", name);
    return false;
}
bool Input::GetButtonDown(std::string_view name) const {
    if (const auto* b = map_.FindButton(name)) return b->down;
    WarnUnknown("button", name);
    return false;
}
bool Input::GetButtonUp(std::string_view name) const {
    if (const auto* b = map_.FindButton(name)) return b->up;
    WarnUnknown("button", name);
    return false;
}
float Input::GetAxis(std::string_view name) const {
    if (const auto* a = map_.FindAxis(name)) return a->value;
    WarnUnknown("axis", name);
    return 0.f;
}
float Input::GetAxisRaw(std::string_view name) const {
    if (const auto* a = map_.FindAxis(name)) return a->raw;
    WarnUnknown("axis", name);
    return 0.f;
}

bool Input::anyKey() const { return keys_.Any() || mouse_.Any() || pad_.Any(); }
bool Input::anyKeyDown() const { return keys_.AnyDown() || mouse_.AnyDown() || pad_.AnyDown(); }

// The reference points into the slots, which change at the next OnInput, so copy the touch to keep
// it. A bad index reads as a canceled touch with finger id 0.
const Touch& Input::GetTouch(int index) const {
    static const Touch none{0, Vec2(0.f), Vec2(0.f), Vec2(0.f), TouchPhase::Canceled, false};
    if (index < 0 || index >= touchCount_) {
        if (!badTouchIndexWarned_) {
            LogWarning("input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount_) +
                       " touches; reading a canceled touch");
            badTouchIndexWarned_ = true;
        }
        return none;
    }
    return touches_[index].touch;
}

// One id can have both an ended touch and a new one in the same frame; the live one is preferred,
// and the ended one is returned only when there is no other.
const Touch* Input::FindTouch(int fingerId) const {
    const Touch* ended = nullptr;
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[i].touch.fingerId == fingerId) {
            if (!Ended(touches_[i].touch.phase)) return &touches_[i].touch;
            ended = &touches_[i].touch;
        }
    return ended;
}

void Input::SetMouseSimulatesTouch(bool on) {
    // Switching off in the middle of a drag cancels the simulated finger now, because with the
    // flag off the button's release would no longer end it.
    if (!on && mouseSimulatesTouch_ && Slot(kMousePointerId)) {
        TouchSlot* s = Slot(kMousePointerId);
        ApplyTouchEnd(kMousePointerId, s->touch.position, TouchPhase::Canceled);
    }
    mouseSimulatesTouch_ = on;
}

}  // namespace engine
