/*
 * Ends a delivery when the carried vehicle touches a collider tagged ParkPoint. OnTriggerEnter
 * stops the vehicle, hides the driving controls and the HUD's cam, and shows the parking image;
 * stopimage takes the image away and Success brings the cam back and reports the win. The HUD is
 * looked up afresh at each step, because it may be absent at any of them.
 */
#include "transport/PakingPointfor2ndVehcile.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

CarTransUiManager* Hud() { return CarTransUiManager::instance.Get().Get(); }

}  // namespace

void PakingPointfor2ndVehcile::Start() {
    if (CarTransGameController* c = CarTransGameController::Get()) {
        contacts::SetActive(c->CarController, true);
        if (engine::GameObject* inner = c->Inner_Camera.Get())
            if (auto* cam = inner->GetComponent<engine::Camera>()) cam->SetEnabled(true);
    }
    // The vehicle's own sound group; another vehicle's group of the same name is not ours.
    if (engine::Transform* own = transform().Find("All Audio Sources"))
        allAudios = &own->gameObject();
    else
        allAudios = gameObject().engine().Find("All Audio Sources");
}

// The fill grows by a fixed step per frame, not per second: 200 frames add 1.0, so its speed
// follows the frame rate.
void PakingPointfor2ndVehcile::Update() {
    if (!parking) return;
    CarTransUiManager* hud = Hud();
    engine::GameObject* image = hud ? hud->ParkingImage.Get() : nullptr;
    if (image && image->activeInHierarchy())
        if (auto* fill = image->GetComponentInChildren<engine::ui::Image>())
            fill->SetFillAmount(fill->fillAmount() + 0.005f);
}

void PakingPointfor2ndVehcile::OnTriggerEnter(engine::Collider& other) {
    // More than one contact can be reported for the same arrival; the latch lets the first
    // through, so the timers below are queued once.
    if (arrived_ || !other.gameObject().CompareTag("ParkPoint")) return;
    arrived_ = true;
    engine::Log("yeeeeeeeeeeeeee");
    contacts::SetActive(Effects, true);
    // Height and rotation stay free, so the vehicle is held in place sideways but can still
    // settle.
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ);

    CarTransUiManager* hud = Hud();
    if (hud) contacts::SetActive(hud->ParkingImage, true);
    if (auto* car = GetComponent<vehicle::VehicleController>()) {
        car->SetEnabled(false);
        car->canControl = false;
    }
    other.gameObject().SetActive(false);
    if (hud) contacts::SetActive(hud->cam, false);
    if (CarTransGameController* c = CarTransGameController::Get()) contacts::SetActive(c->CarController, false);

    // Both delays count from the contact, so the image is gone 3.5 s before the success panel
    // comes up.
    Invoke(&PakingPointfor2ndVehcile::stopimage, 3.5f);
    Invoke(&PakingPointfor2ndVehcile::Success, 7.f);
}

// Drops a pending stopimage and Success, so a vehicle switched off during the wait does not win
// the level afterwards.
void PakingPointfor2ndVehcile::OnDisable() { CancelInvoke(); }

void PakingPointfor2ndVehcile::stopimage() {
    if (CarTransUiManager* hud = Hud()) contacts::SetActive(hud->ParkingImage, false);
}

void PakingPointfor2ndVehcile::Success() {
    CarTransUiManager* hud = Hud();
    if (!hud) {
        engine::LogError("PakingPointfor2ndVehcile: no HUD to report the delivery to");
        return;
    }
    contacts::SetActive(hud->cam, true);
    hud->SuccessPannel();
}

}  // namespace velmorin
