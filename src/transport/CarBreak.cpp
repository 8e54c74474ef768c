/*
 * Both calls switch one object and keep no state of their own.
 */
#include "transport/CarBreak.h"

#include "transport/TransportContacts.h"

namespace velmorin {

void CarBreak::BreakOn() { contacts::SetActive(breaklights, true); }
void CarBreak::BreakOff() { contacts::SetActive(breaklights, false); }

}  // namespace velmorin
