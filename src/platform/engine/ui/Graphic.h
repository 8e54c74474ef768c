#pragma once
// Base of the visible widgets (images, texts). A graphic with raycastTarget set catches pointer
// hits over its rectangle; the hit goes to the first widget up the hierarchy that handles it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;

class Graphic : public Component {
public:
    /// Colour with alpha; the renderer multiplies in CanvasGroup alpha and a selectable's tint.
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    /// The colour to draw: color x the alphas of the canvas groups above x `tint`.
    Color DrawColor(Color tint = Color::White()) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    int registration_ = -1;
};

}  // namespace engine::ui
