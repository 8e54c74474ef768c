/*
 * Shows the effect on each trigger entry and leaves hiding it to a delayed call.
 */
#include "transport/checks.h"

#include "transport/TransportContacts.h"

namespace velmorin {

void checks::OnTriggerEnter(engine::Collider&) {
    contacts::SetActive(partcle, true);
    Invoke(&checks::partcleoff, 2.f);
}

void checks::partcleoff() { contacts::SetActive(partcle, false); }

}  // namespace velmorin
