/*
 * Puts together a complete level in code, so flow tests begin with a level that has already
 * started. The Scene constructor stores the mode and level, builds everything in one build scope
 * and runs one frame; tests then read the results through its pointers. SceneOptions sets the
 * scene up beforehand, and its extra hook can add content while the scope is still open. Parts
 * that the flow is meant to switch on start inactive, so a test can tell that it did. Walker needs
 * only an engine, so tests with a scene of their own can use it too.
 */
#pragma once
// A small transport scene for the level-flow tests: ground, vehicle manager, chase camera, driving
// controls, a HUD with the panels the flow touches, the level controller with a few levels (each a
// level object with its manager, a real car and an end marker) and the countdown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "harness/FakeAds.h"
#include "harness/Harness.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "world/Kit.h"
#include "state/Constants.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/LevelManagerTransport.h"
#include "transport/TimeController.h"

namespace flowtest {

using engine::GameObject;
using engine::Vec3;
using velmorin::CarTransGameController;
using velmorin::CarTransUiManager;
using velmorin::Constants;
using velmorin::LevelManagerTransport;
using velmorin::TimeController;

using FakeAds = harness::FakeAds;

// Declared early because the extra hook in SceneOptions takes a Scene by reference.
struct Scene;

// Settings that Scene keeps a copy of. The level may lie outside the levels count to test a bad
// stored index, but Car() and Vehicle() must not be called then, because they index with it.
struct SceneOptions {
    int level = 0;
    int levels = 3;
    std::vector<int> enemies;       // default: 1 per level
    std::vector<float> timeLimits;  // default: 120 s per level
    bool ads = false;
    bool anim = false;
    bool cutsceneFlag = false;
    float animTime = 3.f;
    /// Runs inside the build scope, after everything else, to add level content.
    std::function<void(Scene&)> extra;
};

// Holds the harness, and through it the engine whose objects the pointers refer to, so none of
// them may be used after the Scene is gone.
struct Scene {
    // Must stay ahead of e, which is bound to its engine: members are initialised in the order
    // they are declared.
    harness::Harness h;
    engine::Engine& e = h.engine();
    GameObject* camera = nullptr;
    vehicle::ChaseCamera* chase = nullptr;
    GameObject* controls = nullptr;
    GameObject* innerCamera = nullptr;
    GameObject* objective = nullptr;
    GameObject* skip = nullptr;
    GameObject* msgPanel = nullptr;
    GameObject* animCamera = nullptr;
    CarTransUiManager* hud = nullptr;
    GameObject* failPanel = nullptr;
    GameObject* parkingImage = nullptr;
    GameObject* completePanel = nullptr;
    GameObject* timerObject = nullptr;
    TimeController* timer = nullptr;
    engine::ui::Text* clock = nullptr;
    engine::ui::Text* timeUp = nullptr;
    engine::ui::Text* enemiesText = nullptr;
    CarTransGameController* ctl = nullptr;
    // Stays null unless options.ads is set.
    FakeAds* ads = nullptr;
    // Parallel lists with the managers below: index i is the same level in each, in the order the
    // controller receives them.
    std::vector<GameObject*> levels, vehicles, ends;
    std::vector<LevelManagerTransport*> managers;
    SceneOptions options;

    explicit Scene(SceneOptions o = {}) : options(std::move(o)) {
        // Switched on before anything is built, so messages from the build and the first frame are
        // kept for the tests.
        h.console().SetCapture(true);
        Constants::SetPref("Mode_Select", 1);
        // The controller picks its level from this stored index, so it has to be written before
        // the scene starts.
        Constants::SetPref("SelectedLevelIndex", options.level);
        Build();
        h.Frame();
    }

    // The index is not checked, so it must be below options.levels.
    vehicle::VehicleController* Car(int i) const { return vehicles[static_cast<size_t>(i)]->GetComponent<vehicle::VehicleController>(); }
    vehicle::VehicleController* Car() const { return Car(options.level); }
    GameObject* Vehicle() const { return vehicles[static_cast<size_t>(options.level)]; }

