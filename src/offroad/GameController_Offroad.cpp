/*
 * Sets up one play of a level: the index comes from the offroad HUD, the vehicle is moved to the
 * marker of that index, the level is instantiated from its template, and then the play objects are
 * switched on. The HUD publishes itself and its checked index in its own Awake, so that must have
 * run before Start here; without a HUD, index 0 is played. The reference set in Awake lets the HUD
 * and the parking point reach the built level, the driving controls and the camera rigs.
 */
#include "offroad/GameController_Offroad.h"

#include "world/Contacts.h"
#include "offroad/UiManager_Offroad.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

void GameController_Offroad::Awake() { instance = engine::Ref<GameController_Offroad>(this); }

void GameController_Offroad::Start() {
    engine::Device::SetSleepTimeout(engine::SleepTimeout::kNeverSleep);
    gameObject().engine().time().SetTimeScale(1.f);
    UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get();
    GenerateLevels(hud ? hud->LevelIndex_Offroad : 0);
    LevelsDecision();
}

void GameController_Offroad::GenerateLevels(int L) {
    engine::GameObject* car = vehicle.Get();
    if (L >= 0 && L < static_cast<int>(Startposition.size())) {
        if (engine::GameObject* start = Startposition[static_cast<size_t>(L)].Get(); start && car) {
            // Body and transform both get the marker's pose, so physics and scene agree on it, and
            // both velocities are zeroed so the vehicle does not leave the marker with motion it
            // had before.
            const engine::Vec3 p = start->transform().position();
            const engine::Quat r = start->transform().rotation();
            if (auto* rb = car->GetComponent<engine::Rigidbody>()) {
                rb->SetPosition(p);
                rb->SetRotation(r);
                rb->SetVelocity(engine::Vec3(0.f));
                rb->SetAngularVelocity(engine::Vec3(0.f));
            }
            car->transform().SetPosition(p);
            car->transform().SetRotation(r);
        }
    } else {
        engine::LogError("GameController_Offroad: no start marker for level index " + std::to_string(L) +
                         "; the vehicle stays where it stands");
    }
    engine::Engine& e = gameObject().engine();
    // Index 0 gives "OffRoadLevels/Level1". If the template is missing, CurrentLevel keeps its old
    // value, and Start still goes on to LevelsDecision.
    const std::string name = TemplateName(L);
    if (!e.scenes().HasTemplate(name)) {
        engine::LogError("GameController_Offroad: no level template '" + name + "'");
        return;
    }
    CurrentLevel = engine::Ref<engine::GameObject>(e.scenes().Instantiate(name, LevelParent.Get()));
}

void GameController_Offroad::LevelsDecision() {
    if (UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get()) {
        contacts::SetActive(hud->Timer, true);
        contacts::SetActive(hud->Pause, true);
    }
    contacts::SetActive(CarCamera, true);
    contacts::SetActive(CarController, true);
    contacts::SetActive(vehicle, true);
    // The chase camera is aimed at the vehicle after both were switched on above.
    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    engine::GameObject* car = vehicle.Get();
    if (m && car)
        if (vehicle::ChaseCamera* chase = m->activePlayerCamera.Get()) chase->SetTarget(car);
}

}  // namespace velmorin
