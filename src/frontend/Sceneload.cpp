#include "frontend/Sceneload.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void Sceneload::Start() { Invoke(&Sceneload::Loadscene, Delay); }

void Sceneload::Loadscene() {
    CancelInvoke(&Sceneload::Loadscene);
    if (Scenename.empty()) {
        engine::LogWarning("Sceneload on '" + gameObject().name + "' has no scene name; staying here");
        return;
    }
    // An unknown scene is logged by the scene manager and the player stays on this screen.
    gameObject().engine().scenes().LoadScene(Scenename);
}

}  // namespace velmorin
