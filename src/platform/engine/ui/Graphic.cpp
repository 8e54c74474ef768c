/*
 * Keeps a graphic known to the event system only while it is enabled, and computes its drawn
 * colour.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const { return RectOf(gameObject()); }

Color Graphic::DrawColor(Color tint) const {
    const float a = CanvasGroup::Alpha(gameObject());
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * a};
}

void Graphic::Awake() { RectOf(gameObject()); }

void Graphic::OnEnable() { gameObject().engine().GetSystem<EventSystem>().Register(this); }

void Graphic::OnDisable() {
    // With no event system left there is no list to leave, so a null result is simply skipped.
    if (auto* es = gameObject().engine().FindSystem<EventSystem>()) es->Unregister(this);
}

}  // namespace engine::ui
