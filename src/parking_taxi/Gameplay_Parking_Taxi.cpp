/*
 * Sets the parking scene up in one pass through Start. The level index comes from the HUD or,
 * without one, from the stored preference, and picks both the level object and the start marker.
 * The pose is written before VehicleSelection switches the vehicle on and makes it the active
 * player vehicle; the camera, controls and panel follow, then the camera target, the HUD's Timer
 * and Pause objects, and the music. Missing objects are logged or skipped, so the rest of the
 * setup still runs.
 */
#include "parking_taxi/Gameplay_Parking_Taxi.h"

#include <string>

#include "parking_taxi/ParkingContacts.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"

namespace velmorin {

using parkingtaxi::At;
using parkingtaxi::SetActive;

int Gameplay_Parking_Taxi::PlayedLevel() {
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) return hud->LevelIndexParking;
    return Constants::Getprefs("SelectedLevelIndexParking");
}

void Gameplay_Parking_Taxi::Awake() { instance = engine::Ref<Gameplay_Parking_Taxi>(this); }

void Gameplay_Parking_Taxi::Start() {
    engine::Device::SetSleepTimeout(engine::SleepTimeout::kNeverSleep);
    gameObject().engine().time().SetTimeScale(1.f);
    const int L = PlayedLevel();
    if (engine::GameObject* level = At(Levels, L))
        level->SetActive(true);
    else
        engine::LogError("Gameplay_Parking_Taxi: no level object for level index " + std::to_string(L));

    // Level index 2 brings its own first vehicle, where the level stands it.
    if (L != 2) {
        engine::GameObject* car = At(vehicles, 0);
        engine::GameObject* start = At(Startposition, L);
        if (car && start) {
            car->transform().SetPosition(start->transform().position());
            car->transform().SetRotation(start->transform().rotation());
            // The body gets the same pose as the transform, so physics and the visible object
            // start from one place.
            if (auto* rb = car->GetComponent<engine::Rigidbody>()) {
                rb->SetPosition(start->transform().position());
                rb->SetRotation(start->transform().rotation());
            }
        } else if (!start) {
            // Only a missing marker is reported here; a missing vehicle is reported by
            // VehicleSelection below.
            engine::LogError("Gameplay_Parking_Taxi: no start marker for level index " + std::to_string(L));
        }
        VehicleSelection(0);
    }

    SetActive(CarCamera, true);
    SetActive(CarController, true);
    SetActive(panel, true);
    // Targets vehicle 0 whatever the level, so index 2, which skips VehicleSelection, still gets
    // its camera aimed.
    auto aim = [&] {
        if (auto* cam = CarCamera.Get())
            if (auto* chase = cam->GetComponentInChildren<vehicle::ChaseCamera>(true))
                if (engine::GameObject* v = At(vehicles, 0)) chase->SetTarget(v);
    };
    aim();
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) {
        SetActive(hud->Timer, true);
        SetActive(hud->Pause, true);
    }
    aim();
    if (SoundsManager* s = SoundsManager::Get()) s->PlayMusic_Game(0);
}

void Gameplay_Parking_Taxi::VehicleSelection(int n) {
    engine::GameObject* v = At(vehicles, n);
    if (!v) {
        engine::LogError("Gameplay_Parking_Taxi: no vehicle " + std::to_string(n));
        return;
    }
    v->SetActive(true);
    if (v->transform().childCount() > 0) v->transform().GetChild(0)->gameObject().SetActive(true);
    vehicle::VehicleSceneManager& manager = vehicle::VehicleSceneManager::Get();
    // A camera already set in the manager is kept; otherwise the one under CarCamera is used,
    // which Start switches on only after this call.
    if (!manager.activePlayerCamera)
        if (auto* cam = CarCamera.Get()) manager.activePlayerCamera = cam->GetComponentInChildren<vehicle::ChaseCamera>(true);
    auto* car = v->GetComponent<vehicle::VehicleController>();
    manager.SetActivePlayerVehicle(car);
    if (car) car->canControl = true;
}

}  // namespace velmorin
