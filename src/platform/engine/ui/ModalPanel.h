#pragma once
// A panel that takes the whole screen for itself (a dialog over a dimmed backdrop, a result or
// pause panel, a loading screen). Only one shows at a time: the one shown last. The others that
// are open stay open (nothing about them changes for the game) but are hidden and let no pointer
// through until the one over them closes, so no dialog is drawn over another and nothing is
// clicked through two panels at once.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"

namespace engine::ui {

class CanvasGroup;

class ModalPanel final : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Hidden under a panel shown after it.
    bool covered() const { return covered_; }
    /// Order of showing across the run: later is on top.
    uint64_t sequence() const { return sequence_; }
    /// Called by the event system.
    void SetCovered(bool covered);

private:
    Ref<CanvasGroup> group_;
    uint64_t sequence_ = 0;
    bool covered_ = false;
};

}  // namespace engine::ui
