/*
 * Saves the environment number under the key that materialinv::Awake() reads.
 */
#include "frontend/modeoffroads.h"

#include "state/Constants.h"

namespace velmorin {

void modeoffroads::modeselect(int m) { Constants::SetPref("modeselect", m); }

}  // namespace velmorin
