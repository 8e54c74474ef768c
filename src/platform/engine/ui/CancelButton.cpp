/*
 * Lists the component with the event system while it is enabled, under a new sequence number each
 * time.
 */
#include "platform/engine/ui/CancelButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::ui {

void CancelButton::Awake() {
    // A button assigned before Awake is kept.
    if (!button) button = gameObject().GetComponent<Button>();
}

void CancelButton::OnEnable() {
    auto& es = gameObject().engine().GetSystem<EventSystem>();
    sequence_ = es.NextCancelSequence();
    es.Register(this);
}

void CancelButton::OnDisable() {
    if (auto* es = gameObject().engine().FindSystem<EventSystem>()) es->Unregister(this);
}

}  // namespace engine::ui
