/*
 * Hands selectedButton to the event system on each enable, if there is one.
 */
#include "runner/KRTSelectButton.h"

#include "platform/engine/ui/EventSystem.h"

namespace velmorin {

void KRTSelectButton::OnEnable() {
    if (auto* events = engine::ui::EventSystem::Find()) events->SetSelectedGameObject(selectedButton.Get());
}

}  // namespace velmorin
