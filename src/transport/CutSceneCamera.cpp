#include "transport/CutSceneCamera.h"

#include "transport/CarTransGameController.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void CutSceneCamera::Awake() {
    if (!instance.Get()) instance = engine::Ref<CutSceneCamera>(this);
}

void CutSceneCamera::Start() {
    contacts::SetActive(rcc_camera, false);
    contacts::SetActive(carControll, false);
    if (Skip) Invoke(&CutSceneCamera::delay, 5.f);
}

void CutSceneCamera::Update() {
    // Nothing else may bring the camera or the controls back while the cut scene runs.
    contacts::SetActive(rcc_camera, false);
    contacts::SetActive(carControll, false);
    if (isdisable) {
        isdisable = false;
        gameObject().SetActive(false);
        contacts::SetActive(Skip, false);
    }
}

void CutSceneCamera::OnDisable() {
    // A closed cut scene must not bring its skip offer back later.
    CancelInvoke(&CutSceneCamera::delay);
    contacts::SetActive(Skip, false);
    Disable();
}

void CutSceneCamera::Disable() {
    contacts::SetActive(Skip, false);
    // The cut scene ends once: a second close must not bring the intro back over a started level.
    if (done_) return;
    done_ = true;
    if (!rcc_camera) return;
    contacts::SetActive(rcc_camera, true);
    contacts::SetActive(carControll, true);
    if (auto* c = CarTransGameController::Get()) contacts::SetActive(c->objectivePanel, true);
}

void CutSceneCamera::delay() { contacts::SetActive(Skip, true); }

}  // namespace velmorin
