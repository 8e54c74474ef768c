/*
 * Keeps both officers' animators off until a collider tagged PoliceMan enters, then runs them for
 * 7 s. The officers themselves are switched on at that moment and stay on when delay stops the
 * animation.
 */
#include "transport/PoliceWelcomeTrigger.h"

#include "platform/engine/anim/Animator.h"
#include "transport/TransportContacts.h"

namespace velmorin {

// An officer that is not set, or has no animator, is skipped.
void PoliceWelcomeTrigger::SetAnimators(bool on) {
    for (auto* man : {PoliceMan1.Get(), PoliceMan2.Get()})
        if (man)
            if (auto* a = man->GetComponentInChildren<engine::Animator>(true)) a->SetEnabled(on);
}

void PoliceWelcomeTrigger::Awake() {
    ins = engine::Ref<PoliceWelcomeTrigger>(this);
    SetAnimators(false);
}

void PoliceWelcomeTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "PoliceMan")) return;
    contacts::SetActive(PoliceMan1, true);
    contacts::SetActive(PoliceMan2, true);
    SetAnimators(true);
    Invoke(&PoliceWelcomeTrigger::delay, 7.f);
}

void PoliceWelcomeTrigger::delay() { SetAnimators(false); }

}  // namespace velmorin
