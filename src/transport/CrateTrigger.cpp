/*
 * Pushes the crate along its own forward direction, whichever side the player comes from, and does
 * nothing without a Rigidbody.
 */
#include "transport/CrateTrigger.h"

#include "platform/engine/physics/Rigidbody.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void CrateTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "Player")) return;
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->AddForce(transform().forward() * kPush, engine::ForceMode::Force);
}

}  // namespace velmorin
