#include "platform/engine/ui/HoldButton.h"

namespace engine::ui {

void HoldButton::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (fingers_++ == 0) onPress.Invoke();
}

void HoldButton::OnPointerUp(const PointerEvent&) {
    // A finger that went down while the button was off, or before it was last let go, holds nothing.
    if (fingers_ == 0) return;
    if (--fingers_ == 0) onRelease.Invoke();
}

void HoldButton::OnDisable() {
    Selectable::OnDisable();
    if (fingers_ == 0) return;
    // Hidden under the finger: whatever it drives must not stay on.
    fingers_ = 0;
    onRelease.Invoke();
}

}  // namespace engine::ui
