#pragma once
// A value between minValue and maxValue set by dragging along the slider (or with left / right
// while it is selected). The value is clamped (and rounded with wholeNumbers); onValueChanged fires
// on every change, with the new value.
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    /// The bar that shows the value: its anchors are set to cover the filled part.
    Ref<RectTransform> fillRect;
    /// The knob: its anchors are set to sit at the value.
    Ref<RectTransform> handleRect;
    /// The rectangle a drag maps onto; the slider's own when empty.
    Ref<RectTransform> slideArea;
    Event<float> onValueChanged{this};

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    /// 0..1 between min and max.
    float normalizedValue() const;

    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    /// Clamps (and rounds), then notifies when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t);

    bool HandlesDrag() const override { return true; }
    bool DragsFromPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool OnMove(MoveDirection dir) override;
    void Awake() override;

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void FromPointer(Vec2 screen);
    void UpdateVisuals();
    bool horizontal() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
};

}  // namespace engine::ui
