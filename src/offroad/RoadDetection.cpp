#include "offroad/RoadDetection.h"

#include "offroad/CarAutoRotation.h"
#include "platform/engine/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

void RoadDetection::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Road")) return;
    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    vehicle::VehicleController* car = m ? m->activeVehicle() : nullptr;
    if (!car) return;
    if (auto* roll = car->gameObject().GetComponentInChildren<CarAutoRotation>())
        if (engine::GameObject* chute = roll->parasute.Get()) chute->SetActive(false);
}

// A roll that ends over the road opens the parachute after the road was entered.
void RoadDetection::OnTriggerStay(engine::Collider& other) { OnTriggerEnter(other); }

}  // namespace velmorin
