#include "platform/engine/ui/ModalPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::ui {

void ModalPanel::Awake() {
    // A group of its own, so the game's own fades on the panel are left as they are.
    group_ = &gameObject().AddComponent<CanvasGroup>();
}

void ModalPanel::OnEnable() {
    auto& es = gameObject().engine().GetSystem<EventSystem>();
    sequence_ = es.NextCancelSequence();
    es.Register(this);
    es.SettleModals();
}

void ModalPanel::OnDisable() {
    SetCovered(false);
    if (auto* es = gameObject().engine().FindSystem<EventSystem>()) {
        es->Unregister(this);
        es->SettleModals();
    }
}

void ModalPanel::SetCovered(bool covered) {
    covered_ = covered;
    if (CanvasGroup* g = group_.Get()) {
        g->alpha = covered ? 0.f : 1.f;
        g->interactable = !covered;
        g->blocksRaycasts = !covered;
    }
}

}  // namespace engine::ui
