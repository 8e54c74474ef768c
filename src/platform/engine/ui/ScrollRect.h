#pragma once
// A scroll view: drag the content inside the viewport, with inertia after release and an elastic
// (or clamped) stop at the ends, or the mouse wheel. Normalized positions run 0..1: horizontal 0
// shows the left end of the content and 1 the right end; vertical 0 the bottom end and 1 the top.
// With snapToPage the content settles on whole pages (pageSize, the viewport by default) after a
// drag; a quick flick moves on one page.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    /// The visible window; the scroll view's own rectangle when empty. Give it a RectMask so
    /// content outside it takes no taps.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds to spring back after an elastic over-scroll.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the speed kept after one second of coasting.
    float decelerationRate = 0.135f;
    /// Canvas units per wheel notch.
    float scrollSensitivity = 20.f;
    bool snapToPage = false;
    /// Page size in canvas units; zero takes the viewport's size.
    Vec2 pageSize{0.f};
    /// Speed in canvas units per second above which a release counts as a flick to the next page.
    float flickSpeed = 300.f;
    Event<Vec2> onValueChanged{this};

    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    /// Moves the content at once (clamped to 0..1) and stops any motion.
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void SetNormalizedPosition(Vec2 v);
    /// Canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void StopMovement();
    bool isDragging() const { return dragging_; }

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(Vec2 delta) override;

    void OnDisable() override;

    /// One frame of motion; false once it has settled. Called by the event system.
    bool Tick(float dt);

private:
    Rect ViewRect() const;
    Vec2 PixelsPerUnit() const;
    /// Pixels the content must move to be back inside its bounds, for content shifted by `shift` px.
    Vec2 BoundsOffset(Vec2 shift) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    /// Content anchored position that shows normalized position v on the axis.
    float PositionFor(int axis, float v) const;
    void MoveContentTo(Vec2 anchored);
    void Notify();
    void PlanSnap();

    bool dragging_ = false;
    bool snapping_ = false;
    Vec2 snapTarget_{0.f};
    Vec2 velocity_{0.f};
    Vec2 pointerStart_{0.f};
    Vec2 contentStart_{0.f};
    Vec2 prevPosition_{0.f};
    Vec2 lastNotified_{-1.f};
    friend class EventSystem;
    bool moving_ = false;
};

}  // namespace engine::ui
