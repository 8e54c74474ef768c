#pragma once
// A button that acts while it is held (a forklift's lift): onPress when a pointer goes down on it,
// onRelease when that pointer lifts (wherever it is by then) or is cancelled, or when the button
// goes away while held. Several fingers on one button make one hold, released with the last.
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class HoldButton final : public Selectable {
public:
    Event<> onPress{this};
    Event<> onRelease{this};

    bool held() const { return fingers_ > 0; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnDisable() override;

private:
    int fingers_ = 0;
};

}  // namespace engine::ui
