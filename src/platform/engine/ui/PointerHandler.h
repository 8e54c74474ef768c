#pragma once
// What a widget can receive from the event system. Components that take pointer input (buttons,
// sliders, scroll views) derive from this next to engine::Component. A press goes to the first
// component up the hierarchy from the hit graphic that handles presses; a drag to the first that
// handles drags (so a button inside a scroll view clicks on a tap and scrolls the list on a drag).
#include "platform/engine/Math.h"

namespace engine::ui {

struct PointerEvent {
    /// Finger id of a touch, or kMousePointerId for the mouse.
    int pointerId = 0;
    /// Pixels, origin bottom-left.
    Vec2 position{0.f};
    Vec2 pressPosition{0.f};
    /// Movement since the previous event of this pointer.
    Vec2 delta{0.f};
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    /// Drags from the press on, without waiting for the drag threshold (sliders).
    virtual bool DragsFromPress() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    /// A press and release on the same widget.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    /// Mouse wheel notches (+y away from the user).
    virtual void OnScroll(Vec2 /*delta*/) {}
};

}  // namespace engine::ui
