#include "scenes/TransportScene.h"

#include <string>
#include <vector>

#include "frontend/CarDemo.h"
#include "frontend/offme.h"
#include "platform/engine/Connection.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Hooks.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/AdManagerObject.h"
#include "scenes/TransportHud.h"
#include "scenes/TransportLevelContent.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportLook.h"
#include "scenes/TransportOnFoot.h"
#include "scenes/TransportScenery.h"
#include "state/Constants.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/ForkController.h"
#include "transport/TimeController.h"
#include "transport/TransportContacts.h"
#include "world/Build.h"
#include "world/Kit.h"
#include "world/Stage.h"
#include "world/models/Person.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Vec3;
using kit::Place;
using world::Empty;

// The kit's events reach the level's kill counter and the HUD's fail panel for as long as the
// scene's game controller lives; a rebuilt scene's controller connects afresh.
void ConnectShooterHooks(GameObject& owner) {
    auto& held = owner.AddComponent<engine::Listening>();
    held.Keep(shooter::ShooterHooks::enemyDied().Connect([](shooter::EnemyAI&) {
        if (CarTransGameController::Get())
            CarTransGameController::KilledCounter = CarTransGameController::KilledCounter.Get() + 1;
    }));
    held.Keep(shooter::ShooterHooks::characterDied().Connect([](shooter::FpsCharacter&) {
        if (CarTransUiManager* hud = CarTransUiManager::instance.Get().Get())
            hud->OnFail("You were shot down.");
    }));
    // The fight stands still while the game is paused (the pause panel, a video offer).
    shooter::ShooterHooks::SetPausedWhen([] { return TimeController::isGamePaused.Get(); });
}

/// A full-screen dark veil over everything, switched off; the on-foot markers fade through it.
engine::ui::Image& BuildFade(engine::Engine& e) {
    auto& fadeCanvas = kit::Canvas(e, "FadeCanvas", 30);
    auto& fade = kit::Image(fadeCanvas, "Fade", Place::Stretch(), {0, 0, 0, 0.85f});
    fade.raycastTarget = false;
    fade.gameObject().AddComponent<offme>();
    fade.gameObject().SetActive(false);
    return fade;
}

}  // namespace

void BuildTransportScene(engine::Engine& e) {
    BuildTransportSceneFrom(e, LoadTransportLevels());
}

