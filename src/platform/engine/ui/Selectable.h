#pragma once
// Base of the controls (buttons, sliders): the interactable flag, the look state the renderer
// draws (normal, pressed, selected, disabled) and keyboard / gamepad navigation.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

enum class SelectionState { Normal, Pressed, Selected, Disabled };
enum class MoveDirection { Left, Right, Up, Down };

/// Tints of targetGraphic per state.
struct ColorBlock {
    Color normal{1.f, 1.f, 1.f, 1.f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.f};
    Color selected{0.96f, 0.96f, 0.96f, 1.f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
public:
    /// Off: the control ignores presses, clicks and Submit and is drawn disabled.
    bool interactable = true;
    /// Takes part in keyboard / gamepad navigation.
    bool navigable = true;
    /// The graphic that shows the state (usually the image on the same object).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// interactable, and no canvas group above switches controls off.
    bool IsInteractable() const;
    /// The look for the renderer.
    SelectionState state() const;
    Color CurrentTint() const;
    /// A pointer is down on this control (and still over it).
    bool isPressed() const { return pressCount_ > 0 && pointerInside_; }
    bool isSelected() const;
    RectTransform& rectTransform() const { return RectOf(gameObject()); }

    bool HandlesPress() const override { return true; }

    /// Submit (Enter / pad A) while this is the selected control.
    virtual void OnSubmit() {}
    /// A navigation move while selected; true when the control used it itself (a slider's value).
    virtual bool OnMove(MoveDirection) { return false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    int registration_ = -1;
    int pressCount_ = 0;
    bool pointerInside_ = false;
};

}  // namespace engine::ui
