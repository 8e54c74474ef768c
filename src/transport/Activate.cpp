/*
 * Whatever switches this object off advances the chain, unless isLast is set.
 */
#include "transport/Activate.h"

#include "transport/TransportContacts.h"

namespace velmorin {

void Activate::OnDisable() {
    if (!isLast) contacts::SetActive(checkPoint, true);
}

}  // namespace velmorin