    // The position is relative to the parent when one is given, and the box is solid unless
    // trigger is set.
    GameObject& Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false, GameObject* parent = nullptr) {
        GameObject& o = e.CreateObject(name, parent);
        o.transform().localPosition = pos;
        o.AddComponent<engine::BoxCollider>(size).SetTrigger(trigger);
        return o;
    }

private:
    void Build() {
        engine::Engine::BuildScope scope(e);
        Box("Ground", {0, -0.5f, 0}, {600, 1, 600});
        // The package hub must exist before anything registers with it.
        auto& manager = vehicle::VehicleSceneManager::Get();
        if (options.ads) ads = &e.CreateObject("Ads").AddComponent<FakeAds>();

        camera = &e.CreateObject("CarCamera");
        camera->AddComponent<engine::Camera>();
        chase = &camera->AddComponent<vehicle::ChaseCamera>();
        manager.activePlayerCamera = chase;
        camera->SetActive(false);
        innerCamera = &e.CreateObject("InnerCamera");
        innerCamera->AddComponent<engine::Camera>();
        animCamera = &e.CreateObject("AnimCamera");
        animCamera->SetActive(false);
        controls = &vehicle::CreateDrivingControls(e, "CarController");
        controls->SetActive(false);

        // The HUD.
        GameObject& canvas = velmorin::kit::Canvas(e, "Hud");
        using velmorin::kit::Place;
        timerObject = &velmorin::kit::Rect(canvas, "Timer", Place::At({0, 300}, {300, 80}));
        clock = &velmorin::kit::Label(*timerObject, "Clock", "", Place::Stretch());
        GameObject& banner = velmorin::kit::Rect(canvas, "TimeUpBanner", Place::At({0, 0}, {600, 100}));
        timeUp = &velmorin::kit::Label(banner, "Text", "", Place::Stretch());
        // Only the banner is switched off. The label inside it stays active itself and is hidden
        // through its parent.
        banner.SetActive(false);
        enemiesText = &velmorin::kit::Label(canvas, "Enemies", "", Place::At({400, 300}, {300, 60}));
        GameObject& pause = velmorin::kit::Rect(canvas, "Pause", Place::At({-500, 300}, {100, 100}));
        failPanel = &velmorin::kit::Rect(canvas, "FailPanel", Place::Stretch());
        completePanel = &velmorin::kit::Rect(canvas, "CompletePanel", Place::Stretch());
        parkingImage = &velmorin::kit::Rect(canvas, "ParkingImage", Place::At({0, -200}, {200, 40}));
        velmorin::kit::Image(*parkingImage, "Fill", Place::Stretch());
        msgPanel = &velmorin::kit::Rect(canvas, "MessagePanel", Place::Stretch());
        objective = &velmorin::kit::Rect(canvas, "Objective", Place::Stretch());
        skip = &velmorin::kit::Rect(canvas, "Skip", Place::At({500, -300}, {200, 100}));
        // The enemies label is left out of this list on purpose of the build: it is visible from
        // the start, unlike the panels.
        for (GameObject* o : {timerObject, &pause, failPanel, completePanel, parkingImage, msgPanel, objective, skip})
            o->SetActive(false);

        GameObject& hudObject = e.CreateObject("TransportHud");
        hud = &hudObject.AddComponent<CarTransUiManager>();
        hud->Timer = timerObject;
        hud->Pause = &pause;
        hud->FailPannel = failPanel;
        hud->CompletePannel = completePanel;
        hud->ParkingImage = parkingImage;
        hud->cam = camera;

        // The countdown sits on the timer object, which is still switched off at this point.
        timer = &timerObject->AddComponent<TimeController>();
        timer->timecounterText = clock;
        timer->TimeUptext = timeUp;
        timer->timeToCompleteLevels = options.timeLimits;
        // An empty list becomes 120 s for each level, so three levels give 120, 120, 120. A list
        // given by the test is used as it is, without padding, and so needs an entry for every
        // level it plays.
        if (timer->timeToCompleteLevels.empty()) timer->timeToCompleteLevels.assign(static_cast<size_t>(options.levels), 120.f);

        ctl = &e.CreateObject("GameController").AddComponent<CarTransGameController>();
        ctl->CarCamera = camera;
        ctl->CarController = controls;
        ctl->Inner_Camera = innerCamera;
        ctl->objectivePanel = objective;
        ctl->Skip = skip;
        ctl->totalenemy = enemiesText;
        ctl->Enemies = options.enemies;
        if (ctl->Enemies.empty()) ctl->Enemies.assign(static_cast<size_t>(options.levels), 1);
        for (int i = 0; i < options.levels; ++i) {
            GameObject& level = e.CreateObject("Level" + std::to_string(i));
            auto& m = level.AddComponent<LevelManagerTransport>();
            // All levels share one message panel, one animation camera and one set of controls;
            // only the manager is their own.
            m.MsgPanel = {msgPanel};
            m.rcc_camera = camera;
            m.carControll = controls;
            m.anim_Camera = animCamera;
            m.anim = options.anim;
            m.cutscene = options.cutsceneFlag;
            m.anim_time = options.animTime;
            // Levels, cars and end markers all start switched off, so whichever is active after
            // the first frame was chosen by the controller.
            level.SetActive(false);
            vehicle::CarSpec params;
            params.name = "Vehicle" + std::to_string(i);
            params.engineSound = false;
            // Cars stand 30 m apart along X (0, 30, 60 and so on), so they do not overlap.
            GameObject& car = vehicle::CreateVehicle(e, params, Vec3(30.f * i, 0.05f, 0.f));
            car.SetActive(false);
            GameObject& end = e.CreateObject("End" + std::to_string(i));
            end.SetActive(false);
            levels.push_back(&level);
            vehicles.push_back(&car);
            ends.push_back(&end);
            managers.push_back(&m);
            ctl->Levels.push_back(&level);
            ctl->vehicles.push_back(&car);
            ctl->endPositions.push_back(&end);
            // Rewards differ by level (100, 200, 300), so a reward read from the wrong index would
            // be noticed.
            ctl->Coins.push_back(100 * (i + 1));
        }
        // Runs last so the hook finds every pointer and list filled, and still inside the scope so
        // its additions are present before the first frame.
        if (options.extra) options.extra(*this);
    }
};

/// A kinematic box tagged "Player" that a test moves by hand (the on-foot character, say).
inline GameObject& Walker(engine::Engine& e, Vec3 at, const std::string& name = "Walker") {
    GameObject& o = e.CreateObject(name);
    o.tag = "Player";
    o.transform().localPosition = at;
    // Kinematic, so gravity and collisions do not move it and it stays where the test puts it.
    o.AddComponent<engine::Rigidbody>(80.f).SetKinematic(true);
    // The box is centred on the object: placed at y 0.5 it spans -0.4 to 1.4.
    o.AddComponent<engine::BoxCollider>(Vec3(0.6f, 1.8f, 0.6f));
    return o;
}

}  // namespace flowtest
