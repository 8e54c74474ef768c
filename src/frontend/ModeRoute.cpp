#include "frontend/ModeRoute.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "state/SoundsManager.h"

namespace velmorin {

void ModeRoute::Go() {
    PlayButtonSound();
    if (IsInvoking(&ModeRoute::Load)) return;  // one load per route, however often it is tapped
    if (loadingPanel) loadingPanel->SetActive(true);
    Invoke(&ModeRoute::Load, delay);
}

void ModeRoute::Load() {
    auto& scenes = gameObject().engine().scenes();
    if (scenes.BuildIndexOf(sceneName) >= 0 && scenes.LoadScene(sceneName)) return;
    engine::LogWarning("Scene '" + sceneName + "' is not in this build; staying on the mode screen");
    if (loadingPanel) loadingPanel->SetActive(false);
}

// Leaving the screen drops a load that has not happened yet.
void ModeRoute::OnDisable() { CancelInvoke(); }

}  // namespace velmorin
