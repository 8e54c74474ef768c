/*
 * Works out a control's look on demand from the interactable flag, the press state and the event
 * system's selection, so no look is stored that could go stale. Enabling registers the control
 * with the event system, and disabling withdraws it.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Interactable(gameObject()); }

bool Selectable::isSelected() const {
    const auto* es = gameObject().engine().FindSystem<EventSystem>();
    return es && es->selected() == this;
}

SelectionState Selectable::state() const {
    // The order sets the priority: a control switched off while held shows Disabled, and one both
    // pressed and selected shows Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (isSelected()) return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (state()) {
        case SelectionState::Normal: return colors.normal;
        case SelectionState::Pressed: return colors.pressed;
        case SelectionState::Selected: return colors.selected;
        case SelectionState::Disabled: return colors.disabled;
    }
    return colors.normal;
}

void Selectable::Awake() {
    RectOf(gameObject());
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { gameObject().engine().GetSystem<EventSystem>().Register(this); }

void Selectable::OnDisable() {
    // Without this reset, a control disabled while held could come back looking pressed.
    pressCount_ = 0;
    pointerInside_ = false;
    if (auto* es = gameObject().engine().FindSystem<EventSystem>()) es->Unregister(this);
}

}  // namespace engine::ui
