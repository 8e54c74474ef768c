/*
 * Shows one object of the list, hides the others and stores the index for the next start.
 */
#include "runner/KRTSwitchObjects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "state/Constants.h"

namespace velmorin {

void KRTSwitchObjects::Start() {
    // Also keeps the modulo below from dividing by zero.
    if (switchObjects.empty()) return;
    const int count = static_cast<int>(switchObjects.size());
    switchIndex = engine::Engine::Current().store().GetInt(switchKey, switchIndex);
    if (switchIndex < 0 || switchIndex >= count) {
        engine::LogWarning("KRTSwitchObjects: stored variant " + std::to_string(switchIndex) + " of \"" + switchKey +
                           "\" is out of range; showing the first");
        switchIndex = 0;
    }
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* o = switchObjects[static_cast<size_t>(i)].Get()) o->SetActive(i == switchIndex);
    // From here switchIndex names the next variant, not the one shown: with 3 entries, showing 2
    // stores (2 + 1) % 3 = 0.
    switchIndex = (switchIndex + 1) % count;
    Constants::SetPref(switchKey, switchIndex);
}

}  // namespace velmorin
