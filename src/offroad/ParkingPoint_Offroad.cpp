/*
 * Runs the finish of a level on the vehicle itself. Entering the goal locks the vehicle and starts
 * two measures of the same wait: Update adds up `waited_` to fill the parking image, while a
 * delayed call to Parked ends the wait and reports the win to the HUD. `entered_` admits one
 * entry, and `parking_` is true just between that entry and Parked. The HUD and the level
 * controller are looked up when needed, and each step is skipped if its object is absent.
 */
#include "offroad/ParkingPoint_Offroad.h"

#include <algorithm>

#include "offroad/GameController_Offroad.h"
#include "world/Contacts.h"
#include "offroad/UiManager_Offroad.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

namespace {

engine::ui::Image* ProgressFill() {
    UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get();
    engine::GameObject* image = hud ? hud->ParkingImage.Get() : nullptr;
    // GetChild(0) needs at least one child, so an image without children gives null, which both
    // callers accept as nothing to fill.
    if (!image || image->transform().childCount() == 0) return nullptr;
    return image->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>();
}

}  // namespace

void ParkingPoint_Offroad::Awake() { instance = engine::Ref<ParkingPoint_Offroad>(this); }

void ParkingPoint_Offroad::Start() {
    // Just direct children are looked at; if several bear the name, the last one is kept.
    for (engine::GameObject* child : transform().children())
        if (child->name == "All Audio Sources") allAudios = engine::Ref<engine::GameObject>(child);
    if (vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance())
        if (vehicle::ChaseCamera* chase = m->activePlayerCamera.Get()) chase->SetTarget(&gameObject());
}

void ParkingPoint_Offroad::OnTriggerEnter(engine::Collider& other) {
    // `entered_` is not cleared again, so a second contact with the goal cannot restart the wait
    // or win twice.
    if (!contacts::Tagged(other, "ParkPoint") || entered_) return;
    entered_ = true;
    parking_ = true;
    waited_ = 0;
    UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get();
    GameController_Offroad* gc = GameController_Offroad::instance.Get().Get();
    if (hud) contacts::SetActive(hud->ParkingImage, true);
    if (auto* car = GetComponent<vehicle::VehicleController>()) {
        car->SetEnabled(false);
        car->canControl = false;
    }
    contacts::SetActive(allAudios, false);
    if (gc) contacts::SetActive(gc->CarController, false);
    // World Y and the rotations are not frozen, so the body can still settle under gravity while
    // it is held in place over the ground.
    if (auto* rb = GetComponent<engine::Rigidbody>())
        rb->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ);
    if (gc) {
        contacts::SetActive(gc->camrotate, true);
        contacts::SetActive(gc->CarCamera, false);
    }
    if (vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance())
        if (vehicle::VehicleController* active = m->activeVehicle()) {
            active->handbrakeInput = 1.f;
            active->throttleInput = 0.f;
        }
    Invoke(&ParkingPoint_Offroad::Parked, kWait);
}

void ParkingPoint_Offroad::Update() {
    if (!parking_) return;
    waited_ += gameObject().engine().time().deltaTime();
    // The fill is the share of kWait that has passed: 2.5 s of 5 gives 0.5. The cap holds it at 1
    // if a frame runs past the end.
    if (engine::ui::Image* fill = ProgressFill()) fill->SetFillAmount(std::min(1.f, waited_ / kWait));
}

// The body turns kinematic so that forces no longer move it behind the complete panel, and the
// fill goes back to 0 with `parking_` cleared so Update leaves it there.
void ParkingPoint_Offroad::Parked() {
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetKinematic(true);
    UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get();
    if (hud) hud->SuccessPannel();
    if (hud) contacts::SetActive(hud->ParkingImage, false);
    if (engine::ui::Image* fill = ProgressFill()) fill->SetFillAmount(0.f);
    parking_ = false;
}

// Drops a pending Parked call, so a vehicle disabled during the wait does not win afterwards.
void ParkingPoint_Offroad::OnDisable() { CancelInvoke(); }

}  // namespace velmorin
