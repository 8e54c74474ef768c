#include "scenes/TransportScene.h"

#include "scenes/PlayerSelectionScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "frontend/CarDemo.h"
#include "frontend/StartEffect.h"
#include "frontend/offme.h"
#include "offroad/CarAutoRotation.h"
#include "offroad/FailFirstMode.h"
#include "offroad/Stayable.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/WheelCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/Figure.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/engine/Connection.h"
#include "platform/shooter/Hooks.h"
#include "platform/shooter/ShooterFactory.h"
#include "platform/tween/PathMover.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/AdManagerObject.h"
#include "world/Build.h"
#include "world/Ground.h"
#include "world/Kit.h"
#include "scenes/TransportPrefabs.h"
#include "scenes/TransportHandover.h"
#include "scenes/TransportHud.h"
#include "scenes/TransportForklift.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportLook.h"
#include "scenes/TransportVehicles.h"
#include "state/Constants.h"
#include "state/newpick.h"
#include "transport/Activate.h"
#include "transport/Activates.h"
#include "transport/AllowJump.h"
#include "transport/Big_Truck_Manager.h"
#include "transport/BoatDestroy.h"
#include "transport/CarBreak.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/CrateTrigger.h"
#include "transport/CutSceneCamera.h"
#include "transport/Destination.h"
#include "transport/FanRotator.h"
#include "transport/ForkController.h"
#include "transport/GarageAnim.h"
#include "transport/Jump.h"
#include "transport/Level5CutScene.h"
#include "transport/LevelManagerTransport.h"
#include "transport/LevelWiseAssets.h"
#include "transport/OnFootReturn.h"
#include "transport/OutOfOrder.h"
#include "transport/PakingPointfor2ndVehcile.h"
#include "transport/PlayRayCast.h"
#include "transport/PoliceWelcomeTrigger.h"
#include "transport/TimeController.h"
#include "transport/TransportContacts.h"
#include "transport/TruckLoading.h"
#include "transport/WaterParticles.h"
#include "transport/camrotate1.h"
#include "transport/checkpoint.h"
#include "transport/checks.h"
#include "transport/doorclose.h"
#include "transport/tirerotate.h"
#include "transport/tirerotate1.h"
#include "transport/camrotate.h"
#include "transport/Big_Truck_Manager1.h"
#include "transport/EdgeClimbTriggerActivate.h"
#include "transport/LifterLevel.h"
#include "transport/PalletDropZone.h"
#include "transport/PalletRecover.h"

