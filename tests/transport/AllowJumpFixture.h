/*
 * Builds a drivable scene in the constructor and hands the tests pointers to its parts. The run-up
 * and the lip share one cube, and the lip also holds the run-up's object, so what one component
 * does shows up in the other's state. The car is registered and the first frame run only after the
 * build scope has closed. Tests then give the car a speed and advance by frames, seconds or
 * physics steps.
 */
#pragma once
// A straight road with a jump ramp's run-up trigger (AllowJump) and its lip (Jump), the player's
// car on it with the vehicle package's manager, chase camera and driving controls.
#include <string>

#include "harness/Harness.h"
#include "offroad/CarAutoRotation.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "transport/AllowJump.h"
#include "transport/Jump.h"

namespace jumptest {

using engine::GameObject;
using engine::Vec3;

struct Road {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::Physics& physics = e.GetSystem<engine::Physics>();
    vehicle::VehicleSceneManager* manager = nullptr;
    GameObject* car = nullptr;
    vehicle::VehicleController* ctl = nullptr;
    GameObject* controls = nullptr;
    GameObject* chaseObject = nullptr;
    GameObject* cube = nullptr;
    GameObject* stuntCam = nullptr;
    GameObject* parachute = nullptr;
    velmorin::AllowJump* runUp = nullptr;
    velmorin::Jump* lip = nullptr;
    velmorin::CarAutoRotation* roll = nullptr;

    /// `lipZ` < 0: no lip. `carHeight`: where the car starts (in the air when above 0).
    Road(float lipZ, bool withRoll, Vec3 carAt = Vec3(0, 0.05f, 0)) {
        {
            // The inner block ends this scope before the vehicle is registered, so all fields
            // below are wired by the time the first frame runs.
            engine::Engine::BuildScope scope(e);
            Box("Ground", {0, -0.5f, 100}, {60, 1, 400});
            manager = &vehicle::VehicleSceneManager::Get();
            chaseObject = &e.CreateObject("CarCamera");
            chaseObject->AddComponent<engine::Camera>();
            manager->activePlayerCamera = &chaseObject->AddComponent<vehicle::ChaseCamera>();
            controls = &vehicle::CreateDrivingControls(e, "CarController");
            vehicle::CarSpec params;
            params.engineSound = false;
            car = &vehicle::CreateVehicle(e, params, carAt);
            ctl = car->GetComponent<vehicle::VehicleController>();
            if (withRoll) {
                roll = &car->AddComponent<velmorin::CarAutoRotation>();
                parachute = &e.CreateObject("Parachute", car);
                parachute->SetActive(false);
                roll->parasute = parachute;
            }
            cube = &e.CreateObject("JumpCube");
            cube->SetActive(false);
            stuntCam = &e.CreateObject("StuntCamera");
            stuntCam->SetActive(false);
            GameObject& runUpZone = Box("RunUp", {0, 1, 10}, {8, 2, 2}, true);
            runUp = &runUpZone.AddComponent<velmorin::AllowJump>();
            runUp->cube = cube;
            // With a negative lipZ the lip pointer stays null, so such tests must not use it.
            if (lipZ >= 0) {
                // The zone's height follows the car: at the default start of 0.05 its centre is
                // 1.05 and it spans -0.95 to 3.05, and a car started in the air still meets it.
                GameObject& lipZone = Box("Lip", {0, carAt.y + 1, lipZ}, {8, 4, 2}, true);
                lipZone.tag = "Jump";
                lip = &lipZone.AddComponent<velmorin::Jump>();
                lip->cube = cube;
                // Despite the field's name this is the run-up trigger's object, not a second cube.
                lip->cube1 = &runUpZone;
                lip->cam = stuntCam;
            }
        }
        manager->RegisterPlayerVehicle(ctl);
        h.Frame();
    }

    GameObject& Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        GameObject& o = e.CreateObject(name);
        o.transform().localPosition = pos;
        o.AddComponent<engine::BoxCollider>(size).SetTrigger(trigger);
        return o;
    }
    void Steps(int n) {
        // Counts physics steps rather than frames, since the two need not match. If one frame runs
        // several steps, the loop can end past the target.
        const int64_t target = physics.stepCount() + n;
        while (physics.stepCount() < target) h.Frame();
    }
};

}  // namespace jumptest
