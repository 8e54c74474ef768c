#pragma once
// Motion for interface panels: a panel that pops in each time it is shown (it grows from a little
// smaller to its size with a slight overshoot while it fades in), and a sideways shake for a
// control that says "no" (a locked card). Both run on unscaled time, so they move in a paused game.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace tween {

class PanelPop : public engine::Component {
public:
    /// Seconds of the pop, and the size it starts from.
    float seconds = 0.18f;
    float fromScale = 0.9f;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::ui::CanvasGroup> fade_;
};

/// Shakes the rectangle sideways by `amplitude` canvas units a few times and puts it back.
void Shake(engine::ui::RectTransform& rect, float amplitude = 14.f, float seconds = 0.36f);

}  // namespace tween
