/*
 * Holds the vehicle camera and driving controls off while an opening scene plays, then hands over
 * to normal play. A collider tagged OtherPlayer starts a timed chain: OnTriggerEnter shows the
 * fade, delay swaps obj1 for obj2 a second later, and delaay finishes 4 s after that. The last
 * step gives the controls back, activates the level and its vehicle, and switches this object off.
 */
#include "transport/OutOfOrder.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/device/Device.h"
#include "platform/vehicle/ChaseCamera.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

// Camera and controls change together; without a game controller in the scene this does nothing.
void SetDriving(bool on) {
    if (CarTransGameController* c = CarTransGameController::Get()) {
        contacts::SetActive(c->CarCamera, on);
        contacts::SetActive(c->CarController, on);
    }
}

}  // namespace

void OutOfOrder::Start() { SetDriving(false); }

void OutOfOrder::LateUpdate() { SetDriving(false); }

void OutOfOrder::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "OtherPlayer")) return;
    if (engine::GameObject* truck = modelTruck.Get())
        if (auto* a = truck->GetComponentInChildren<engine::Animator>(true)) a->SetEnabled(true);
    contacts::SetActive(fade, true);
    SetDriving(false);
    Invoke(&OutOfOrder::delay, 1.f);
}

void OutOfOrder::delay() {
    contacts::SetActive(obj1, false);
    contacts::SetActive(fade, false);
    contacts::SetActive(obj2, true);
    Invoke(&OutOfOrder::delaay, 4.f);
}

void OutOfOrder::delaay() {
    contacts::SetActive(obj2, false);
    contacts::SetActive(fade, false);
    engine::Device::SetSleepTimeout(engine::SleepTimeout::kNeverSleep);
    CarTransUiManager* hud = CarTransUiManager::instance.Get().Get();
    const int level = hud ? hud->LevelIndex : CarTransGameController::StoredLevel();
    gameObject().engine().time().SetTimeScale(1.f);
    // This lasts only because the object goes off at the end of the method; left active,
    // LateUpdate would switch the driving off again.
    SetDriving(true);
    if (hud) {
        contacts::SetActive(hud->Timer, true);
        contacts::SetActive(hud->Pause, true);
    }
    if (CarTransGameController* c = CarTransGameController::Get()) {
        if (engine::GameObject* lvl = contacts::At(c->Levels, level)) lvl->SetActive(true);
        c->VehicleSelection(level);
        engine::GameObject* v = contacts::At(c->vehicles, level);
        // The camera is given a target only if the level has a vehicle; otherwise it keeps the one
        // it had.
        if (engine::GameObject* cam = c->CarCamera.Get())
            if (auto* chase = cam->GetComponentInChildren<vehicle::ChaseCamera>(true); chase && v) chase->SetTarget(v);
        engine::Log("Level==" + std::to_string(level));
        engine::Log("Vehicle==" + (v ? v->name : std::string("none")));
    }
    // Last: this switches our own object off.
    gameObject().SetActive(false);
}

}  // namespace velmorin
