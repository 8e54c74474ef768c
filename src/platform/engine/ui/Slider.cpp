/*
 * Keeps a number within its limits and mirrors it in the anchors of the fill and the handle.
 * Pointer input, navigation moves and the public setters go through Set, which cleans the value,
 * drops repeats, redraws and then notifies.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"

namespace engine::ui {

float Slider::Clean(float v) const {
    // The limits may be given in reverse order, while std::clamp needs the lower one first.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range: with limits 0 and 2.5, the value 2.5 rounds to 3 and is
    // brought back to 2.5.
    if (whole_) v = std::clamp(std::round(v), lo, hi);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        LogWarning("ui: slider '" + gameObject().name + "' given a value that is not a number; kept " +
                   std::to_string(value_));
        return;
    }
    const float nv = Clean(v);
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // Equal limits would divide zero by zero.
    if (max_ == min_) return 0.f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    Set(min_ + std::clamp(t, 0.f, 1.f) * (max_ - min_), true);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, yet the picture changes: value 5 moves from
    // 0.5 to 0.25 when the maximum goes from 10 to 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

void Slider::FromPointer(Vec2 p) {
    const RectTransform* area = slideArea ? slideArea.Get() : &rectTransform();
    const Rect r = area->ScreenRect();
    float t = horizontal() ? (r.width() > 0 ? (p.x - r.min.x) / r.width() : 0.f)
                           : (r.height() > 0 ? (p.y - r.min.y) / r.height() : 0.f);
    // Screen positions grow to the right and upwards, so the other two directions count from the
    // far end.
    if (reversed()) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) FromPointer(e.position);
}

bool Slider::OnMove(MoveDirection dir) {
    const bool alongH = dir == MoveDirection::Left || dir == MoveDirection::Right;
    // A move across the slider is reported as unused.
    if (alongH != horizontal() || !IsInteractable()) return false;
    const float step = whole_ ? 1.f : (max_ - min_) * 0.1f;
    const bool forward = dir == MoveDirection::Right || dir == MoveDirection::Up;
    // Right on a right-to-left slider lowers the value, so the knob still moves the way that was
    // pressed.
    SetValue(value_ + (forward != reversed() ? step : -step));
    return true;
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    // At 0.3 a reversed slider fills 0.7..1 and puts the handle at 0.7.
    const float a = reversed() ? 1.f - t : 0.f;
    const float b = reversed() ? 1.f : t;
    const float at = reversed() ? 1.f - t : t;
    if (RectTransform* f = fillRect.Get()) {
        if (horizontal())
            f->SetAnchors({a, 0.f}, {b, 1.f});
        else
            f->SetAnchors({0.f, a}, {1.f, b});
    }
    if (RectTransform* h = handleRect.Get()) {
        // Only the anchors along the slide change; the handle keeps its own across it.
        if (horizontal())
            h->SetAnchors({at, h->anchorMin().y}, {at, h->anchorMax().y});
        else
            h->SetAnchors({h->anchorMin().x, at}, {h->anchorMax().x, at});
    }
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

}  // namespace engine::ui
