/*
 * Steers both leaves through one animator bool, set on trigger entry and cleared on exit; the
 * animators are looked up once at start, and a missing leaf is skipped.
 */
#include "transport/doorclose.h"

#include "platform/engine/Console.h"

namespace velmorin {

void doorclose::Start() {
    if (engine::GameObject* l = leftdoor.Get()) leftanim = l->GetComponentInChildren<engine::Animator>(true);
    if (engine::GameObject* r = rightdoor.Get()) rightanim = r->GetComponentInChildren<engine::Animator>(true);
}

void doorclose::Slide(bool open) {
    // The name must match the bool that world::SlidingLeaf gives its controller.
    if (engine::Animator* a = leftanim.Get()) a->SetBool("slide", open);
    if (engine::Animator* a = rightanim.Get()) a->SetBool("slide", open);
}

void doorclose::OnTriggerEnter(engine::Collider&) {
    Slide(true);
    engine::Log("Animation play");
}

void doorclose::OnTriggerExit(engine::Collider&) {
    Slide(false);
    engine::Log("Animation exit");
}

}  // namespace velmorin
