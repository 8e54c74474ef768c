/*
 * Scrolls content by rewriting its anchored position. Drags, wheel steps, normalized setters and
 * the per-frame Tick each work out a position in canvas units, correct it with BoundsOffset where
 * the movement type asks for it, and finish through MoveContentTo and Notify. Rectangles are
 * measured in screen pixels, so PixelsPerUnit converts between the two spaces. OnBeginDrag records
 * the start that OnDrag measures from and hands the view to the event system; Tick samples
 * velocity during the drag, then runs the snap, spring or coast until it returns false.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::ui {

namespace {
// How far an over-scroll shows: it grows ever more slowly, up to the view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0.f;
    const float a = std::fabs(overStretch);
    // In a 400 px view, an over-stretch of 100 px shows as 400 * (1 - 1 / 1.1375), about 48 px.
    const float shown = (1.f - 1.f / (a * 0.55f / viewSize + 1.f)) * viewSize;
    return overStretch < 0 ? -shown : shown;
}
// Serves both as the least overflow that counts as scrollable and as the distance at which a
// spring or snap is finished.
constexpr float kSettlePixels = 0.5f;
}  // namespace

Rect ScrollRect::ViewRect() const {
    if (const RectTransform* v = viewport.Get()) return v->ScreenRect();
    if (const auto* own = gameObject().GetComponent<RectTransform>()) return own->ScreenRect();
    return {};
}

// Anchored positions live in the parent's space, so the parent's scale is the one that counts.
// Callers divide by the result, hence the positive values and the 1 in place of a scale near zero.
Vec2 ScrollRect::PixelsPerUnit() const {
    const RectTransform* c = content.Get();
    const Transform* p = c ? c->transform().parent() : nullptr;
    Vec2 s = p ? Vec2(p->lossyScale()) : Vec2(1.f);
    s = glm::abs(s);
    if (s.x < 1e-6f) s.x = 1.f;
    if (s.y < 1e-6f) s.y = 1.f;
    return s;
}

// Content spanning 20..320 in a view of 0..100 gives -20, and content spanning -220..80 gives +20.
// An axis that is switched off gives 0.
Vec2 ScrollRect::BoundsOffset(Vec2 shift) const {
    Vec2 off(0.f);
    const RectTransform* c = content.Get();
    if (!c) return off;
    const Rect v = ViewRect();
    Rect r = c->ScreenRect();
    r.min += shift;
    r.max += shift;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        if (r.size()[a] < v.size()[a]) continue;  // smaller than the window: it does not scroll
        if (r.min[a] > v.min[a])
            off[a] = v.min[a] - r.min[a];
        else if (r.max[a] < v.max[a])
            off[a] = v.max[a] - r.max[a];
    }
    return off;
}

float ScrollRect::Normalized(int a) const {
    const RectTransform* c = content.Get();
    if (!c) return 0.f;
    const Rect r = c->ScreenRect();
    const Rect v = ViewRect();
    const float range = r.size()[a] - v.size()[a];
    // With next to no overflow the division below would blow up, so the answer is just one end or
    // the other.
    if (range <= kSettlePixels) return v.min[a] > r.min[a] ? 1.f : 0.f;
    // A view of 0..100 over content at -50..250 has a range of 200 and gives 50 / 200 = 0.25.
    // Over-scrolled content gives values outside 0..1.
    return (v.min[a] - r.min[a]) / range;
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }

// Inverse of Normalized, expressed as a move from the present position. It dereferences content
// unchecked, so callers must have tested it first.
float ScrollRect::PositionFor(int a, float n) const {
    const RectTransform* c = content.Get();
    const Rect r = c->ScreenRect();
    const Rect v = ViewRect();
    const float range = r.size()[a] - v.size()[a];
    const float wantMin = v.min[a] - n * range;
    return c->anchoredPosition()[a] + (wantMin - r.min[a]) / PixelsPerUnit()[a];
}

void ScrollRect::SetNormalized(int a, float n) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(n)) return;
    const Rect r = c->ScreenRect();
    // Content that fits has nowhere to go; any motion under way is left alone too.
    if (r.size()[a] - ViewRect().size()[a] <= kSettlePixels) return;
    Vec2 pos = c->anchoredPosition();
    pos[a] = PositionFor(a, std::clamp(n, 0.f, 1.f));
    StopMovement();
    MoveContentTo(pos);
    Notify();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
void ScrollRect::SetNormalizedPosition(Vec2 v) {
    // Each axis notifies by itself, so a change on both raises the event twice, first with the old
    // y.
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}

void ScrollRect::StopMovement() {
    velocity_ = Vec2(0.f);
    snapping_ = false;
}

void ScrollRect::MoveContentTo(Vec2 anchored) {
    if (RectTransform* c = content.Get()) c->SetAnchoredPosition(anchored);
}

void ScrollRect::Notify() {
    const Vec2 n = normalizedPosition();
    if (n == lastNotified_) return;
    // Stored before the call, so a listener that sets the same position again does not set off
    // another event.
    lastNotified_ = n;
    onValueChanged.Invoke(n);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    StopMovement();
    pointerStart_ = e.pressPosition;  // the content follows the finger from where it came down
    // Resetting prevPosition_ as well keeps movement from before the drag out of the first
    // velocity sample.
    contentStart_ = prevPosition_ = c->anchoredPosition();
    gameObject().engine().GetSystem<EventSystem>().StartMoving(this);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c) return;
    const Vec2 ppu = PixelsPerUnit();
    const Rect v = ViewRect();
    const Rect r = c->ScreenRect();
    // Measured from the press and not from the last event, so content held at an edge lines up
    // with the pointer again when it comes back.
    Vec2 delta = (e.position - pointerStart_) / ppu;
    if (!horizontal || r.width() < v.width()) delta.x = 0.f;
    if (!vertical || r.height() < v.height()) delta.y = 0.f;
    Vec2 pos = contentStart_ + delta;
    // BoundsOffset shifts the rectangle as it is on screen now, so it needs the distance from the
    // current position, in pixels.
    const Vec2 off = BoundsOffset((pos - c->anchoredPosition()) * ppu);
    for (int a = 0; a < 2; ++a) {
        if (off[a] == 0.f) continue;
        // Clamped takes back the whole excess. Elastic leaves the rubber part: 100 px too far in a
        // 400 px view is pulled back by about 52 and shows 48.
        if (movementType == MovementType::Clamped)
            pos[a] += off[a] / ppu[a];
        else if (movementType == MovementType::Elastic)
            pos[a] += (off[a] - RubberDelta(off[a], v.size()[a])) / ppu[a];
    }
    MoveContentTo(pos);
    Notify();
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    if (!dragging_) return;
    dragging_ = false;
    if (snapToPage) PlanSnap();
}

void ScrollRect::OnScroll(Vec2 delta) {
    RectTransform* c = content.Get();
    if (dragging_ || !c || !isActiveAndEnabled()) return;
    // Wheel away from the user shows more of the top (or, for a sideways list, the left end).
    Vec2 move(0.f);
    if (vertical) move.y = -delta.y * scrollSensitivity;
    // A view that only scrolls sideways also accepts the ordinary vertical wheel.
    if (horizontal) move.x = (vertical ? delta.x : delta.y + delta.x) * scrollSensitivity;
    StopMovement();
    const Vec2 ppu = PixelsPerUnit();
    Vec2 pos = c->anchoredPosition() + move;
    // The wheel stops dead at the ends even in Elastic mode; only a drag or coasting goes past
    // them.
    if (movementType != MovementType::Unrestricted) pos += BoundsOffset(move * ppu) / ppu;
    MoveContentTo(pos);
    Notify();
}

void ScrollRect::PlanSnap() {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 ppu = PixelsPerUnit();
    const Rect r = c->ScreenRect();
    const Rect v = ViewRect();
    // An axis that does not snap keeps its present position as the target.
    snapTarget_ = c->anchoredPosition();
    bool any = false;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        const float range = r.size()[a] - v.size()[a];
        if (range <= kSettlePixels) continue;
        const float pagePx = pageSize[a] > 0 ? pageSize[a] * ppu[a] : v.size()[a];
        if (pagePx <= 0) continue;
        // A page as a share of the scroll range: 100 px pages over a range of 250 px give 0.4, so
        // position 0.8 is page 2.
        const float step = pagePx / range;
        const float k = std::clamp(Normalized(a), 0.f, 1.f) / step;
        float page;
        // The small tolerance treats k = 1.9999 as page 2, so a forward flick from there goes to
        // page 3 and not to the page already shown.
        if (std::fabs(velocity_[a]) > flickSpeed)  // content moving toward -a shows higher positions
            page = velocity_[a] < 0 ? std::floor(k + 1e-3f) + 1.f : std::ceil(k - 1e-3f) - 1.f;
        else
            page = std::round(k);
        // A range of 2.5 pages gives last page 3, whose position 1.2 is cut to 1 below, so the
        // final page lines up with the content's end.
        const float lastPage = std::ceil(1.f / step - 1e-3f);
        page = std::clamp(page, 0.f, lastPage);
        snapTarget_[a] = PositionFor(a, std::min(page * step, 1.f));
        any = true;
    }
    snapping_ = any;
    // Cleared only after the flick test above has read it; from here the snap alone moves the
    // content.
    velocity_ = Vec2(0.f);
}

bool ScrollRect::Tick(float dt) {
    RectTransform* c = content.Get();
    if (!c) return false;
    const Vec2 pos = c->anchoredPosition();
    if (dragging_) {
        if (dt > 0) {
            const Vec2 now = (pos - prevPosition_) / dt;
            // At 0.02 s a frame the new sample weighs 0.2, which smooths jitter and lets the speed
            // fade when the pointer rests before release.
            velocity_ = glm::mix(velocity_, now, std::min(dt * 10.f, 1.f));
        }
        prevPosition_ = pos;
        return true;
    }
    const Vec2 ppu = PixelsPerUnit();
    if (snapping_) {
        // Exponential approach: about 63% of the remaining way is covered every 0.08 s, whatever
        // the frame rate.
        const float k = 1.f - std::exp(-dt / 0.08f);
        Vec2 np = pos + (snapTarget_ - pos) * k;
        if (glm::length((snapTarget_ - np) * ppu) < kSettlePixels) {
            np = snapTarget_;
            snapping_ = false;
        }
        MoveContentTo(np);
        Notify();
        prevPosition_ = np;
        return snapping_;
    }
    const Vec2 off = BoundsOffset(Vec2(0.f));
    Vec2 np = pos;
    for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && off[a] != 0.f) {
            const float k = 1.f - std::exp(-dt / std::max(elasticity, 1e-3f));
            np[a] += off[a] / ppu[a] * k;
            // An exponential never quite arrives, so the last half pixel is taken in one step.
            if (std::fabs(off[a] * (1.f - k)) < kSettlePixels) np[a] = pos[a] + off[a] / ppu[a];
            velocity_[a] = 0.f;
        } else if (inertia && velocity_[a] != 0.f) {
            // With a rate of 0.135, a speed of 1000 falls to 135 after one second. The clamp keeps
            // a rate above 1 from speeding the content up.
            velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
            if (std::fabs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
            np[a] += velocity_[a] * dt;
        } else {
            velocity_[a] = 0.f;
        }
    }
    if (movementType == MovementType::Clamped) {
        // The step is tested before it is applied, so clamped content is not shown past its end,
        // and the axis that hit loses its speed.
        const Vec2 o2 = BoundsOffset((np - pos) * ppu);
        for (int a = 0; a < 2; ++a)
            if (o2[a] != 0.f) {
                np[a] += o2[a] / ppu[a];
                velocity_[a] = 0.f;
            }
    }
    if (np != pos) {
        MoveContentTo(np);
        Notify();
    }
    prevPosition_ = np;
    // Measured again after the move: coasting may have just crossed an edge, and the spring then
    // still needs further frames.
    const Vec2 rest = movementType == MovementType::Elastic ? BoundsOffset(Vec2(0.f)) : Vec2(0.f);
    const bool settled = velocity_ == Vec2(0.f) && std::fabs(rest.x) < kSettlePixels && std::fabs(rest.y) < kSettlePixels;
    return !settled;
}

void ScrollRect::OnDisable() {
    // Later OnDrag calls are ignored until a new drag begins.
    dragging_ = false;
    StopMovement();
}

}  // namespace engine::ui
