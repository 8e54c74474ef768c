/*
 * Ends the run-up and starts the stunt roll when the player reaches the lip. The time scale goes
 * back to 1 even if no roll component is found.
 */
#include "transport/Jump.h"

#include "offroad/CarAutoRotation.h"
#include "platform/engine/Engine.h"
#include "transport/AllowJump.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void Jump::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "Player")) return;
    contacts::SetActive(cube, false);
    if (engine::GameObject* c1 = cube1.Get())
        if (auto* run = c1->GetComponent<AllowJump>()) run->trigger = false;
    engine::GameObject& body = contacts::Owner(other);
    // The search goes up through the parents, because the collider may belong to a child of the
    // object that carries the roll.
    if (auto* roll = body.GetComponentInParent<CarAutoRotation>()) {
        roll->cam = cam;
        roll->CarRotation = true;
    }
    gameObject().engine().time().SetTimeScale(1.f);
}

}  // namespace velmorin
