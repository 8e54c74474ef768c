/*
 * Enables the referenced collider on any entry, whatever the tag, and ignores an empty reference.
 */
#include "transport/EdgeClimbTriggerActivate.h"

namespace velmorin {

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
    if (engine::Collider* c = triggerToActivate.Get()) c->SetEnabled(true);
}

}  // namespace velmorin
