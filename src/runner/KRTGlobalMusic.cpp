/*
 * Lets one music object play on through scene loads: a copy waking beside another tagged object
 * destroys itself, and one that reaches Start survives later loads.
 */
#include "runner/KRTGlobalMusic.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void KRTGlobalMusic::Awake() {
    engine::Engine& e = engine::Engine::Current();
    const auto tagged = e.FindGameObjectsWithTag(musicTag);
    if (tagged.size() < 2) return;
    for (engine::GameObject* o : tagged) {
        auto* music = o->GetComponent<KRTGlobalMusic>();
        if (music && music->instanceTime <= 0) {
            e.Destroy(&gameObject());
            return;
        }
    }
}

void KRTGlobalMusic::Start() { gameObject().SurviveLoads(); }

}  // namespace velmorin
