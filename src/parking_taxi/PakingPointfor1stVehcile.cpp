#include "parking_taxi/PakingPointfor1stVehcile.h"

#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/TransportContacts.h"

namespace velmorin {

// The controller and HUD of the scene the bay serves: the parking and taxi scene's with `parking`,
// else the transport scene's.
engine::GameObject* PakingPointfor1stVehcile::ModeCarController() const {
    if (parking) {
        Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get();
        return c ? c->CarController.Get() : nullptr;
    }
    CarTransGameController* c = CarTransGameController::Get();
    return c ? c->CarController.Get() : nullptr;
}

engine::GameObject* PakingPointfor1stVehcile::ModeParkingImage() const {
    if (parking) {
        Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get();
        return hud ? hud->ParkingImage.Get() : nullptr;
    }
    CarTransUiManager* hud = CarTransUiManager::instance.Get().Get();
    return hud ? hud->ParkingImage.Get() : nullptr;
}

void PakingPointfor1stVehcile::Start() {
    if (auto* car = GetComponent<vehicle::VehicleController>()) {
        car->SetEnabled(true);
        car->canControl = true;
    }
    if (engine::GameObject* controls = ModeCarController()) controls->SetActive(!parking);
    if (parking) {
        // In the parking scene the first vehicle is the one the player drives from the start (the
        // level controller left the camera on the second one): it takes the camera and the car
        // package's player slot, and the driving controls come back for it once the scene is up.
        vehicle::VehicleSceneManager& m = vehicle::VehicleSceneManager::Get();
        if (auto* car = GetComponent<vehicle::VehicleController>()) m.SetActivePlayerVehicle(car);
        if (vehicle::ChaseCamera* cam = m.activePlayerCamera.Get()) cam->SetTarget(&gameObject());
        Invoke(&PakingPointfor1stVehcile::ControlsBack, 0.f);
    }
    if (engine::Transform* own = transform().Find("All Audio Sources"))
        allAudios = &own->gameObject();
    else
        allAudios = gameObject().engine().Find("All Audio Sources");
}

void PakingPointfor1stVehcile::Update() {
    if (!parking) return;
    engine::GameObject* image = ModeParkingImage();
    if (image && image->activeInHierarchy())
        if (auto* fill = image->GetComponentInChildren<engine::ui::Image>()) fill->SetFillAmount(fill->fillAmount() + 0.005f);
}

void PakingPointfor1stVehcile::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& bay = other.gameObject();
    if (!bay.CompareTag("ParkPoint")) return;
    engine::Transform* marker = bay.transform().childCount() > 0 ? bay.transform().GetChild(0) : nullptr;
    marker = marker && marker->childCount() > 1 ? marker->GetChild(1) : nullptr;
    Cube = marker ? &marker->gameObject() : nullptr;

    if (engine::GameObject* image = ModeParkingImage()) image->SetActive(true);
    engine::Log("yeeeeeeeeeeeeee");

    auto* rb = GetComponent<engine::Rigidbody>();
    if (marker) {
        if (rb) {
            rb->SetPosition(marker->position());
            rb->SetRotation(marker->rotation());
        } else {
            transform().SetPosition(marker->position());
            transform().SetRotation(marker->rotation());
        }
    } else {
        engine::LogWarning("PakingPointfor1stVehcile: bay '" + bay.name + "' has no parked-pose marker");
    }
    if (rb) rb->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ);
    if (auto* car = GetComponent<vehicle::VehicleController>()) {
        car->SetEnabled(false);
        car->canControl = false;
    }
    if (engine::Transform* sounds = transform().Find("All Audio Sources")) sounds->gameObject().SetActive(false);
    if (engine::GameObject* controls = ModeCarController()) controls->SetActive(false);
    bay.SetActive(false);
    Invoke(&PakingPointfor1stVehcile::Img_false, 5.f);
}

void PakingPointfor1stVehcile::OnDisable() { CancelInvoke(); }

void PakingPointfor1stVehcile::ControlsBack() {
    if (GetComponent<vehicle::VehicleController>() && GetComponent<vehicle::VehicleController>()->canControl)
        if (engine::GameObject* controls = ModeCarController()) controls->SetActive(true);
}

void PakingPointfor1stVehcile::Img_false() {
    if (engine::GameObject* image = ModeParkingImage()) image->SetActive(false);
    contacts::SetActive(Nextcar, true);
    contacts::SetActive(Next_ParkingPoint, true);
    if (engine::GameObject* next = Nextcar.Get()) {
        // The next vehicle is the one the player drives now, and the camera follows it.
        vehicle::VehicleSceneManager& m = vehicle::VehicleSceneManager::Get();
        if (auto* car = next->GetComponent<vehicle::VehicleController>()) m.SetActivePlayerVehicle(car);
        if (vehicle::ChaseCamera* cam = m.activePlayerCamera.Get()) cam->SetTarget(next);
    }
    // In the parking scene the next vehicle may have stood in the level from the start, its own
    // start long past: the driving controls come back for it here.
    if (parking)
        if (engine::GameObject* controls = ModeCarController()) controls->SetActive(true);
    engine::Log("yeeeeeeeeeeeeee111");
}

}  // namespace velmorin
