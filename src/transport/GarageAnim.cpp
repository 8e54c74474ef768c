/*
 * Opens and closes the garage door by setting the animator's "slide" flag when a player collider
 * enters or leaves the trigger.
 */
#include "transport/GarageAnim.h"

#include "transport/TransportContacts.h"

namespace velmorin {

void GarageAnim::Start() {
    // An assigned GarageDoor replaces whatever animator reference was set before; without one that
    // reference is kept.
    if (engine::GameObject* door = GarageDoor.Get()) GarageDoorAnim = door->GetComponentInChildren<engine::Animator>(true);
}

void GarageAnim::OnTriggerEnter(engine::Collider& other) {
    if (contacts::Tagged(other, "Player")) SlideDoors(true);
}

void GarageAnim::OnTriggerExit(engine::Collider& other) {
    if (contacts::Tagged(other, "Player")) SlideDoors(false);
}

void GarageAnim::SlideDoors(bool state) {
    if (engine::Animator* a = GarageDoorAnim.Get()) a->SetBool("slide", state);
}

}  // namespace velmorin
