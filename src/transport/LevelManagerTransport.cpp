/*
 * Runs the level's opening fly-over and the message shown once the enemies are down. Start marks
 * the opening as running, LateUpdate keeps the camera and controls off during it, and Disable ends
 * it, either after anim_time or early through Skipbutton. Separately, Update compares the kill
 * counter with the level's total and schedules PanelOn, which stops time until panelok.
 */
#include "transport/LevelManagerTransport.h"

#include "ads/MediationHandler.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "state/SoundsManager.h"
#include "transport/CarTransGameController.h"
#include "transport/CutSceneCamera.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void LevelManagerTransport::Awake() {
    if (!instane.Get()) instane = engine::Ref<LevelManagerTransport>(this);
}

void LevelManagerTransport::Start() {
    mediation = MediationHandler::Find();
    // With anim and no cut scene the fly-over starts at once. With both, the camera and controls
    // are held off but StartAnim is not called here. With neither, the objective panel opens
    // directly.
    if (anim) {
        openingRunning_ = true;
        contacts::SetActive(rcc_camera, false);
        contacts::SetActive(carControll, false);
        if (!cutscene) StartAnim();
    }
    // With a cut scene, the cut scene gives the camera, controls and objective back when it ends.
    if (!anim && !cutscene)
        if (auto* c = CarTransGameController::Get()) contacts::SetActive(c->objectivePanel, true);
}

void LevelManagerTransport::LateUpdate() {
    // Whatever started after the opening (the level controller, a delivery bay) and switched the
    // camera or the controls on, they stay off until the fly-over ends.
    if (!openingRunning_) return;
    contacts::SetActive(rcc_camera, false);
    contacts::SetActive(carControll, false);
}

void LevelManagerTransport::Update() {
    // The latch lets the panel be scheduled only once, although the counter still matches on later
    // frames. With 6 enemies, the sixth kill brings the panel 4 seconds later.
    if (justone) return;
    CarTransGameController* c = CarTransGameController::Get();
    if (c && CarTransGameController::KilledCounter.Get() == c->TotalEnemies) {
        Invoke(&LevelManagerTransport::PanelOn, 4.f);
        justone = true;
    }
}

void LevelManagerTransport::StartAnim() {
    // A skip that came before the fly-over began ends the opening at once, without showing its
    // camera.
    if (skip || !anim) {
        Disable();
        return;
    }
    contacts::SetActive(anim_Camera, true);
    Invoke(&LevelManagerTransport::Disable, anim_time);
}

void LevelManagerTransport::Disable() {
    contacts::SetActive(anim_Camera, false);
    // Cleared before the test for a finished opening, so any call stops LateUpdate from holding
    // the camera and controls off.
    openingRunning_ = false;
    // The opening ends once: a late skip must not bring the intro back over a started level.
    if (openingDone_) return;
    openingDone_ = true;
    // After an early skip the timed call from StartAnim is still waiting, so it is dropped here.
    CancelInvoke(&LevelManagerTransport::Disable);
    engine::Log("LevelManagerTransport: the opening is over");
    // Without a vehicle camera reference, the controls and the objective panel are not switched on
    // here either.
    if (!rcc_camera) return;
    contacts::SetActive(rcc_camera, true);
    contacts::SetActive(carControll, true);
    if (auto* c = CarTransGameController::Get()) {
        contacts::SetActive(c->objectivePanel, true);
        contacts::SetActive(c->Skip, false);
    }
}

void LevelManagerTransport::PanelOn() {
    if (!MsgPanel.empty()) contacts::SetActive(MsgPanel[0], true);
    // Stops scaled game time even if the panel list is empty; panelok sets it back to 1.
    gameObject().engine().time().SetTimeScale(0.f);
}

void LevelManagerTransport::panelok() { gameObject().engine().time().SetTimeScale(1.f); }

void LevelManagerTransport::SkipOn() {
    if (auto* c = CarTransGameController::Get()) contacts::SetActive(c->Skip, true);
    CancelInvoke(&LevelManagerTransport::SkipOn);
}

void LevelManagerTransport::ShowRewarded_skip() {
    if (!mediation) mediation = MediationHandler::Find();
    if (MediationHandler* ads = mediation.Get())
        ads->ShowRewardedWithLoading([self = engine::Ref<LevelManagerTransport>(this)] {
            if (self) self->Skipbutton();
        });
    PlayButtonSound();
}

void LevelManagerTransport::WatchVideoToSkip() {
    if (!mediation) mediation = MediationHandler::Find();
    MediationHandler* ads = mediation.Get();
    // Unlike ShowRewarded_skip, this path gives up without an internet connection and plays no
    // button sound.
    if (!ads || !engine::Device::HasInternet()) return;
    ads->ShowRewardedVideo([self = engine::Ref<LevelManagerTransport>(this)] {
        if (self) self->Skipbutton();
    });
}

void LevelManagerTransport::Givereward() { WatchVideoToSkip(); }

void LevelManagerTransport::Skipbutton() {
    // Remembered so that a StartAnim call that comes later closes the opening straight away.
    skip = true;
    if (auto* c = CarTransGameController::Get()) contacts::SetActive(c->Skip, false);
    // The cut scene serves this request in its next Update by switching its own object off; its
    // OnDisable then gives the camera and controls back.
    if (CutSceneCamera* cut = CutSceneCamera::instance.Get().Get()) cut->isdisable = true;
    Disable();
}

}  // namespace velmorin
