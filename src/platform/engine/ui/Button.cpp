/*
 * Counts a click before its listeners run, since they may destroy the button.
 */
#include "platform/engine/ui/Button.h"

namespace engine::ui {

bool Button::Press() {
    if (!Alive() || !isActiveAndEnabled() || !IsInteractable()) return false;
    ++clicks_;
    ++totalClicks_;
    onClick.Invoke();
    return true;
}

}  // namespace engine::ui
