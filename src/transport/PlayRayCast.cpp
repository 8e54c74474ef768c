/*
 * Casts a short ray forward every frame and opens the door it hits, chosen by tag. HandOpen acts
 * on the hit object itself, through Door and Opening; the other door tags enable animators on
 * objects assigned to the component, whichever part was hit. Nothing here disables an animator
 * again.
 */
#include "transport/PlayRayCast.h"

#include "platform/engine/Console.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/Physics.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

engine::Animator* AnimatorOf(engine::GameObject* o) { return o ? o->GetComponentInChildren<engine::Animator>(true) : nullptr; }

// A pair is elements 0 and 1; further entries are ignored, and a leaf without an animator is
// skipped.
void EnablePair(const std::vector<engine::Ref<engine::GameObject>>& doors) {
    for (int i = 0; i < 2; ++i)
        if (engine::Animator* a = AnimatorOf(contacts::At(doors, i))) a->SetEnabled(true);
}

}  // namespace

void PlayRayCast::Update() {
    engine::RaycastHit hit;
    if (!engine::Physics::Get().Raycast(transform().position(), transform().forward(), hit, kReach, layerMask)) return;
    engine::GameObject* o = hit.gameObject();
    if (!o) return;
    if (o->CompareTag("HandOpen")) {
        // Stored before the call because Opening takes its target from Door.
        Door = o;
        Opening();
    } else if (o->CompareTag("SensorDoor")) {
        EnablePair(sensodoor);
    } else if (o->CompareTag("MainGate")) {
        EnablePair(maingate);
    } else if (o->CompareTag("LabGate")) {
        EnablePair(labdoors);
    } else if (o->CompareTag("CellDoor")) {
        if (engine::Animator* a = AnimatorOf(CellDooorr.Get())) a->SetEnabled(true);
    } else {
        contacts::SetActive(btnopendoor, false);
        engine::Log("Did Hit");
    }
}

void PlayRayCast::Opening() {
    if (engine::Animator* a = AnimatorOf(Door.Get())) a->Play("OpenDoor");
}

void PlayRayCast::OpeningLab() { EnablePair(labdoors); }

}  // namespace velmorin
