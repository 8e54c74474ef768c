/*
 * One player contact starts a 3.5 s tween towards the next checkpoint, whose end switches that
 * checkpoint on and this object off.
 */
#include "transport/Activates.h"

#include "platform/tween/Tween.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void Activates::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* next = nextCheckPoint.Get();
    if (!next || moving_ || !contacts::Tagged(other, "Player")) return;
    // Stays set, so further contacts during the glide start no second tween.
    moving_ = true;
    tween::Move(gameObject(), next->transform().position(), 3.5f)
        .OnDone([self = engine::Ref<Activates>(this)] {
            if (!self) return;
            contacts::SetActive(self->nextCheckPoint, true);
            self->gameObject().SetActive(false);
        });
}

void Activates::OnDisable() { contacts::SetActive(nextCheckPoint, true); }

}  // namespace velmorin
