/*
 * Builds the offroad driving scene and registers, for each row of the level table, a template that
 * builds that level's ground, fail zones, roads, props and goal when it is asked for. The scene
 * itself is made in one pass: look and environment materials first, then controls, chase camera
 * and car, then start markers, turning camera, HUD and controller. The later steps depend on the
 * earlier ones, because the controller at the end is handed the objects made before it. Level
 * templates reach the car through the vehicle manager, so it has to be registered before a level
 * is built.
 */
#include "scenes/OffroadScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frontend/materialinv.h"
#include "offroad/CarAutoRotation.h"
#include "offroad/GameController_Offroad.h"
#include "offroad/ParkingPoint_Offroad.h"
#include "offroad/RoadDetection.h"
#include "offroad/Stayable.h"
#include "offroad/TimeController_Offroad.h"
#include "offroad/UiManager_Offroad.h"
#include "offroad/fail_offroads.h"
#include "platform/engine/Console.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/WheelCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Shader.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/AdManagerObject.h"
#include "scenes/OffroadHud.h"
#include "scenes/OffroadPrefabs.h"
#include "scenes/OffroadTerrain.h"
#include "state/Constants.h"
#include "transport/camrotate.h"
#include "world/Build.h"
#include "world/Ground.h"
#include "world/Kit.h"
#include "world/models/ModelBuilder.h"

