/*
 * Builds an offroad level scene from code and starts it inside a harness, so that a test can begin
 * at a chosen level with one declaration. Rig stores the saved selections, registers the level
 * templates and both scenes, then loads the gameplay scene, which calls BuildRig to fill it. That
 * order matters: the selections and templates have to be in place before the load. Rig's accessors
 * look their objects up at the time of the call instead of keeping pointers, so a reload doesn't
 * leave them stale.
 */
#pragma once
// A bare offroad scene for the level-flow components: the HUD with stand-in panels, the level
// controller with twenty one-object level templates, the countdown, the player's car on a flat
// ground with its goal, and a goal and a fail zone ahead of it. Registered as "Offroad_GamePlay"
// so Next and Restart load it again.
#include <string>

#include "harness/Harness.h"
#include "offroad/GameController_Offroad.h"
#include "offroad/ParkingPoint_Offroad.h"
#include "offroad/TimeController_Offroad.h"
#include "offroad/UiManager_Offroad.h"
#include "offroad/fail_offroads.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "world/Kit.h"

namespace offroadtest {

using engine::GameObject;
using engine::Vec3;

// The scope opens before the first object and lasts to the end of the function, so fields assigned
// after AddComponent are set while the scene is still being built.
inline void BuildRig(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);
    GameObject& ground = e.CreateObject("Ground");
    // A box one unit thick centred at y -0.5 has its top face at y 0. With a length of 300 around
    // z 50 it reaches from z -100 to 200, under the car, the goal and the pit.
    ground.transform().localPosition = {0, -0.5f, 50};
    ground.AddComponent<engine::BoxCollider>(Vec3(60, 1, 300));

    auto& manager = vehicle::VehicleSceneManager::Get();
    GameObject& carCamera = e.CreateObject("CarCamera");
    carCamera.AddComponent<engine::Camera>();
    manager.activePlayerCamera = &carCamera.AddComponent<vehicle::ChaseCamera>();
    GameObject& controls = vehicle::CreateDrivingControls(e, "CarController");
    vehicle::CarSpec quiet;
    quiet.engineSound = false;
    GameObject& car = vehicle::CreateVehicle(e, quiet, {0, 0.05f, 0});
    car.AddComponent<velmorin::ParkingPoint_Offroad>();
    manager.RegisterPlayerVehicle(car.GetComponent<vehicle::VehicleController>());

    GameObject& goal = e.CreateObject("Goal");
    goal.tag = "ParkPoint";
    goal.transform().localPosition = {0, 1, 40};
    goal.AddComponent<engine::BoxCollider>(Vec3(6, 2, 4)).SetTrigger(true);
    GameObject& zone = e.CreateObject("Pit");
    // The pit covers z -32 to -28 and the goal z 38 to 42, on opposite sides of the start, so a
    // car driving straight forward meets the goal and not the pit.
    zone.transform().localPosition = {0, 1, -30};
    zone.AddComponent<engine::BoxCollider>(Vec3(6, 2, 4)).SetTrigger(true);
    zone.AddComponent<velmorin::fail_offroads>().reason = "Into the pit.";

    GameObject& canvas = velmorin::kit::Canvas(e, "Hud");
    auto& hud = canvas.AddComponent<velmorin::UiManager_Offroad>();
    // Panels start inactive, so a test that finds one showing knows that the level flow turned it
    // on.
    auto panel = [&](const char* name) {
        GameObject& o = velmorin::kit::Rect(canvas, name, velmorin::kit::Place::Stretch());
        o.SetActive(false);
        return &o;
    };
    hud.Pause = panel("Pause");
    hud.PausePannel = panel("PausePanel");
    hud.CompletePannel = panel("CompletePanel");
    hud.FailPannel = panel("FailPanel");
    hud.Timer = panel("Timer");
    hud.starteffect = panel("StartEffect");
    GameObject& parking = *panel("ParkingImage");
    velmorin::kit::Image(parking, "Fill", velmorin::kit::Place::Stretch());
    hud.ParkingImage = &parking;
    hud.cam = &carCamera;
    hud.LevelNumText = &velmorin::kit::Label(canvas, "Level", "", velmorin::kit::Place::Stretch());
    auto& clock = velmorin::kit::Label(canvas, "Clock", "", velmorin::kit::Place::Stretch());
    GameObject& banner = *panel("TimeUp");
    auto& up = velmorin::kit::Label(banner, "Text", "", velmorin::kit::Place::Stretch());

    GameObject& root = e.CreateObject("GameController");
    auto& gc = root.AddComponent<velmorin::GameController_Offroad>();
    gc.vehicle = &car;
    gc.CarController = &controls;
    gc.CarCamera = &carCamera;
    GameObject& turning = e.CreateObject("TurningCamera");
    turning.SetActive(false);
    gc.camrotate = &turning;
    gc.LevelParent = &e.CreateObject("LevelParent");
    for (int i = 0; i < velmorin::UiManager_Offroad::kLevels; ++i) {
        GameObject& start = e.CreateObject("Start" + std::to_string(i));
        // Neighbouring starts lie 0.1 apart, for example index 3 at z 0.3, so the car's position
        // tells which start was used.
        start.transform().localPosition = {0, 0.05f, float(i) * 0.1f};
        gc.Startposition.emplace_back(&start);
    }
    auto& timer = root.AddComponent<velmorin::TimeController_Offroad>();
    timer.timecounterText = &clock;
    timer.TimeUptext = &up;
    // Ten times serve the twenty levels, so a level index of 10 or more has no entry of its own
    // here.
    timer.timeToCompleteLevels = {90, 120, 120, 150, 150, 150, 180, 180, 210, 240};
}

struct Rig {
    harness::Harness h;
    explicit Rig(int level, int unlocked = 20) {
        h.store().SetInt("SelectedLevelIndex_Offroad", level);
        h.store().SetInt("UnlockedLevels_Offroad", unlocked);
        h.store().SetInt("Mode_Select", 2);
        auto& scenes = h.engine().scenes();
        // Template names count from 1 while the start objects count from 0. The lambda copies i
        // because it runs after the loop has moved on.
        for (int i = 1; i <= velmorin::UiManager_Offroad::kLevels; ++i)
            scenes.RegisterTemplate("OffRoadLevels/Level" + std::to_string(i),
                                    [i](engine::Engine& e, GameObject& r) { e.CreateObject("Course" + std::to_string(i), &r); });
        scenes.Register("Offroad_GamePlay", BuildRig);
        scenes.Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("SelectionRoot"); });
        scenes.LoadScene("Offroad_GamePlay");
        h.Frames(2);
    }
    // Call this only while the gameplay scene is loaded, because the HUD instance is dereferenced
    // without a check.
    velmorin::UiManager_Offroad& hud() { return *velmorin::UiManager_Offroad::instance.Get().Get(); }
    velmorin::TimeController_Offroad& timer() {
        return *h.engine().FindObjectOfType<velmorin::TimeController_Offroad>();
    }
    // A path that finds nothing counts as not shown, and so does an active object under an
    // inactive parent.
    bool Shown(const char* path) {
        GameObject* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
    GameObject* Car() { return h.FindPath("Car"); }
};

}  // namespace offroadtest
