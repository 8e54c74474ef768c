#pragma once
// A push button. Scene builders bind what it does:
//   button.onClick.AddListener([menu = engine::Ref<Menu>(menu)] { if (menu) menu->Play(); });
// onClick fires once when a pointer is pressed and released on the button, or on Submit while the
// button is selected, and only while the button is active, enabled and interactable.
#include <cstdint>

#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class Button final : public Selectable {
public:
    Event<> onClick{this};

    /// Clicks the button as the player would: nothing when inactive, disabled or not interactable.
    /// True when it clicked.
    bool Press();
    /// Clicks of this button so far (for tests and diagnostics).
    int clickCount() const { return clicks_; }
    /// Clicks of every button in this process, so a test driver can tell a click happened even
    /// when the button destroyed itself in its handler.
    static uint64_t TotalClicks() { return totalClicks_; }

    void OnPointerClick(const PointerEvent&) override { Press(); }
    void OnSubmit() override { Press(); }

private:
    int clicks_ = 0;
    static inline uint64_t totalClicks_ = 0;
};

}  // namespace engine::ui