namespace velmorin {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using world::Empty;

std::shared_ptr<engine::Material> Surf(const std::string& name, Color c, const kit::SurfaceLook& look) {
    return kit::Surface("Offroad/" + name, c, look);
}

std::shared_ptr<engine::Material> Sky(const std::string& name, Color top, Color horizon, Color bottom) {
    return engine::Materials::Define("Offroad/" + name, "Skybox/Gradient", [&](engine::Material& m) {
        m.SetColor(engine::kSkyTopProperty, top);
        m.SetColor(engine::kSkyHorizonProperty, horizon);
        m.SetColor(engine::kSkyBottomProperty, bottom);
        m.SetFloat(engine::kSkyExponentProperty, 1.1f);
    });
}

/// The three environments' ground, rock and sky sources (snow, forest, desert).
struct Environments {
    // Index order matters in all three arrays: 0 is snow, 1 forest, 2 desert.
    // BuildOffroadSceneFrom picks entries by these numbers and passes the skies on in the same
    // order.
    std::shared_ptr<engine::Material> ground[3], rock[3], sky[3];
    Environments() {
        ground[0] = Surf("SnowGround", {0.93f, 0.95f, 1.f, 1}, {"snow", 7.f, 0.25f});
        ground[1] = Surf("ForestGround", {0.62f, 0.78f, 0.45f, 1}, {"grass", 7.f, 0.05f});
        ground[2] = Surf("DesertGround", {0.95f, 0.80f, 0.55f, 1}, {"sand", 7.f, 0.05f});
        rock[0] = Surf("SnowRock", {0.66f, 0.70f, 0.78f, 1}, {"rock", 3.f, 0.2f});
        rock[1] = Surf("ForestRock", {0.62f, 0.60f, 0.56f, 1}, {"rock", 3.f, 0.1f});
        rock[2] = Surf("DesertRock", {0.80f, 0.52f, 0.34f, 1}, {"rock", 3.f, 0.1f});
        sky[0] = Sky("SnowSky", {0.45f, 0.58f, 0.78f, 1}, {0.90f, 0.93f, 0.97f, 1}, {0.80f, 0.82f, 0.86f, 1});
        sky[1] = Sky("ForestSky", {0.22f, 0.45f, 0.86f, 1}, {0.78f, 0.88f, 0.97f, 1}, {0.45f, 0.48f, 0.42f, 1});
        sky[2] = Sky("DesertSky", {0.30f, 0.50f, 0.85f, 1}, {0.98f, 0.86f, 0.66f, 1}, {0.62f, 0.50f, 0.38f, 1});
    }
};

// Height from the level's formula, without building a grid. The digging for water, mud, ravines
// and fords happens only in offroadterrain::Shape, so a spot inside such a box gets the height
// from before the digging.
float GroundAt(const OffroadLevel& L, const Vec3& p) { return offroadterrain::Surface(L, p.x, p.z); }

/// The goal: a trigger volume tagged "ParkPoint", a ring on the ground, chequered posts and a
/// turning arrow over it.
void BuildGoal(engine::Engine& e, const OffroadLook& look, const OffroadLevel& L, GameObject& level) {
    // The goal's own y is an offset above the ground here, not a world height: ground at 3.2 and a
    // y of 0.5 put the goal at 3.7.
    const Vec3 at(L.goal.position.x, GroundAt(L, L.goal.position) + L.goal.position.y, L.goal.position.z);
    GameObject& goal = Empty(e, "Goal", &level, at, L.goal.yaw);
    // The volume is 4 high with its centre at 2, so it reaches from the goal's base up to 4 m. The
    // "ParkPoint" tag is how other code can tell it from the fail triggers, so keep the tag if the
    // object is renamed.
    GameObject& volume = world::Trigger(e, "ParkPoint", &goal, {7, 4, 7}, {0, 2, 0}, 0, "ParkPoint");
    (void)volume;
    kit::Prop(e, "Ring", Mesh::Cylinder(4.f, 0.08f, 28), look.green, {0, 0.06f, 0}, {}, &goal);
    // A ground-coloured disc lies slightly higher than the green one and hides its middle, which
    // leaves a rim 0.6 m wide (4.0 - 3.4). At equal heights the two faces would flicker through
    // each other.
    kit::Prop(e, "Inner", Mesh::Cylinder(3.4f, 0.09f, 28), look.ground, {0, 0.07f, 0}, {}, &goal);
    for (float x : {-4.3f, 4.3f}) {
        kit::Prop(e, "Post", Mesh::Cylinder(0.12f, 4.5f, 8), look.white, {x, 2.25f, 0}, {}, &goal);
        // The flag's offset changes sign with the post's side so that both flags point inward: the
        // left one is centred at -4.3 + 0.7 = -3.6, the right one at 3.6.
        kit::Prop(e, "Flag", Mesh::Box({1.3f, 0.8f, 0.04f}), look.green, {x + (x < 0 ? 0.7f : -0.7f), 4.0f, 0}, {},
                  &goal);
    }
    GameObject& marker = Empty(e, "Marker", &goal, {0, 6.5f, 0});
    GameObject& arrow = Empty(e, "Arrow", &marker);
    kit::Prop(e, "Shaft", Mesh::Box({0.4f, 1.6f, 0.4f}), look.green, {0, 1.2f, 0}, {}, &arrow);
    // The square turned by 45 degrees stands on a corner, and that lower corner is the arrow's
    // tip. The shaft starts 0.4 above the square's centre, so the two overlap and read as one
    // arrow.
    kit::Prop(e, "Head", Mesh::Box({1.2f, 1.2f, 0.4f}), look.green, {0, 0, 0}, {0, 0, 45}, &arrow);
    // The component sits on the marker, not on the goal, so only the arrow turns while the posts,
    // ring and trigger stay put.
    marker.AddComponent<camrotate>().speed = 90;
}

/// One level: the shaped ground, the fail zones, fords, roads, props and the goal.
void BuildLevelTemplate(engine::Engine& e, GameObject& root, const OffroadLevel& L) {
    const OffroadLook look;
    const offroadterrain::Heights ground = offroadterrain::Shape(L);
    offroadterrain::BuildGround(e, ground, look.ground, root);
    // Taken after the digging, so the deepest ravine floor counts. The trigger under the course is
    // placed from this value.
    const float lowest = *std::min_element(ground.heights.begin(), ground.heights.end());

    // The surface offset is measured from the box's centre and lies 0.15 below its top: a box 2 m
    // high gives 1 - 0.15 = 0.85. Mud works the same way, while a ravine's floor lies 0.2 above
    // the bottom of its box.
    for (const world::Box& w : L.water)
        world::BuildVolume(e, "Water", "Surface", w, w.size.y * 0.5f - 0.15f, 0.05f, look.water, root)
            .AddComponent<fail_offroads>()
            .reason = "The car went into the water.";
    for (const world::Box& m : L.mud)
        world::BuildVolume(e, "Mud", "Surface", m, m.size.y * 0.5f - 0.15f, 0.05f, look.mud, root)
            .AddComponent<fail_offroads>()
            .reason = "The car sank in the red mud.";
    for (const world::Box& r : L.ravines)
        world::BuildVolume(e, "Ravine", "Floor", r, -r.size.y * 0.5f + 0.2f, 0.05f, look.pit, root)
            .AddComponent<fail_offroads>()
            .reason = "The car fell into the ravine.";
    // A ford gets only a thin sheet of water and no fail_offroads component, which is what makes
    // it passable where the water boxes above end the run.
    for (const world::Box& f : L.fords)
        kit::Prop(e, "Ford", Mesh::Box({f.size.x, 0.04f, f.size.z}), look.water,
                  f.position + Vec3(0, f.size.y * 0.5f - 0.1f, 0), {}, &root);
    // Off the edge: anything that falls below the ground.
    const OffroadGround& g = L.ground;
    // The box is 10 m high and centred 14 m below the lowest corner, so its top lies 9 m under the
    // deepest ground and a car standing in a ravine does not touch it. The extra 200 m of width
    // reach 100 m past each side and catch a car that leaves at speed.
    world::Box below{{g.centerX, lowest - 14.f, g.centerZ}, {g.size + 200.f, 10.f, g.size + 200.f}};
    world::Trigger(e, "OffTheEdge", &root, below.size, below.position)
        .AddComponent<fail_offroads>()
        .reason = "The car fell off the course.";

    const world::RoadLook roadLook{look.road, look.road, look.wood, look.roadLine, look.concrete};
    for (size_t i = 0; i < L.roads.size(); ++i) world::BuildRoad(e, roadLook, L.roads[i], root, static_cast<int>(i));

    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    vehicle::VehicleController* car = m ? m->activeVehicle() : nullptr;
    // The vehicle pointer stays null when there is no manager or no active vehicle, so a prefab
    // that uses it has to allow for that.
    OffroadPropSite site{e, look, L, &root, car ? &car->gameObject() : nullptr};
    // A prop whose type can't be built is logged and skipped, and the rest of the level still goes
    // up. The message counts levels from 1, while L.index starts at 0.
    for (size_t i = 0; i < L.props.size(); ++i)
        if (!OffroadPrefabs().Build(site, L.props[i], static_cast<int>(i)))
            engine::LogError("offroad level " + std::to_string(L.index + 1) + ": no prefab for prop type '" +
                             L.props[i].type + "'");
    BuildGoal(e, look, L, root);
}

/// The 4x4: all-wheel drive, long suspension travel, the stabilisers, the parachute of the stunt
/// roll and the road sensor that takes it down, and the goal's component.
GameObject& BuildVehicle(engine::Engine& e, const OffroadLook& look, Vec3 at, float yaw) {
    vehicle::CarSpec build;
    build.name = "OffroadVehicle";
    build.mass = 1500;
    build.bodySize = {1.7f, 0.9f, 3.7f};
    build.groundClearance = 0.42f;
    build.track = 1.56f;
    build.wheelBase = 2.3f;
    build.wheelRadius = 0.46f;
    build.suspensionDistance = 0.42f;
    build.spring = 34000;
    build.damper = 4200;
    build.drive = vehicle::VehicleController::Drive::All;
    build.maxEngineTorque = 7600;
    build.maxSpeed = 110;
    GameObject& car = vehicle::CreateVehicle(e, build, at, yaw);
    GameObject& model = Empty(e, "Model", &car, {0, 0.12f, 0});
    models::BuildModel(e, "offroad_4x4", model, models::WheelMounts(car), "Bodywork");

    // The canopy starts hidden and is handed to CarAutoRotation below. It is a child of the car,
    // so it follows the car's movement and roll.
    GameObject& chute = Empty(e, "Parachute", &car, {0, 5.5f, 0});
    kit::Prop(e, "Canopy", Mesh::Sphere(2.6f, 12), look.orange, {}, {}, &chute).transform().localScale = {1, 0.35f, 1};
    for (float x : {-1.f, 1.f})
        kit::Prop(e, "Line", Mesh::Box({0.04f, 4.2f, 0.04f}), look.white, {x, -2.4f, 0}, {0, 0, x * 15.f}, &chute);
    chute.SetActive(false);

    GameObject& sensor = Empty(e, "RoadSensor", &car, {0, 0.2f, 0});
    // The sensor box is a little smaller than the 1.7 by 0.9 by 3.7 body. As a trigger it reports
    // contact without adding a second solid shape to the car.
    sensor.AddComponent<engine::BoxCollider>(Vec3(1.6f, 0.9f, 3.6f)).SetTrigger(true);
    sensor.AddComponent<RoadDetection>();

    auto& stay = car.AddComponent<Stayable>();
    stay.carModel = &model;
    stay.number = 3.f;
    // This has to run after CreateVehicle, which provides the wheels; the list would be empty
    // otherwise.
    for (auto* w : car.GetComponentsInChildren<engine::WheelCollider>(true)) stay.WhellCol.emplace_back(w);
    car.AddComponent<CarAutoRotation>().parasute = &chute;
    car.AddComponent<ParkingPoint_Offroad>();
    return car;
}

}  // namespace

