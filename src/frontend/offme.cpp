#include "frontend/offme.h"

#include "platform/engine/GameObject.h"

namespace velmorin {

void offme::OnEnable() {
    // A hide left over from an earlier showing would cut this one short.
    CancelInvoke(&offme::offnow);
    Invoke(&offme::offnow, 1.f);
}

void offme::offnow() { gameObject().SetActive(false); }

}  // namespace velmorin
