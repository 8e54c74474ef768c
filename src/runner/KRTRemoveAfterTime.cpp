/*
 * Subtracts each frame's game time from removeAfter and destroys the object at zero or below.
 */
#include "runner/KRTRemoveAfterTime.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void KRTRemoveAfterTime::Update() {
    engine::Engine& e = engine::Engine::Current();
    removeAfter -= e.time().deltaTime();
    if (removeAfter <= 0) e.Destroy(&gameObject());
}

}  // namespace velmorin