void BuildTransportSceneFrom(engine::Engine& e, const TransportTable& table) {
    // The kit's figures (driver, enemies) are the game's people: recipe-built and animated.
    velmorin::models::UsePeopleForFigures();
    engine::Engine::BuildScope build(e);
    const size_t selected =
        world::PlayedLevel(Constants::Getprefs("SelectedLevelIndex"), table.levels.size());
    const TransportLevel& current = table.levels[selected];
    transportlook::Palette p;
    const world::RoadLook roadLook{p.asphalt, p.dirt, p.bridge, p.line, p.concrete, p.gravel, p.kerb};
    // Its own ad manager, so the scene's offers also work when it is started directly; when the run
    // already has one, this copy removes itself.
    BuildAdManager(e);

    // ---- sky, fog, light, ground and shared scenery
    const auto skies = LightTransportScene(e, current);
    GameObject& world = Empty(e, "World", nullptr);
    const auto groundMat = TransportGround(current);
    BuildTransportScenery(e, p, world, groundMat, skies, current.bounds);

    // ---- vehicle package: manager, driving controls, chase camera, interior camera
    // The package's scene manager first: the camera rig makes itself its player camera.
    vehicle::VehicleSceneManager::Get();
    GameObject& controls = vehicle::CreateDrivingControls(e, "CarController");
    // The vehicle the level starts in; higher and steeper behind a forklift: the arms and the load
    // show through its mast.
    const TransportPose& boarding = current.hasHandover ? current.handover.start : current.start;
    const world::ChaseLook chase =
        current.vehicle == "forklift" ? world::ChaseLook{7.f, 4.5f, 20.f} : world::ChaseLook{};
    const world::VehicleCameraRig rig =
        world::BuildVehicleCamera(e, boarding.position + Vec3(0, 3, -7), chase);
    GameObject& carCamera = *rig.root;

    // Opening controls: the skip button of the cut scenes.
    GameObject& openingCanvas = kit::Canvas(e, "OpeningCanvas", 12);

    // ---- HUD
    TransportHudOptions hudOptions;
    for (const TransportLevel& L : table.levels) hudOptions.objectives.push_back(L.objective);
    TransportHudParts hud;
    BuildTransportHud(e, hudOptions, &hud, &carCamera);
    if (!current.message.empty()) hud.msgText->text = current.message;
    // With no one to fight the same panel comes up as the start hint.
    if (current.enemies == 0) hud.msgTitle->text = "ALL CLEAR";

    // ---- on foot: the character, its gun and its touch HUD
    const OnFootCharacter onFoot = BuildOnFootCharacter(e, current.start);
    GameObject& player = *onFoot.player;
    engine::ui::Image& fade = BuildFade(e);

    // ---- levels, vehicles, trucks
    GameObject& levelsRoot = Empty(e, "Levels", nullptr);
    GameObject& vehiclesRoot = Empty(e, "Vehicles", nullptr);
    GameObject& endRoot = Empty(e, "EndPoints", nullptr);
    GameObject& stuntCam =
        world::SceneCamera(e, "StuntCamera", nullptr, {0, 8, 0}, {0, 0, 20}, 4).gameObject();
    stuntCam.SetActive(false);

    auto& controller = Empty(e, "GameController", nullptr).AddComponent<CarTransGameController>();
    auto& timer = controller.gameObject().AddComponent<TimeController>();
    timer.timecounterText = hud.timecounterText;
    timer.TimeUptext = hud.TimeUptext;
    timer.waitForEngine = true;
    controller.totalenemy = hud.totalenemy;
    controller.CarController = &controls;
    controller.CarCamera = &carCamera;
    controller.Inner_Camera = rig.inner;
    controller.objectivePanel = hud.intro;
    controller.myPlayer = &player;
    controller.myPlayerCam = onFoot.camera;
    controller.FPSMain = onFoot.root;
    controller.RFPScanvas = onFoot.hud;
    controller.FPS_items = onFoot.items;

    auto& skip =
        kit::Button(openingCanvas, "Skip", "SKIP", Place::Anchored(kit::kBottomRight, {-170, 90}, {260, 100}),
                    kit::look::kAccent, kit::Call(controller, &CarTransGameController::SkipCutScene));
    skip.gameObject().SetActive(false);
    GameObject* skipButton = &skip.gameObject();
    controller.Skip = skipButton;

    // Only the played level is built; the others keep their place in the controller's lists, and
    // their numbers (reward, enemies, time) stay with it for the level flow.
    const TransportLevelSite site{e,        p,          roadLook,  groundMat, levelsRoot, vehiclesRoot,
                                  endRoot,  stuntCam,   fade,      player,    hud,        carCamera,
                                  controls, skipButton, controller};
    const std::vector<BuiltTransportLevel> built = world::BuildPlayedOnly(
        table.levels, selected, [&](const TransportLevel& L) { return BuildTransportLevel(site, L); });
    for (size_t i = 0; i < table.levels.size(); ++i) {
        const TransportLevel& L = table.levels[i];
        controller.vehicles.emplace_back(built[i].vehicle);
        controller.Levels.emplace_back(built[i].level);
        controller.Coins.push_back(L.reward);
        controller.endPositions.emplace_back(built[i].end);
        controller.Enemies.push_back(L.enemies);
        timer.timeToCompleteLevels.push_back(L.time);
    }

    // The forklift's lift and spread buttons sit with the driving controls.
    if (current.vehicle == "forklift")
        if (GameObject* lift = contacts::At(controller.vehicles, static_cast<int>(selected)))
            if (auto* forks = lift->GetComponent<ForkController>()) BuildForkButtons(controls, *forks);

    // The driver walks to the car while the opening plays, in the outfit chosen for the level; on
    // foot the arm over the gun and the legs below wear the same shirt and trousers.
    auto& demo = world.AddComponent<CarDemo>();
    GameObject& driver = BuildDriver(e, p, world, boarding.position + Vec3(-3, 0, -2), boarding, demo);
    demo.Derivermov = &driver;
    driver.SetActive(false);
    controller.shirt = demo.shirt;
    controller.pent = demo.pent;
    controller.shirtMesh = onFoot.sleeve;
    controller.pentMesh = onFoot.legs;

    ConnectShooterHooks(controller.gameObject());
}

}  // namespace velmorin
