/*
 * Passes a touch by a collider tagged "Player" to the transport HUD's OnFail together with
 * `reason`; with no live HUD it just logs a warning.
 */
#include "offroad/FailFirstMode.h"

#include "platform/engine/Console.h"
#include "transport/CarTransUiManager.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void FailFirstMode::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "Player")) return;
    if (CarTransUiManager* hud = CarTransUiManager::instance.Get().Get())
        hud->OnFail(reason);
    else
        engine::LogWarning("FailFirstMode: no transport HUD to fail the level");
}

}  // namespace velmorin
