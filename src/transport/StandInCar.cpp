/*
 * Removes the parked copy and shows the message whenever this component is enabled.
 */
#include "transport/StandInCar.h"

#include "transport/TransportContacts.h"

namespace velmorin {

void StandInCar::OnEnable() {
    contacts::SetActive(standIn, false);
    if (PANELOFF* m = announce.Get()) m->messageshow();
}

}  // namespace velmorin
