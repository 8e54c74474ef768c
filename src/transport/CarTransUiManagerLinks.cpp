/*
 * Forwards requests from the HUD to the level controller, the countdown, the level manager and the
 * vehicle package. Each target is looked up again on every call and nothing is cached here, so a
 * missing object ends in a skipped call, a null or a false result and not in a null dereference.
 * The calls that return bool report whether the request could be passed on; the void setters skip
 * silently.
 */
#include "transport/CarTransUiManagerLinks.h"

#include <type_traits>

#include "parking_taxi/PakingPointfor1stVehcile.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "transport/CarTransGameController.h"
#include "transport/LevelManagerTransport.h"
#include "transport/PakingPointfor2ndVehcile.h"
#include "transport/TimeController.h"

namespace velmorin::hudlinks {

namespace {

// Scene references may be weak handles or plain pointers; both read as an object or null.
template <class R>
engine::GameObject* Obj(const R& r) {
    // A plain pointer has no Get(), so the branch must be chosen at compile time; an ordinary if
    // would not compile for pointer types.
    if constexpr (std::is_pointer_v<R>)
        return r;
    else
        return r.Get();
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

CarTransGameController* Controller() { return CarTransGameController::instance.Get().Get(); }

}  // namespace

// On false, coins keeps the caller's value, so the caller must check the result or preset it. With
// 5 entries, levels 0 to 4 are served and -1 or 5 returns false. The size is cast to int so that a
// negative level is compared as a negative number.
bool LevelCoins(int level, int& coins) {
    if (auto* c = Controller()) {
        if (level >= 0 && level < static_cast<int>(c->Coins.size())) {
            coins = c->Coins[static_cast<size_t>(level)];
            return true;
        }
    }
    return false;
}

void SetCarController(bool on) {
    if (auto* c = Controller()) SetActive(Obj(c->CarController), on);
}

void SetCarCamera(bool on) {
    if (auto* c = Controller()) SetActive(Obj(c->CarCamera), on);
}

void SetLevelObject(int level, bool on) {
    if (auto* c = Controller())
        if (level >= 0 && level < static_cast<int>(c->Levels.size()))
            SetActive(Obj(c->Levels[static_cast<size_t>(level)]), on);
}

// The flag is static, so setting and reading it work without a live countdown, unlike
// EngineStarted and MoreTimeOffer.
void SetGamePaused(bool paused) {
    TimeController::isGamePaused = paused;
}

bool EngineStarted() {
    if (auto* t = TimeController::instance.Get().Get()) {
        t->EngineStarted();
        return true;
    }
    return false;
}

bool GamePaused() {
    return TimeController::isGamePaused;
}

engine::GameObject* ActiveVehicle() {
    if (auto* c = Controller()) return Obj(c->activeVehicle);
    return nullptr;
}

// Walks from the manager to its active car and then to the car's body; a gap anywhere gives false.
// Only the kinematic state is set here: the speed is not cleared and the car's inputs are left
// alone.
bool FreezeActiveVehicle(bool frozen) {
    vehicle::VehicleSceneManager* manager = vehicle::VehicleSceneManager::Instance();
    vehicle::VehicleController* car = manager ? manager->activeVehicle() : nullptr;
    engine::Rigidbody* body = car ? car->rigid() : nullptr;
    if (!body) return false;
    body->SetKinematic(frozen);
    return true;
}

bool ShowVehicleSounds(engine::GameObject& vehicle) {
    // The two bay types are tried in turn and the first one found decides. True means that a bay
    // exists, even if its allAudios reference is empty.
    if (auto* bay = vehicle.GetComponent<PakingPointfor1stVehcile>()) {
        SetActive(Obj(bay->allAudios), true);
        return true;
    }
    if (auto* bay = vehicle.GetComponent<PakingPointfor2ndVehcile>()) {
        SetActive(Obj(bay->allAudios), true);
        return true;
    }
    return false;
}

// The car is found through the camera that follows it, not through the manager's active vehicle,
// so the car put back is the one this camera follows.
bool ResetCar(engine::GameObject* cameraObject) {
    auto* camera = cameraObject ? cameraObject->GetComponentInChildren<vehicle::ChaseCamera>(true) : nullptr;
    vehicle::VehicleController* car = camera ? camera->playerCar.Get() : nullptr;
    if (!car) {
        engine::LogWarning("ResetPosition: the vehicle camera follows no car");
        return false;
    }
    vehicle::VehicleSceneManager::ResetVehicle(car);
    return true;
}

bool SetMobileControlType(int index) {
    // The range is checked before the cast, so that no value outside the four control types
    // reaches the vehicle package.
    if (index < 0 || index > 3) {
        engine::LogWarning("SetMobileController: unknown control type " + std::to_string(index));
        return false;
    }
    vehicle::VehicleSceneManager::SetMobileController(static_cast<vehicle::MobileControlType>(index));
    return true;
}

bool MoreTimeOffer() {
    if (auto* t = TimeController::instance.Get().Get()) {
        t->rewarded_video_Gettime();
        return true;
    }
    return false;
}

bool MessagePanelOk() {
    if (auto* m = LevelManagerTransport::instane.Get().Get()) {
        // This ends the stopped time that LevelManagerTransport::PanelOn began; it does not hide
        // the panel itself.
        m->panelok();
        return true;
    }
    return false;
}

}  // namespace velmorin::hudlinks