// Each template keeps its own copy of the level row. The builder runs later, when the reference to
// the table may no longer be valid, so capturing L by reference would leave it dangling.
void RegisterOffroadTemplates(engine::Engine& e, const OffroadTable& table) {
    for (const OffroadLevel& L : table.levels)
        e.scenes().RegisterTemplate(GameController_Offroad::TemplateName(L.index),
                                    [L](engine::Engine& en, GameObject& root) { BuildLevelTemplate(en, root, L); });
}

void BuildOffroadScene(engine::Engine& e) { BuildOffroadSceneFrom(e, LoadOffroadTable()); }

void BuildOffroadSceneFrom(engine::Engine& e, const OffroadTable& table) {
    RegisterOffroadTemplates(e, table);
    engine::Engine::BuildScope build(e);
    BuildAdManager(e);
    const int stored = Constants::Getprefs(UiManager_Offroad::kLevelKey);
    const int count = static_cast<int>(table.levels.size());
    // A stored level outside the table, negative or too large, falls back to row 0. With 20 rows,
    // 19 is the last value accepted and 20 gives row 0. The table must therefore hold at least one
    // level.
    const OffroadLevel& current = table.levels[static_cast<size_t>(stored >= 0 && stored < count ? stored : 0)];

    // ---- the look: the scene's own (forest) first, then the environment chosen on the mode card.
    const OffroadLook look;
    const Environments env;
    // The forest values are copied into the look's own materials instead of replacing the
    // pointers. The same two materials go to materialinv below, so a later repaint reaches
    // whatever was built with them.
    look.ground->CopyPropertiesFromMaterial(*env.ground[1]);
    look.rock->CopyPropertiesFromMaterial(*env.rock[1]);
    auto& rs = engine::RenderSettings::Get();
    rs.skybox = env.sky[1];
    rs.fog = true;
    rs.fogMode = engine::FogMode::Exponential;
    // With exponential fog this density leaves about 45 percent of an object's own colour at 500
    // m, as e to the power -0.8 is 0.45.
    rs.fogDensity = 0.0016f;
    rs.fogColor = {0.82f, 0.87f, 0.92f, 1};
    kit::Sun(e, {48, -35, 0});
    GameObject& world = Empty(e, "Environment", nullptr);
    auto& inv = world.AddComponent<materialinv>();
    inv.material = look.ground;
    inv.Rock = look.rock;
    inv.Snow = env.ground[0];
    inv.Forest = env.ground[1];
    inv.Desert = env.ground[2];
    inv.SnowR = env.rock[0];
    inv.ForestR = env.rock[1];
    inv.DesertR = env.rock[2];
    inv.skybox = {env.sky[0], env.sky[1], env.sky[2]};
    inv.Level_Index = current.index;

    // ---- the vehicle package: controls, chase camera, the 4x4
    vehicle::VehicleSceneManager& manager = vehicle::VehicleSceneManager::Get();
    GameObject& controls = vehicle::CreateDrivingControls(e, "CarController");
    controls.SetActive(false);
    // The start's own y is not used: the height comes from the ground, plus 0.1 so that the car
    // does not begin inside it. The start markers below follow the same rule.
    const Vec3 startAt(current.start.position.x, GroundAt(current, current.start.position) + 0.1f,
                       current.start.position.z);
    GameObject& carCamera = Empty(e, "CarCamera", nullptr, startAt + Vec3(0, 3, -8));
    carCamera.tag = "MainCamera";
    auto& cam = carCamera.AddComponent<engine::Camera>();
    cam.farClipPlane = 1200;
    cam.depth = 0;
    auto& chase = carCamera.AddComponent<vehicle::ChaseCamera>();
    chase.distance = 8.f;
    chase.height = 3.2f;
    chase.pitchAngle = 12.f;
    manager.activePlayerCamera = &chase;
    carCamera.AddComponent<engine::AudioListener>();
    // The car's camera, the controls, the car and the turning camera all start inactive, and the
    // controller receives all four. Both cameras carry an AudioListener, so having both objects
    // active would mean two listeners at once.
    carCamera.SetActive(false);

    GameObject& car = BuildVehicle(e, look, startAt, current.start.yaw);
    manager.RegisterPlayerVehicle(car.GetComponent<vehicle::VehicleController>());
    car.SetActive(false);

    // ---- a start marker per level index, the level parent and the turning camera at the goal
    GameObject& starts = Empty(e, "StartPositions", nullptr);
    std::vector<engine::Ref<GameObject>> startMarkers;
    for (const OffroadLevel& L : table.levels) {
        const Vec3 p(L.start.position.x, GroundAt(L, L.start.position) + 0.1f, L.start.position.z);
        // Markers are added in table order, so entry i of Startposition belongs to row i. Sorting
        // or skipping rows here would send the car to another level's start.
        startMarkers.emplace_back(&Empty(e, "Start" + std::to_string(L.index + 1), &starts, p, L.start.yaw));
    }
    GameObject& levels = Empty(e, "Levels", nullptr);
    const Vec3 goalAt(current.goal.position.x, GroundAt(current, current.goal.position), current.goal.position.z);
    GameObject& turning = Empty(e, "TurningCamera", nullptr, goalAt);
    turning.AddComponent<camrotate>().speed = 24;
    // The camera is a child placed 15 m back and 6.5 m up from the goal, aimed 1.8 m above the
    // ground there. Turning the parent carries it round the goal in a circle.
    engine::Camera& orbit = world::SceneCamera(e, "Camera", &turning, {0, 6.5f, -15}, goalAt + Vec3(0, 1.8f, 0), 2);
    orbit.gameObject().AddComponent<engine::AudioListener>();
    turning.SetActive(false);

    // ---- HUD, level controller and countdown
    const OffroadHudParts hud = BuildOffroadHud(e, &carCamera);
    GameObject& root = Empty(e, "GameController", nullptr);
    auto& gc = root.AddComponent<GameController_Offroad>();
    gc.vehicle = &car;
    gc.Startposition = startMarkers;
    gc.LevelParent = &levels;
    gc.CarController = &controls;
    gc.CarCamera = &carCamera;
    gc.camrotate = &turning;
    auto& timer = root.AddComponent<TimeController_Offroad>();
    timer.timecounterText = hud.clock;
    timer.TimeUptext = hud.timeUp;
    timer.timeToCompleteLevels.assign(std::begin(kOffroadTimes), std::end(kOffroadTimes));
}

}  // namespace velmorin