namespace velmorin {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using kit::Place;
namespace look = kit::look;
using transportbuild::BuildLift;
using transportbuild::BuildTruck;
using transportbuild::BuildVehicle;
using transportbuild::TruckParts;
using transportbuild::VehicleParts;

// ---- the look: flat colours, shared materials

using transportlook::Palette;
using world::Block;
using world::Effect;
using world::Empty;
using world::SceneCamera;
using world::Sound;
using world::Trigger;

// ---- people

/// The driver walking to the car: a jointed figure whose shirt, trousers, cap and glasses are the
/// outfit screen's, worn as CarDemo (and the level controller) dress it.
GameObject& Driver(engine::Engine& e, const Palette& p, GameObject& parent, Vec3 pos, float yaw, CarDemo& demo) {
    GameObject& o = Empty(e, "Driver", &parent, pos, yaw);
    const shooter::FigureLook look{OutfitMaterial(0, 0), OutfitMaterial(1, 0), p.skin, p.black};
    GameObject& model = shooter::BuildFigure(e, o, look);
    auto garment = [&](const char* path) -> engine::Renderer* {
        engine::Transform* t = model.transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::Renderer>() : nullptr;
    };
    demo.shirtMesh = garment("Hips/Torso");
    demo.pentMesh = garment("Hips/Pelvis");
    engine::Transform* head = model.transform().Find("Hips/Head");
    for (int i = 0; i < kOutfitItems; ++i) {
        demo.shirt.push_back(OutfitMaterial(0, i));
        demo.pent.push_back(OutfitMaterial(1, i));
        if (!head) continue;
        GameObject& cap = kit::Prop(e, "Cap" + std::to_string(i), Mesh::Cylinder(0.14f, 0.08f, 14), OutfitMaterial(2, i),
                                    {0, 0.1f, 0}, {}, &head->gameObject());
        kit::Prop(e, "Brim", Mesh::Box({0.22f, 0.02f, 0.14f}), OutfitMaterial(2, i), {0, -0.03f, 0.12f}, {}, &cap);
        cap.SetActive(false);
        demo.Cap.emplace_back(&cap);
        GameObject& glasses = kit::Prop(e, "Glasses" + std::to_string(i), Mesh::Box({0.22f, 0.05f, 0.03f}),
                                        OutfitMaterial(3, i), {0, 0.02f, 0.125f}, {}, &head->gameObject());
        glasses.SetActive(false);
        demo.Glasses.emplace_back(&glasses);
    }
    return o;
}

// ---- shared scenery

struct Scenery {
    GameObject* airport = nullptr;
    GameObject* offroad = nullptr;
    GameObject* planefail = nullptr;
    GameObject* otherplane = nullptr;
};

Scenery BuildScenery(engine::Engine& e, const Palette& p, GameObject& root) {
    Scenery s;
    GameObject& airport = Empty(e, "Airport", &root);
    kit::Prop(e, "Runway", Mesh::Box({45, 0.04f, 900}), p.asphalt, {160, 0.01f, 250}, {}, &airport);
    for (int k = 0; k < 30; ++k)
        kit::Prop(e, "RunwayMark", Mesh::Box({1.2f, 0.02f, 12}), p.white, {160, 0.04f, -170.f + float(k) * 30.f}, {},
                  &airport);
    Block(e, "Terminal", &airport, {40, 14, 120}, p.glass, {230, 7, 180});
    Block(e, "TerminalRoof", &airport, {44, 1.5f, 124}, p.white, {230, 14.75f, 180});
    Block(e, "TowerBase", &airport, {6, 30, 6}, p.concrete, {215, 15, 320});
    kit::Prop(e, "TowerTop", Mesh::Cylinder(6, 5, 10), p.glass, {215, 32.5f, 320}, {}, &airport);
    GameObject& beacon = Empty(e, "Beacon", &airport, {215, 36, 320});
    kit::Prop(e, "Lamp", Mesh::Box({0.8f, 0.8f, 3.f}), p.yellow, {0, 0, 1.5f}, {}, &beacon);
    beacon.AddComponent<camrotate>().speed = 45;
    s.airport = &airport;

    GameObject& off = Empty(e, "Offroad", &root);
    kit::Prop(e, "DirtField", Mesh::Box({120, 0.04f, 260}), p.dirt, {-260, 0.01f, 200}, {}, &off);
    for (int k = 0; k < 8; ++k) {
        TransportHill h{-300.f + float(k % 3) * 35.f, 90.f + float(k) * 30.f, 14.f, 3.f + float(k % 4)};
        world::BuildHill(e, h, off, p.dirt, k);
    }
    s.offroad = &off;

    GameObject& fail = Empty(e, "PlaneFail", &root, {-230, 0, 480}, 35);
    Block(e, "Fuselage", &fail, {6, 6, 40}, p.burnt, {0, 2.5f, 0}, {10, 0, 20});
    Block(e, "Wing", &fail, {36, 0.6f, 7}, p.burnt, {6, 1.2f, 2}, {0, 0, -10});
    Effect(e, "Smoke", &fail, {0, 6, 0}, {0.25f, 0.25f, 0.25f, 0.7f}, true);
    s.planefail = &fail;

    GameObject& other = Empty(e, "OtherPlane", &root, {-95, 0, 150}, 90);
    Block(e, "Fuselage", &other, {6, 6, 48}, p.white, {0, 4.5f, 0});
    Block(e, "Wing", &other, {44, 0.6f, 8}, p.white, {0, 3.5f, 2});
    kit::Prop(e, "Fin", Mesh::Box({0.5f, 8, 5}), p.blue, {0, 10, -21}, {}, &other);
    for (float x : {-10.f, 10.f}) kit::Prop(e, "Engine", Mesh::Cylinder(1.4f, 4, 12), p.steel, {x, 2.2f, 4}, {90, 0, 0}, &other);
    s.otherplane = &other;
    return s;
}

std::shared_ptr<engine::Material> Sky(const std::string& name, Color top, Color horizon, Color bottom) {
    return engine::Materials::Define("Transport/" + name, "Skybox/Gradient", [&](engine::Material& m) {
        m.SetColor(engine::kSkyTopProperty, top);
        m.SetColor(engine::kSkyHorizonProperty, horizon);
        m.SetColor(engine::kSkyBottomProperty, bottom);
        m.SetFloat(engine::kSkyExponentProperty, 1.2f);
    });
}

// The kit's events reach the level's kill counter and the HUD's fail panel for as long as the
// scene's game controller lives; a rebuilt scene's controller connects afresh.
void ConnectShooterHooks(GameObject& owner) {
    auto& held = owner.AddComponent<engine::Listening>();
    held.Keep(shooter::ShooterHooks::enemyDied().Connect([](shooter::EnemyAI&) {
        if (CarTransGameController::Get()) CarTransGameController::KilledCounter = CarTransGameController::KilledCounter.Get() + 1;
    }));
    held.Keep(shooter::ShooterHooks::characterDied().Connect([](shooter::FpsCharacter&) {
        if (CarTransUiManager* hud = CarTransUiManager::instance.Get().Get()) hud->OnFail("You were shot down.");
    }));
    // The fight stands still while the game is paused (the pause panel, a video offer).
    shooter::ShooterHooks::SetPausedWhen([] { return TimeController::isGamePaused.Get(); });
}

// ---- one level

/// What a level is built with: the scene's shared parts.
struct LevelContext {
    engine::Engine& e;
    const Palette& p;
    const world::RoadLook& roadLook;
    std::shared_ptr<engine::Material> groundMat;
    GameObject& levelsRoot;
    GameObject& vehiclesRoot;
    GameObject& endRoot;
    GameObject& stuntCam;
    engine::ui::Image& fade;
    GameObject& player;
    const TransportHudParts& hud;
    GameObject& carCamera;
    GameObject& controls;
    GameObject* skipButton;
    CarTransGameController& controller;
};

struct BuiltLevel {
    /// The vehicle the level starts in (the jeep of a two-vehicle level).
    GameObject* vehicle = nullptr;
    GameObject* level = nullptr;
    /// The truck at the end.
    GameObject* end = nullptr;
};

/// The played level's roads, ground, props, pickups, vehicle, truck, on-foot parts and opening,
/// built switched off for the level controller to start.
BuiltLevel BuildLevel(const LevelContext& ctx, const TransportLevel& L) {
    auto& [e, p, roadLook, groundMat, levelsRoot, vehiclesRoot, endRoot, stuntCam, fade, player, hud, carCamera,
           controls, skipButton, controller] = ctx;
    const std::string n = std::to_string(L.index + 1);
    GameObject& level = Empty(e, "Level" + n, &levelsRoot);
    TransportPropSite b{e, p, &level, L.index, &stuntCam, {}};
    for (size_t i = 0; i < L.roads.size(); ++i) world::BuildRoad(e, roadLook, L.roads[i], level, static_cast<int>(i));
    world::BuildBounds(e, {p.steel, p.water, p.concrete, groundMat, {p.wall, p.concrete, p.hangar, p.containers[0], p.containers[1]}},
                       L.bounds, level);
    for (size_t i = 0; i < L.hills.size(); ++i)
        world::BuildHill(e, L.hills[i], level, groundMat, static_cast<int>(i));
    for (const TransportBox& w : L.water) {
        GameObject& water =
            world::BuildVolume(e, "Water", "Surface", w, 0.45f - w.size.y * 0.5f + 0.4f, 0.05f, p.water, level);
        water.AddComponent<FailFirstMode>().reason = "The car went into the water.";
    }
    for (const TransportBox& f : L.failZones) {
        GameObject& zone = world::BuildVolume(e, "FailZone", "Pit", f, f.size.y * -0.5f + 0.52f, 0.03f, p.pit, level);
        zone.AddComponent<FailFirstMode>().reason = "The car fell off the course.";
    }
    for (size_t i = 0; i < L.props.size(); ++i)
        if (!TransportPrefabs().Build(b, L.props[i], static_cast<int>(i)))
            engine::LogError("transport level " + n + ": no prefab for prop type '" + L.props[i].type + "'");
    // Checkpoints chain: each one hands over to the next; only the first shows at the start.
    for (size_t i = 0; i < b.checkpoints.size(); ++i) {
        GameObject* next = i + 1 < b.checkpoints.size() ? b.checkpoints[i + 1] : nullptr;
        b.checkpoints[i]->AddComponent<Activates>().nextCheckPoint = next;
        auto& act = b.checkpoints[i]->AddComponent<Activate>();
        act.checkPoint = next;
        act.isLast = next == nullptr;
        if (i > 0) b.checkpoints[i]->SetActive(false);
    }
    for (size_t i = 0; i < L.pickups.size(); ++i) {
        const TransportPickup& pk = L.pickups[i];
        GameObject& o = Empty(e, pk.type == "coin" ? "Coin" : "Health", &level, pk.position);
        o.tag = pk.type;
        o.AddComponent<engine::SphereCollider>(1.4f).SetTrigger(true);
        if (pk.type == "coin") {
            GameObject& disc = kit::Prop(e, "Disc", Mesh::Cylinder(0.6f, 0.14f, 16), p.gold, {}, {90, 0, 0}, &o);
            o.AddComponent<FanRotator>().fans.emplace_back(&disc);
            o.GetComponent<FanRotator>()->y_rot = 3;
        } else {
            kit::Prop(e, "CrossA", Mesh::Box({0.9f, 0.3f, 0.3f}), p.green, {}, {}, &o);
            kit::Prop(e, "CrossB", Mesh::Box({0.3f, 0.9f, 0.3f}), p.green, {}, {}, &o);
        }
    }

    // Vehicle and truck.
    VehicleParts v = BuildVehicle(e, p, L, vehiclesRoot);
    TruckParts truck = BuildTruck(e, p, L, endRoot);
    auto& load = v.root->AddComponent<TruckLoading>();
    load.loadingPlank = truck.ramp;
    load.plankRot = truck.loweredRamp;
    load.playertargetPos = L.truck.pose.position;
    load.playertargetRos = Vec3(0, L.truck.pose.yaw, 0);
    load.Camera_ = truck.loadingCamera;
    load.car = L.truck.rampDown;
    v.root->SetActive(false);
    truck.root->SetActive(false);
    // A two-vehicle level starts with the jeep; the police car takes over once it is parked.
    GameObject* first = L.hasHandover ? &BuildHandover(e, L, level, vehiclesRoot, *v.root, *truck.deliveryBay) : nullptr;
    // Both vehicles' pickups flash the HUD's icons and count in its level coins.
    for (GameObject* car : {v.root, first})
        if (car && hud.ui)
            if (auto* pick = car->GetComponent<newpick>()) ConnectPickups(*pick, *hud.ui);

    // On-foot parts: the marker across the road, the enemies, the parked car and the way back.
    GameObject* firstMarker = nullptr;
    std::vector<Destination*> returns;
    for (size_t k = 0; k < L.onFoot.size(); ++k) {
        const TransportOnFoot& f = L.onFoot[k];
        const std::string id = std::to_string(k + 1);
        GameObject& area = Empty(e, "OnFoot" + id, &level);
        GameObject& marker = Trigger(e, "Marker" + id, &area, {14, 4, 2.5f}, f.marker.position + Vec3(0, 2, 0),
                                     f.marker.yaw);
        kit::Prop(e, "Beam", Mesh::Box({12, 0.3f, 0.3f}), p.yellow, {0, 1.5f, 0}, {}, &marker);
        GameObject& back = Trigger(e, "ReturnMarker" + id, &area, {3, 3, 3}, f.returnMarker + Vec3(0, 1.5f, 0));
        kit::Prop(e, "Ring", Mesh::Cylinder(1.5f, 0.1f, 20), p.green, {0, -1.45f, 0}, {}, &back);
        GameObject& playerPos = Empty(e, "PlayerPosition", &area, f.player.position + Vec3(0, 0.05f, 0), f.player.yaw);
        GameObject& carPos = Empty(e, "CarPosition", &area, f.car.position + Vec3(0, 0.1f, 0), f.car.yaw);
        auto& leave = marker.AddComponent<Destination>();
        leave.EnemiesOn = true;
        leave.fadeimg = &fade.gameObject();
        leave.positions = {&playerPos, &carPos};
        auto& ret = back.AddComponent<Destination>();
        ret.playertocar = true;
        ret.fadeimg = &fade.gameObject();
        ret.positions = {&playerPos, &carPos};
        if (L.carTakenAway) {
            // The parked copy of the car stands where the driver got out, in the car's own
            // bodywork and the paint chosen for it.
            GameObject& demo = Empty(e, "Democar", &area, f.marker.position, f.marker.yaw);
            GameObject& shell = Empty(e, "Model", &demo, {0, 0, -1.5f});
            transportlook::PoliceCarBody(e, p, shell);
            for (float x : {-0.82f, 0.82f})
                for (float z : {-1.35f, 1.35f})
                    kit::Prop(e, "Tyre", Mesh::Cylinder(0.36f, 0.28f, 12), p.black, {x, 0.36f, z}, {0, 0, 90}, &shell);
            demo.SetActive(false);
            leave.Democar = &demo;
            ret.Democar = &demo;
        }
        // The way back shows once the driver is out and this part's enemies are down.
        back.SetActive(false);
        auto& way = area.AddComponent<OnFootReturn>();
        way.start = &leave;
        way.returnMarker = &back;
        for (size_t q = 0; q < f.enemies.size(); ++q) {
            const TransportPose& ep = f.enemies[q];
            // The figure that stands there until the driver gets out, and the enemy that takes
            // its place then: the same person, in the same spot.
            const shooter::FigureLook gang{p.enemy, p.enemyTrousers, p.skin, p.black};
            GameObject& dummy = shooter::CreateEnemyDummy(e, &area, ep.position, ep.yaw,
                                                          "Dummy" + std::to_string(q + 1), &gang);
            GameObject& enemy = shooter::CreateEnemy(e, ep.position + Vec3(0, 0.05f, 0), ep.yaw,
                                                     "Enemy" + std::to_string(q + 1), &gang);
            enemy.transform().SetParent(&area.transform());
            if (auto* ai = enemy.GetComponent<shooter::EnemyAI>()) {
                ai->target = player.GetComponent<shooter::FpsCharacter>();
                // Early levels fight softer.
                ai->accuracy = std::min(0.75f, 0.35f + 0.05f * float(L.index));
                ai->damage = 6;
                way.enemies.emplace_back(ai);
            }
            enemy.SetActive(false);
            leave.NewEnemy.emplace_back(&enemy);
            leave.DummyEnemy.emplace_back(&dummy);
        }
        if (firstMarker == nullptr) firstMarker = &marker;
        // The next part's marker waits until this part is over.
        if (!returns.empty()) {
            returns.back()->NextDestination = &marker;
            marker.SetActive(false);
        }
        returns.push_back(&ret);
    }

    // Openings.
    auto& lm = level.AddComponent<LevelManagerTransport>();
    lm.MsgPanel = {hud.msgPanel};
    lm.rcc_camera = &carCamera;
    lm.carControll = &controls;
    if (L.opening == TransportOpening::Animation) {
        lm.anim = true;
        lm.anim_time = L.animTime;
        const Vec3 start = L.start.position;
        const Vec3 end = L.truck.pose.position;
        engine::Camera& fly = SceneCamera(e, "AnimCamera", &level, end + Vec3(0, 40, -30), start, 3);
        auto& mover = fly.gameObject().AddComponent<tween::PathMover>();
        mover.points = {end + Vec3(30, 40, -20), (start + end) * 0.5f + Vec3(-25, 30, 0), start + Vec3(0, 12, -25),
                        start + Vec3(0, 4, -9)};
        mover.duration = L.animTime;
        mover.faceTravel = false;
        auto& look = fly.gameObject().AddComponent<camrotate1>();
        look.Target = v.root;
        look.speed = 0;
        fly.gameObject().SetActive(false);
        lm.anim_Camera = &fly.gameObject();
    } else if (L.opening == TransportOpening::CutScene) {
        lm.cutscene = true;
        engine::Camera& cs = SceneCamera(e, "CutScene", &level, L.truck.pose.position + Vec3(20, 12, -10),
                                        L.truck.pose.position, 3);
        auto& orbit = cs.gameObject().AddComponent<camrotate1>();
        orbit.Target = truck.root;
        orbit.speed = 6;
        auto& csc = cs.gameObject().AddComponent<CutSceneCamera>();
        csc.rcc_camera = &carCamera;
        csc.carControll = &controls;
        csc.Skip = skipButton;
        controller.CutScene = &cs.gameObject();
    } else if (L.opening == TransportOpening::BrokenTruck) {
        // A service van drives up to the broken truck; two shots, then the level starts.
        GameObject* broken = b.brokenTruck;
        const Vec3 at = broken ? broken->transform().position() : L.start.position + Vec3(15, 0, 30);
        GameObject& stage = Trigger(e, "OutOfOrder", &level, {8, 4, 8}, at + Vec3(0, 2, -12));
        GameObject& shot1 = SceneCamera(e, "OpeningShot1", &stage, at + Vec3(-14, 6, -26), at, 3).gameObject();
        GameObject& shot2 = SceneCamera(e, "OpeningShot2", &stage, at + Vec3(6, 4, 2), at + Vec3(0, 2, 8), 3).gameObject();
        shot2.SetActive(false);
        GameObject& van = Empty(e, "ServiceVan", &level, at + Vec3(0, 0.1f, -45));
        van.tag = "OtherPlayer";
        van.AddComponent<engine::Rigidbody>(1500.f).SetKinematic(true);
        van.AddComponent<engine::BoxCollider>(Vec3(2, 2, 4.5f), Vec3(0, 1.1f, 0));
        kit::Prop(e, "Van", Mesh::Box({2, 2, 4.5f}), p.white, {0, 1.1f, 0}, {}, &van);
        for (float z : {-1.4f, 1.4f})
            for (float x : {-1.05f, 1.05f}) {
                GameObject& hub = Empty(e, "Wheel", &van, {x, 0.4f, z});
                kit::Prop(e, "Tyre", Mesh::Cylinder(0.4f, 0.3f, 12), p.black, {}, {0, 0, 90}, &hub);
                hub.AddComponent<tirerotate>().Tirespeed = 540;
            }
        auto& drive = van.AddComponent<tween::PathMover>();
        drive.points = {at + Vec3(0, 0.1f, -45), at + Vec3(0, 0.1f, -12)};
        drive.duration = 3;
        auto& oo = stage.AddComponent<OutOfOrder>();
        oo.modelTruck = broken;
        oo.obj1 = &shot1;
        oo.obj2 = &shot2;
        oo.fade = &fade.gameObject();
    }
    if (L.hasFall) {
        GameObject& cut = Trigger(e, "FallCutScene", &level, L.fall.size, L.fall.trigger + Vec3(0, 2, 0));
        GameObject& land = Empty(e, "LandingPose", &level, L.fall.land.position + Vec3(0, 0.2f, 0), L.fall.land.yaw);
        GameObject& fall = Empty(e, "FallAnimation", &level, L.fall.trigger);
        engine::Camera& fcam = SceneCamera(e, "FallCamera", &fall, {14, 8, -10}, {0, -2, 8}, 3);
        (void)fcam;
        GameObject& dummy = Empty(e, "FallingCar", &fall, {0, 1, 0});
        kit::Prop(e, "Body", Mesh::Box({1.8f, 0.6f, 4.2f}), p.police, {0, 0.4f, 0}, {}, &dummy);
        kit::Prop(e, "Cabin", Mesh::Box({1.6f, 0.55f, 2.1f}), p.white, {0, 0.95f, -0.3f}, {}, &dummy);
        auto clip = engine::AnimationClip::Create("Fall" + n, 10.f, engine::WrapMode::ClampForever);
        clip->Position("FallingCar", {{0.f, {0, 1, 0}}, {2.f, {0, 1, 10}}, {6.f, {0, -6, 30}}, {10.f, {0, 0.5f, 52}}},
                       engine::KeyInterpolation::Smooth);
        clip->RotationEuler("FallingCar",
                            {{0.f, {0, 0, 0}}, {2.f, {20, 0, 0}}, {6.f, {30, 0, 160}}, {10.f, {0, 0, 360}}},
                            engine::KeyInterpolation::Smooth);
        auto ctl = std::make_shared<engine::AnimatorController>("Fall" + n);
        ctl->AddState("Fall", 10.f, false, clip);
        fall.AddComponent<engine::Animator>().SetController(ctl);
        fall.SetActive(false);
        // The crumbling edge only gives way once the car has come onto it.
        auto* fallZone = cut.GetComponent<engine::BoxCollider>();
        fallZone->SetEnabled(false);
        GameObject& edge = Trigger(e, "CrumblingEdge", &level, {L.fall.size.x, 4, 3},
                                   L.fall.trigger - glm::normalize(L.fall.land.position - L.fall.trigger) * 25.f +
                                       Vec3(0, 2, 0));
        edge.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = fallZone;
        auto& l5 = cut.AddComponent<Level5CutScene>();
        l5.Animations_Fall = &fall;
        l5.transform_Pos = &land;
        l5.Car = v.root;
        // The fight starts where the car lands, so the driver steps out at once.
    }
    if (L.hasLift) BuildLift(e, p, L, level, truck);
    (void)firstMarker;
    level.SetActive(false);
    return {first ? first : v.root, &level, truck.root};

}

}  // namespace

