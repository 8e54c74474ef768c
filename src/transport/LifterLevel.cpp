/*
 * Turns its own disabling into the switching on of EnableObject.
 */
#include "transport/LifterLevel.h"

#include "transport/TransportContacts.h"

namespace velmorin {

void LifterLevel::OnDisable() { contacts::SetActive(EnableObject, true); }

}  // namespace velmorin
