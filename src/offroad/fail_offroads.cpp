#include "offroad/fail_offroads.h"

#include "world/Contacts.h"
#include "offroad/UiManager_Offroad.h"
#include "platform/engine/Console.h"

namespace velmorin {

void fail_offroads::OnTriggerEnter(engine::Collider& other) {
    // The vehicle's body, not a sensor it carries (the road sensor reaches below the chassis).
    if (other.isTrigger() || !contacts::Tagged(other, "Player")) return;
    if (UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get())
        hud->OnFail(reason);
    else
        engine::LogWarning("fail_offroads: no offroad HUD to fail the level");
}

}  // namespace velmorin