void BuildTransportScene(engine::Engine& e) { BuildTransportSceneFrom(e, LoadTransportLevels()); }

void BuildTransportSceneFrom(engine::Engine& e, const TransportTable& table) {
    engine::Engine::BuildScope build(e);
    const int stored = Constants::Getprefs("SelectedLevelIndex");
    const int selected = std::clamp(stored, 0, static_cast<int>(table.levels.size()) - 1);
    const TransportLevel& current = table.levels[static_cast<size_t>(selected)];
    Palette p;
    const world::RoadLook roadLook{p.asphalt, p.dirt, p.bridge, p.line, p.concrete, p.gravel};
    // Its own ad manager, so the scene's offers also work when it is started directly; when the run
    // already has one, this copy removes itself.
    BuildAdManager(e);

    // ---- sky, fog, light
    auto& rs = engine::RenderSettings::Get();
    std::vector<std::shared_ptr<engine::Material>> skies = {
        Sky("SkyClear", {0.22f, 0.45f, 0.86f, 1}, {0.78f, 0.88f, 0.97f, 1}, {0.45f, 0.45f, 0.42f, 1}),
        Sky("SkyWarm", {0.30f, 0.42f, 0.75f, 1}, {0.98f, 0.80f, 0.60f, 1}, {0.45f, 0.40f, 0.36f, 1})};
    rs.skybox = skies[1];
    rs.fog = true;
    rs.fogMode = engine::FogMode::Exponential;
    rs.fogDensity = current.fog > 0 ? current.fog : 0.0022f;
    rs.fogColor = current.fog > 0 ? Color{0.16f, 0.17f, 0.24f, 1} : Color{0.80f, 0.86f, 0.93f, 1};
    if (current.fog > 0) rs.ambientLight = {0.22f, 0.24f, 0.32f, 1};
    kit::Sun(e, {50, -35, 0}, current.fog > 0 ? Color{0.6f, 0.65f, 0.85f, 1} : Color{1.f, 0.96f, 0.88f, 1},
             current.fog > 0 ? 0.6f : 1.1f);

    // ---- ground and shared scenery
    GameObject& world = Empty(e, "World", nullptr);
    auto groundMat = engine::Material::Create("Transport/Ground");
    // The level's ground colour tints a grass, dirt or sand texture, whichever it is closest to. The
    // renderer fogs per pixel, so one plane serves however far its corners are.
    groundMat->SetColor(transportlook::GroundTint(current.ground));
    groundMat->SetMainTexture(transportlook::GroundTexture(current.ground));
    groundMat->SetFloat(engine::kWorldTileProperty, 8.f);
    // The ground reaches past the level's edge to the horizon the fog hides; the walls of the
    // edge keep the car inside.
    const world::Bounds& edge = current.bounds;
    const Vec3 middle((edge.minX + edge.maxX) * 0.5f, 0, (edge.minZ + edge.maxZ) * 0.5f);
    const Vec2 reach(edge.maxX - edge.minX + 1200, edge.maxZ - edge.minZ + 1200);
    GameObject& ground = kit::Prop(e, "Ground", Mesh::Plane(reach), groundMat, middle, {}, &world);
    ground.AddComponent<engine::BoxCollider>(Vec3(reach.x, 1, reach.y), Vec3(0, -0.5f, 0));
    Scenery scenery = BuildScenery(e, p, world);
    auto& assets = world.AddComponent<LevelWiseAssets>();
    assets.Airport = scenery.airport;
    assets.offroad = scenery.offroad;
    assets.planefail = scenery.planefail;
    assets.otherplane = scenery.otherplane;
    assets.Skyboxes = skies;

    // ---- vehicle package: manager, driving controls, chase camera, interior camera
    vehicle::VehicleSceneManager& manager = vehicle::VehicleSceneManager::Get();
    GameObject& controls = vehicle::CreateDrivingControls(e, "CarController");
    // The vehicle the level starts in.
    const TransportPose& boarding = current.hasHandover ? current.handover.start : current.start;
    GameObject& carCamera = Empty(e, "CarCamera", nullptr, boarding.position + Vec3(0, 3, -7));
    carCamera.tag = "MainCamera";
    auto& cam = carCamera.AddComponent<engine::Camera>();
    cam.farClipPlane = 1200;
    cam.depth = 0;
    auto& chase = carCamera.AddComponent<vehicle::ChaseCamera>();
    chase.distance = 7.5f;
    chase.height = 2.8f;
    chase.pitchAngle = 10.f;
    if (current.vehicle == "forklift") {
        // Higher and steeper behind a forklift: the arms and the load show through its mast.
        chase.distance = 7.f;
        chase.height = 4.5f;
        chase.pitchAngle = 20.f;
    }
    manager.activePlayerCamera = &chase;
    carCamera.AddComponent<engine::AudioListener>();
    GameObject& inner = Empty(e, "InnerCamera", &carCamera, {0, 0, 0});
    auto& innerCam = inner.AddComponent<engine::Camera>();
    innerCam.depth = -1;
    innerCam.SetEnabled(false);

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
    GameObject& fpsMain = Empty(e, "FPSMain", nullptr);
    GameObject& player = shooter::CreateCharacter(e, current.start.position + Vec3(3, 0, 0), current.start.yaw, "Player");
    player.transform().SetParent(&fpsMain.transform());
    GameObject* playerCam = player.transform().Find("PlayerCamera") ? &player.transform().Find("PlayerCamera")->gameObject() : nullptr;
    if (playerCam) {
        if (auto* c = playerCam->GetComponent<engine::Camera>()) c->depth = 1;
        playerCam->AddComponent<PlayRayCast>();
    }
    GameObject& rfps = shooter::CreateShooterHud(e, player, "RFPScanvas");
    if (auto* canvas = rfps.GetComponent<engine::ui::Canvas>()) canvas->SetEnabled(false);
    std::vector<engine::Ref<GameObject>> fpsItems = {&player};
    if (playerCam)
        if (engine::Transform* gun = playerCam->transform().Find("Weapon")) fpsItems.emplace_back(&gun->gameObject());
    GameObject& items = Empty(e, "Items", &fpsMain);
    while (fpsItems.size() < 8) fpsItems.emplace_back(&Empty(e, "Item" + std::to_string(fpsItems.size()), &items));
    fpsMain.SetActive(false);
    auto& fadeCanvas = kit::Canvas(e, "FadeCanvas", 30);
    auto& fade = kit::Image(fadeCanvas, "Fade", Place::Stretch(), {0, 0, 0, 0.85f});
    fade.raycastTarget = false;
    fade.gameObject().AddComponent<offme>();
    fade.gameObject().SetActive(false);

    // ---- levels, vehicles, trucks
    GameObject& levelsRoot = Empty(e, "Levels", nullptr);
    GameObject& vehiclesRoot = Empty(e, "Vehicles", nullptr);
    GameObject& endRoot = Empty(e, "EndPoints", nullptr);
    GameObject& stuntCam = SceneCamera(e, "StuntCamera", nullptr, {0, 8, 0}, {0, 0, 20}, 4).gameObject();
    stuntCam.SetActive(false);

    auto& controller = Empty(e, "GameController", nullptr).AddComponent<CarTransGameController>();
    auto& timer = controller.gameObject().AddComponent<TimeController>();
    timer.timecounterText = hud.timecounterText;
    timer.TimeUptext = hud.TimeUptext;
    timer.waitForEngine = true;
    controller.totalenemy = hud.totalenemy;
    controller.CarController = &controls;
    controller.CarCamera = &carCamera;
    controller.Inner_Camera = &inner;
    controller.objectivePanel = hud.intro;
    controller.myPlayer = &player;
    controller.myPlayerCam = playerCam;
    controller.FPSMain = &fpsMain;
    controller.RFPScanvas = &rfps;
    controller.FPS_items = fpsItems;

    GameObject* skipButton = nullptr;
    {
        auto& skip = kit::Button(openingCanvas, "Skip", "SKIP", Place::Anchored(kit::kBottomRight, {-170, 90}, {260, 100}),
                                 look::kAccent, kit::Call(controller, &CarTransGameController::SkipCutScene));
        skip.gameObject().SetActive(false);
        skipButton = &skip.gameObject();
        controller.Skip = skipButton;
    }

    const LevelContext ctx{e, p, roadLook, groundMat, levelsRoot, vehiclesRoot, endRoot, stuntCam, fade, player,
                           hud, carCamera, controls, skipButton, controller};
    // Only the played level is built; the others keep their place in the controller's lists, and
    // their numbers (reward, enemies, time) stay with it for the level flow.
    for (const TransportLevel& L : table.levels) {
        const BuiltLevel built = &L == &current ? BuildLevel(ctx, L) : BuiltLevel{};
        controller.vehicles.emplace_back(built.vehicle);
        controller.Levels.emplace_back(built.level);
        controller.Coins.push_back(L.reward);
        controller.endPositions.emplace_back(built.end);
        controller.Enemies.push_back(L.enemies);
        timer.timeToCompleteLevels.push_back(L.time);
    }

    // The forklift's lift and spread buttons sit with the driving controls.
    if (current.vehicle == "forklift")
        if (GameObject* lift = contacts::At(controller.vehicles, selected))
            if (auto* forks = lift->GetComponent<ForkController>()) BuildForkButtons(controls, *forks);

    // The driver walks to the car while the opening plays, in the outfit chosen for the level; on
    // foot the arm over the gun and the legs below wear the same shirt and trousers.
    auto& demo = world.AddComponent<CarDemo>();
    GameObject& driver = Driver(e, p, world, boarding.position + Vec3(-3, 0, -2), 90, demo);
    demo.Derivermov = &driver;
    driver.SetActive(false);
    controller.shirt = demo.shirt;
    controller.pent = demo.pent;
    if (engine::Transform* sleeve = player.transform().Find("PlayerCamera/Weapon/Sleeve"))
        controller.shirtMesh = sleeve->gameObject().GetComponent<engine::Renderer>();
    if (engine::Transform* legs = player.transform().Find("Legs"))
        controller.pentMesh = legs->gameObject().GetComponent<engine::Renderer>();

    ConnectShooterHooks(controller.gameObject());
}

}  // namespace velmorin
