#include "parking_taxi/PakingPointfor1stVehcile.h"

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

// The parking and taxi scene's controller and HUD are reached here only, so that side can be
// wired in one place once those classes exist; until then a parking bay logs that it lacks them.
engine::GameObject* PakingPointfor1stVehcile::ModeCarController() const {
    if (parking) {
        engine::LogWarning("PakingPointfor1stVehcile: the parking scene's driving controls are not available");
        return nullptr;
    }
    CarTransGameController* c = CarTransGameController::Get();
    return c ? c->CarController.Get() : nullptr;
}

engine::GameObject* PakingPointfor1stVehcile::ModeParkingImage() const {
    if (parking) return nullptr;
    CarTransUiManager* hud = CarTransUiManager::instance.Get().Get();
    return hud ? hud->ParkingImage.Get() : nullptr;
}

void PakingPointfor1stVehcile::Start() {
    if (auto* car = GetComponent<vehicle::VehicleController>()) {
        car->SetEnabled(true);
        car->canControl = true;
    }
    if (engine::GameObject* controls = ModeCarController()) controls->SetActive(!parking);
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
    engine::Log("yeeeeeeeeeeeeee111");
}

}  // namespace velmorin
