/*
 * Looks up the ad manager for the screens, giving null when no engine is running.
 */
#include "ads/MediationHandler.h"

#include "platform/engine/Engine.h"

namespace velmorin {

MediationHandler* MediationHandler::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    // An inactive manager still counts if it survives scene loads; other inactive ones are passed
    // over.
    for (MediationHandler* m : engine::Engine::Current().FindObjectsOfType<MediationHandler>(true))
        if (m->gameObject().activeInHierarchy() || m->gameObject().survivesLoads()) return m;
    return nullptr;
}

}  // namespace velmorin
