#pragma once
// The way back of a screen or panel: while this component is active, the "Cancel" button (Escape,
// a phone's back key, the gamepad's B or Back) presses `button`. When several are live, the one
// enabled last wins (the panel opened last is the one on top), as long as its button is shown,
// interactable and could be tapped (not behind another panel); otherwise the next one is tried.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"

namespace engine::ui {

class Button;

class CancelButton final : public Component {
public:
    /// Pressed by "Cancel"; the Button on this object when unset.
    Ref<Button> button;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Order of enabling across the run: later is on top.
    uint64_t sequence() const { return sequence_; }

private:
    uint64_t sequence_ = 0;
};

}  // namespace engine::ui
