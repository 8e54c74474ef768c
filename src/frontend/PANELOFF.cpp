#include "frontend/PANELOFF.h"

namespace velmorin {

void PANELOFF::messageshow() {
    if (auto* m = message.Get()) m->SetActive(true);
    // A second show restarts the two seconds.
    CancelInvoke(&PANELOFF::messageoff);
    Invoke(&PANELOFF::messageoff, 2.f);
}

void PANELOFF::messageoff() {
    if (auto* m = message.Get()) m->SetActive(false);
}

}  // namespace velmorin
