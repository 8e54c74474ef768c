/*
 * Ends a parking level from the vehicle's side. Start turns the controls and cameras on, then a
 * trigger entry decides: "Race_Taxi" reports a loss and returns, while "ParkPoint" freezes the
 * vehicle, hides the controls and schedules Success. The parked_ flag links that entry to Update,
 * which from then on advances the parking image each frame.
 */
#include "parking_taxi/PakingPointfor2ndVehcileNEW.h"

#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "parking_taxi/ParkingPointColliderParking.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Console.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

using parkingtaxi::SetActive;

void PakingPointfor2ndVehcileNEW::Start() {
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) {
        SetActive(c->CarController, true);
        SetActive(c->CarCamera, true);
        if (engine::GameObject* inner = c->Inner_Camera.Get())
            if (auto* cam = inner->GetComponent<engine::Camera>()) cam->SetEnabled(true);
    }
}

void PakingPointfor2ndVehcileNEW::Update() {
    // The parking image fills while this vehicle settles in its bay.
    if (parked_) parkingtaxi::FillParkingImage();
}

void PakingPointfor2ndVehcileNEW::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    if (volume.CompareTag("Race_Taxi")) {
        engine::Log("PakingPointfor2ndVehcileNEW: an opponent reached the bay first");
        if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) hud->OnFail();
        return;
    }
    if (!volume.CompareTag("ParkPoint")) return;
    parked_ = true;
    parkingtaxi::ShowParkingImage(true);
    engine::Log("yeeeeeeeeeeeeee");
    Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get();
    if (c) SetActive(c->Particles, true);
    parkingtaxi::SetKinematic(&gameObject(), true);
    if (auto* car = GetComponent<vehicle::VehicleController>()) {
        car->SetEnabled(false);
        car->canControl = false;
    }
    // With the volume off, the same bay cannot be entered again and schedule a second Success.
    volume.SetActive(false);
    // Sounds are silenced on the manager's active vehicle, which need not be this object; each
    // link of the lookup may be absent.
    if (auto* m = vehicle::VehicleSceneManager::Instance())
        if (vehicle::VehicleController* active = m->activeVehicle())
            if (engine::Transform* sounds = active->transform().Find("All Audio Sources"))
                sounds->gameObject().SetActive(false);
    if (c) SetActive(c->CarController, false);
    Invoke(&PakingPointfor2ndVehcileNEW::Success, 5.f);
}

// Drops a pending Success, so a vehicle disabled within the 5 s after parking does not open the
// success panel from here.
void PakingPointfor2ndVehcileNEW::OnDisable() { CancelInvoke(); }

void PakingPointfor2ndVehcileNEW::Success() {
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) hud->SuccessPannel();
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) SetActive(c->Particles, false);
    parkingtaxi::ShowParkingImage(false);
}

}  // namespace velmorin
