/*
 * Keeps track of the scene's current player car, its camera and its controls canvas, and gives
 * other code one shared place to reach them. Whichever manager registers first, through Awake or
 * Get, stays the instance until it is destroyed.
 */
#include "platform/vehicle/VehicleSceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace vehicle {

VehicleSceneManager& VehicleSceneManager::Get() {
    if (VehicleSceneManager* m = Instance()) return *m;
    engine::GameObject& o = engine::CurrentEngine().CreateObject("VehicleSceneManager");
    auto& m = o.AddComponent<VehicleSceneManager>();
    instance_ = engine::Ref<VehicleSceneManager>(&m);  // also when made inside a scene build
    return m;
}

void VehicleSceneManager::Awake() {
    if (!Instance()) instance_ = engine::Ref<VehicleSceneManager>(this);
}

void VehicleSceneManager::OnDestroy() {
    // Destroying a surplus manager must not clear the reference to the registered one.
    if (Instance() == this) instance_ = engine::Ref<VehicleSceneManager>();
}

void VehicleSceneManager::SetActivePlayerVehicle(VehicleController* car) {
    activePlayerVehicle = car;
    // With a null car the camera keeps its former target.
    if (ChaseCamera* cam = activePlayerCamera.Get(); cam && car) cam->SetTarget(car);
}

void VehicleSceneManager::RegisterPlayerVehicle(VehicleController* car, bool canControl, bool engineRunning) {
    SetActivePlayerVehicle(car);
    if (!car) return;
    car->canControl = canControl;
    car->engineRunning = engineRunning;
}

void VehicleSceneManager::DeRegisterPlayerVehicle() {
    // Control is withdrawn before the reference is dropped, because afterwards the car can no
    // longer be reached from here.
    if (VehicleController* car = activePlayerVehicle.Get()) car->canControl = false;
    activePlayerVehicle = nullptr;
}

void VehicleSceneManager::SetControllersCanvas(bool show) {
    if (engine::GameObject* canvas = activePlayerCanvas.Get()) canvas->SetActive(show);
}

void VehicleSceneManager::ResetVehicle(VehicleController* car) {
    if (car) car->ResetUpright();
}

}  // namespace vehicle
