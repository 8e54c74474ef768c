/*
 * Turns the stored level index into a running level by using it to pick from the parallel
 * per-level lists. Awake publishes the instance and dresses the driver; Start then switches on the
 * level, camera and controls and passes the index to VehicleSelection, which hands the vehicle to
 * the scene manager. The brake calls later find the car through that manager, while SkipCutScene
 * goes back to the stored index to find the level's own manager.
 */
#include "transport/CarTransGameController.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "state/Constants.h"
#include "transport/CarBreak.h"
#include "transport/CarTransUiManager.h"
#include "transport/LevelManagerTransport.h"
#include "transport/Outfit.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

}  // namespace

int CarTransGameController::StoredLevel() { return Constants::Getprefs("SelectedLevelIndex"); }

void CarTransGameController::Awake() {
    instance = engine::Ref<CarTransGameController>(this);
    // The counter is static, so without this reset kills from an earlier play would carry over.
    KilledCounter = 0;
    DressDriver();
}

void CarTransGameController::DressDriver() {
    // Caps and glasses are separate objects, so all are hidden before the chosen one is shown;
    // otherwise one left on in the scene could stay visible beside it.
    for (auto& c : Cap) contacts::SetActive(c, false);
    for (auto& g : Glasses) contacts::SetActive(g, false);
    const char* who = "CarTransGameController";
    outfit::Wear(shirtMesh, shirt, Constants::Getprefs(Constants::lastselectedshirt), who, "shirt");
    outfit::Wear(pentMesh, pent, Constants::Getprefs(Constants::lastselectedpent), who, "trousers");
    outfit::ShowOne(Cap, Constants::Getprefs(Constants::lastselectedcap), who, "cap");
    outfit::ShowOne(Glasses, Constants::Getprefs(Constants::lastselectedGlasses), who, "glasses");
}

void CarTransGameController::Start() {
    const int L = StoredLevel();
    // A bad index is logged but does not stop the set-up; the lookups below test for a missing
    // object instead.
    if (L < 0 || L >= static_cast<int>(Levels.size()))
        engine::LogError("CarTransGameController: stored level index " + std::to_string(L) + " is outside the " +
                         std::to_string(Levels.size()) + " levels of the scene");

    // The list may be shorter than Levels: with 5 entries, index 5 gives 0 enemies.
    TotalEnemies = L >= 0 && L < static_cast<int>(Enemies.size()) ? Enemies[static_cast<size_t>(L)] : 0;
    if (auto* t = totalenemy.Get()) t->text = "Enemies: " + std::to_string(TotalEnemies);

    engine::Device::SetSleepTimeout(engine::SleepTimeout::kNeverSleep);

    if (engine::GameObject* level = contacts::At(Levels, L)) level->SetActive(true);
    gameObject().engine().time().SetTimeScale(1.f);
    contacts::SetActive(CarCamera, true);
    contacts::SetActive(CarController, true);

    // The intro cut scene closes 50 s after the start at the latest.
    Invoke(&CarTransGameController::delay, 50.f);

    if (CarTransUiManager* hud = CarTransUiManager::instance.Get().Get()) {
        contacts::SetActive(hud->Timer, true);
        contacts::SetActive(hud->Pause, true);
    }

    // Runs before the chase target is set, so the vehicle is already active when the camera is
    // pointed at it.
    VehicleSelection(L);
    if (auto* cam = CarCamera.Get())
        if (auto* chase = cam->GetComponentInChildren<vehicle::ChaseCamera>(true))
            if (engine::GameObject* v = contacts::At(vehicles, L)) chase->SetTarget(v);
}

void CarTransGameController::VehicleSelection(int num) {
    // The end marker comes on even when the vehicle turns out to be missing and the method returns
    // early.
    if (engine::GameObject* end = contacts::At(endPositions, num)) end->SetActive(true);
    engine::GameObject* v = contacts::At(vehicles, num);
    if (!v) {
        engine::LogError("CarTransGameController: no vehicle for level index " + std::to_string(num));
        return;
    }
    v->SetActive(true);
    if (v->transform().childCount() > 0) v->transform().GetChild(0)->gameObject().SetActive(true);
    activeVehicle = v;

    auto* car = v->GetComponent<vehicle::VehicleController>();
    vehicle::VehicleSceneManager& manager = vehicle::VehicleSceneManager::Get();
    // A camera already registered is kept. The field is filled before the vehicle is handed over,
    // and the wide-level settings below read it too.
    if (!manager.activePlayerCamera)
        if (auto* cam = CarCamera.Get()) manager.activePlayerCamera = cam->GetComponentInChildren<vehicle::ChaseCamera>(true);
    manager.SetActivePlayerVehicle(car);

    // These levels are wide open: the camera pulls far back and up.
    if (num == 1 || num == 7 || num == 12 || num == 22)
        if (vehicle::ChaseCamera* chase = manager.activePlayerCamera.Get()) {
            // Indexes count from 0, so the HUD numbers these levels 2, 8, 13 and 23.
            chase->distance = 37.f;
            chase->height = 10.f;
            chase->pitchAngle = 14.f;
        }
    if (car) car->canControl = true;
}

void CarTransGameController::delay() { contacts::SetActive(CutScene, false); }

void CarTransGameController::BreakOn() {
    // The vehicle is looked up on each press, so the lights follow the car being driven; one
    // without a CarBreak is passed over.
    if (auto* m = vehicle::VehicleSceneManager::Instance())
        if (auto* car = m->activeVehicle())
            if (auto* b = car->gameObject().GetComponent<CarBreak>()) b->BreakOn();
}

void CarTransGameController::BreakOff() {
    if (auto* m = vehicle::VehicleSceneManager::Instance())
        if (auto* car = m->activeVehicle())
            if (auto* b = car->gameObject().GetComponent<CarBreak>()) b->BreakOff();
}

void CarTransGameController::SkipCutScene() {
    engine::GameObject* level = contacts::At(Levels, StoredLevel());
    LevelManagerTransport* manager = level ? level->GetComponent<LevelManagerTransport>() : nullptr;
    if (!manager) {
        engine::LogWarning("SkipCutScene: the current level has no level manager");
        return;
    }
    // The cut scene is not closed here: the level's manager takes the request from this point.
    manager->ShowRewarded_skip();
}

}  // namespace velmorin
