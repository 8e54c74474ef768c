/*
 * Builds the scene for the level index stored in the preferences: ground and light, cameras and
 * controls, HUD, game controller with its countdown, and then that one level. BuildLevel lays out
 * roads, props and coins, creates vehicle 0 and leaves the rest to the branch for the level's
 * kind; the objects shared between these steps travel in LevelContext. Later parts keep pointers
 * to earlier ones, so cameras, HUD and controller have to exist before the vehicles and the level.
 * The level and vehicle 0 are left inactive and handed to Gameplay_Parking_Taxi in its lists.
 */
#include "scenes/ParkingTaxiScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "parking_taxi/All_Passengers.h"
#include "parking_taxi/Big_Truck_Manager_Parking.h"
#include "parking_taxi/Fail.h"
#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/PakingPointfor1stVehcile.h"
#include "parking_taxi/PakingPointfor2ndVehcileNEW.h"
#include "parking_taxi/ParkingPointColliderParking.h"
#include "parking_taxi/Passenger_Sit.h"
#include "parking_taxi/RaceLevel_Manager.h"
#include "parking_taxi/Taxi_Pick_Drop.h"
#include "parking_taxi/TimeControllerParking.h"
#include "parking_taxi/Time_Parking_Taxi.h"
#include "parking_taxi/TruckLoadingJeep.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Console.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/shooter/Figure.h"
#include "platform/tween/PathMover.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/AdManagerObject.h"
#include "scenes/ParkingTaxiPrefabs.h"
#include "scenes/ParkingTaxiSceneParts.h"
#include "state/Constants.h"
#include "state/newpick.h"
#include "world/Build.h"
#include "world/Ground.h"
#include "world/Kit.h"
#include "world/models/Person.h"
#include "world/models/ModelBuilder.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using parkingscene::HudParts;
using world::Block;
using world::Empty;
using world::Pose;
using world::Trigger;

// Both the shape of the ramp and its resting angle are worked out from these two lengths, so
// either can change without leaving a gap at the deck or the road.
constexpr float kDeckHeight = 1.3f;
constexpr float kRampLength = 6.5f;

// Yaw is in degrees, with 0 along +z and 90 along +x. Right is the same heading turned a quarter
// clockwise seen from above: +x at yaw 0, -z at yaw 90.
Vec3 Forward(float yaw) { return Vec3(std::sin(yaw * engine::kDeg2Rad), 0, std::cos(yaw * engine::kDeg2Rad)); }
Vec3 Right(float yaw) { return Vec3(std::cos(yaw * engine::kDeg2Rad), 0, -std::sin(yaw * engine::kDeg2Rad)); }

// ---- vehicles

/// The handling of each vehicle of the mode.
vehicle::CarSpec Handling(const std::string& kind, const std::string& name) {
    // Starts from the CarSpec defaults, and each branch overrides only what differs. A kind
    // without a branch, such as "sedan", keeps the defaults apart from its name.
    vehicle::CarSpec s;
    s.name = name;
    if (kind == "taxi") {
        s.mass = 1450;
        s.maxEngineTorque = 5000;
    } else if (kind == "jeep") {
        s.mass = 1800;
        s.bodySize = {1.9f, 1.3f, 4.3f};
        s.groundClearance = 0.38f;
        s.wheelRadius = 0.38f;
        s.track = 1.64f;
        s.wheelBase = 2.7f;
        s.drive = vehicle::VehicleController::Drive::All;
        s.maxEngineTorque = 6400;
        s.spring = 45000;
        s.damper = 5000;
        s.maxSpeed = 130;
    } else if (kind == "long_truck") {
        s.mass = 7000;
        s.bodySize = {2.4f, 2.2f, 12.4f};
        s.groundClearance = 0.5f;
        s.wheelRadius = 0.5f;
        s.track = 2.0f;
        s.wheelBase = 8.0f;
        s.maxEngineTorque = 26000;
        s.maxSpeed = 80;
        s.spring = 160000;
        s.damper = 16000;
    }
    return s;
}

// References to things made earlier in the build, gathered for the MakeVehicle calls; the struct
// owns nothing.
struct VehicleLinks {
    const ParkingLook& look;
    HudParts& hud;
    GameObject& failSound;
};

GameObject& MakeVehicle(engine::Engine& e, const VehicleLinks& links, const std::string& kind, const std::string& name,
                        const Pose& at, GameObject* parent) {
    GameObject& car = vehicle::CreateVehicle(e, Handling(kind, name), at.position + Vec3(0, 0.05f, 0), at.yaw, parent);
    models::BuildModel(e, kind, car, models::WheelMounts(car));
    // Lights and the exhaust; the exhaust is the vehicle's child 7, which the failing strike
    // switches off with the engine.
    const vehicle::CarSpec shape = Handling(kind, name);
    // Lamps are placed from the body's own size, so they fit each kind: the jeep's sit 2.15 m from
    // its middle and 0.38 + 1.3 * 0.45 = 0.965 m up, the long truck's 6.2 m out and 1.49 m up.
    const float half = shape.bodySize.z * 0.5f, lamps = shape.groundClearance + shape.bodySize.y * 0.45f;
    // These two are created before the exhaust and count towards its child index, so adding,
    // removing or reordering children up to that point moves the exhaust to another number.
    GameObject& head = Empty(e, "Headlights", &car);
    GameObject& tail = Empty(e, "Taillights", &car);
    for (float x : {-0.6f, 0.6f}) {
        kit::Prop(e, "Lamp", Mesh::Box({0.3f, 0.14f, 0.04f}), links.look.white, {x, lamps, half + 0.02f}, {}, &head);
        kit::Prop(e, "Lamp", Mesh::Box({0.3f, 0.14f, 0.04f}), links.look.red, {x, lamps, -half - 0.02f}, {}, &tail);
    }
    world::Effect(e, "Exhaust", &car, {0.5f, shape.groundClearance, -half - 0.1f}, {0.55f, 0.55f, 0.55f, 0.35f}, true);
    world::Sound(car, "hit", 0.4f);
    auto& pick = car.AddComponent<newpick>();
    pick.coinimg = links.hud.coinIcon;
    pick.powerparticles = links.hud.glow;
    pick.powerparticles1 = links.hud.glow1;
    // The callback can outlive the HUD, so it holds a Ref and looks the object up on each coin
    // instead of keeping a raw pointer.
    pick.addCoins = [ref = engine::Ref<Ui_Parking_Taxi>(links.hud.ui)](int c) {
        if (Ui_Parking_Taxi* h = ref.Get()) h->currentcash(c);
    };
    auto& strikes = car.AddComponent<Fail>();
    strikes.override_material = {links.look.warning};
    // One sound object serves every vehicle of the level, including the first car of a two-car
    // level.
    strikes.fail_sound = &links.failSound;
    return car;
}

// ---- bays, stops, pickups

/// A bay: painted lines, a parked-pose marker and an arrow over it; `tag` on its trigger.
GameObject& Bay(engine::Engine& e, const ParkingLook& look, const std::string& name, GameObject& parent, const Pose& at,
                float width, float length, const std::string& tag) {
    // The trigger sits in the middle of the paint: the vehicle has to be well inside to touch it.
    GameObject& bay = Trigger(e, name, &parent, {std::max(0.8f, width - 2.4f), 2.f, std::max(1.2f, length - 4.2f)},
                              at.position + Vec3(0, 1.f, 0), at.yaw, tag);
    // The trigger's origin is 1 m up, so the paint is moved back down to the ground. A default bay
    // of 3.4 by 6 m gets a trigger of only 1.0 by 1.8 m; the smallest permitted bay, 2.2 by 4.5 m,
    // would come out at -0.2 by 0.3 m, which is why the size has floors of 0.8 and 1.2 m.
    GameObject& lines = Empty(e, "Lines", &bay, {0, -1.f, 0});
    GameObject& paint = Empty(e, "Paint", &lines);
    // Two sides and the far end are painted. The -z end stays open, where a vehicle driving along
    // the bay's yaw comes in.
    for (float side : {-1.f, 1.f})
        kit::Prop(e, "Side", Mesh::Box({0.15f, 0.02f, length}), look.line, {side * width * 0.5f, 0.03f, 0}, {}, &paint);
    kit::Prop(e, "End", Mesh::Box({width, 0.02f, 0.15f}), look.line, {0, 0.03f, length * 0.5f}, {}, &paint);
    // The top of the fill lies at 0.0275 m and that of the lines at 0.04 m, so the lines show
    // above the green without flickering.
    kit::Prop(e, "Fill", Mesh::Box({width - 0.2f, 0.015f, length - 0.2f}), look.green, {0, 0.02f, 0}, {}, &paint);
    Empty(e, "ParkedPose", &lines, {0, 0, 0});
    GameObject& arrow = Empty(e, "Arrow", &bay, {0, 2.5f, 0});
    kit::Prop(e, "Head", Mesh::Box({0.9f, 0.9f, 0.25f}), look.yellow, {0, 0, 0}, {0, 0, 45}, &arrow);
    return bay;
}

// Serves both collectable coins and big-truck markers, which share the "coin" tag and differ in
// name and reach. The trigger (1.4 or 1.8 m) is much wider than the 0.6 m disc, so a vehicle need
// not hit the disc itself. The cylinder is turned 90 degrees to stand on its edge.
void Coin(engine::Engine& e, const ParkingLook& look, GameObject& parent, Vec3 at, const char* name, float radius) {
    GameObject& o = Empty(e, name, &parent, at + Vec3(0, 1.f, 0));
    o.tag = "coin";
    o.AddComponent<engine::SphereCollider>(radius).SetTrigger(true);
    kit::Prop(e, "Disc", Mesh::Cylinder(0.6f, 0.14f, 16), look.gold, {}, {90, 0, 0}, &o);
}

/// A passenger: a person of the model kit (whose own animator walks while the steps move it and
/// gets in on cue), with the sinking into the seat the getting-in ends with.
GameObject& Figure(engine::Engine& e, const ParkingLook& look, GameObject& parent, const std::string& name, Vec3 at,
                   int n) {
    GameObject& o = Empty(e, name, &parent, at);
    static const engine::Color shirts[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.7f, 0.2f, 1},
                                           {0.3f, 0.7f, 0.4f, 1}};
    // The material name uses n % 4 just as the colour does, so one name always stands for one
    // shirt colour, also when `n` goes past the table.
    const shooter::FigureLook fl{kit::Material("Parking/Shirt" + std::to_string(n % 4), shirts[n % 4]), look.truck,
                                 kit::Material("Parking/Skin", {0.85f, 0.66f, 0.52f, 1}), look.black};
    GameObject& model = models::BuildPerson(e, o, fl);
    // The clip moves the model child, found by its name, and not the root, which a PathMover may
    // be moving. It holds still for half a second, then sinks 0.6 m, shifts 0.4 m forward and
    // shrinks to 0.7; ClampForever keeps that last pose.
    auto enter = engine::AnimationClip::Create("EnterCarNew", 1.f, engine::WrapMode::ClampForever);
    enter->Position(model.name, {{0.f, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {1.f, {0, -0.6f, 0.4f}}},
                    engine::KeyInterpolation::Smooth);
    enter->Scale(model.name, {{0.f, {1, 1, 1}}, {0.5f, {1, 1, 1}}, {1.f, {0.7f, 0.7f, 0.7f}}},
                 engine::KeyInterpolation::Smooth);
    auto ctl = std::make_shared<engine::AnimatorController>("Passenger");
    // Idle and Walk 1 are states without a clip, so this animator moves nothing before EnterCarNew
    // plays.
    ctl->AddState("Idle", 1.f, true);
    ctl->AddState("Walk 1", 0.6f, true);
    ctl->AddState("EnterCarNew", 1.f, false, enter);
    o.AddComponent<engine::Animator>().SetController(ctl);
    return o;
}

// ---- the level

struct LevelContext {
    // Everything here is created by BuildParkingTaxiSceneFrom before BuildLevel is called. The
    // struct holds references only and is meant to live no longer than that build.
    engine::Engine& e;
    const ParkingLook& look;
    HudParts& hud;
    Gameplay_Parking_Taxi& controller;
    GameObject& carCamera;
    GameObject& vehiclesRoot;
    GameObject& levelsRoot;
    GameObject& failSound;
    GameObject& particles;
    GameObject& particles2;
};

// The pointers stay null for a level that is not built; the caller stores them all the same to
// keep its lists aligned.
struct Built {
    GameObject* level = nullptr;
    GameObject* start = nullptr;
    GameObject* vehicle = nullptr;
};

// Gives the taxi its ride logic, then builds the two stops, the passengers who wait at the first
// and the ones shown at the second. It must run after both the taxi and the HUD exist, since the
// ride component is given the HUD's black screen.
void BuildTaxi(const LevelContext& c, const ParkingTaxiLevel& L, GameObject& level, GameObject& taxi) {
    engine::Engine& e = c.e;
    // The boarding volume on the kerb side of the taxi, and the viewpoint of the stops.
    Trigger(e, "Pick", &taxi, {1.4f, 1.8f, 2.6f}, {1.55f, 0.9f, 0.2f}, 0, "Pick");
    GameObject& view = Empty(e, "Camera_pos", &taxi, {8.5f, 3.2f, 6.5f});
    // LookAt takes a world position, so the point beside the taxi is converted first. As a child
    // of the taxi the viewpoint then travels with it.
    view.transform().LookAt(taxi.transform().TransformPoint({0.8f, 0.8f, 0}));
    auto& ride = taxi.AddComponent<Taxi_Pick_Drop>();
    ride.Outer_Camera = &c.carCamera;
    ride.Inner_Camera = &c.carCamera;
    ride.Camera_pos = &view;
    ride.black_screen = c.hud.blackScreen;

    // Builds a stop and returns its root. The volume has to remain the root's first child, because
    // the code below fetches it with GetChild(0) to attach components. The first letter of the tag
    // picks the colour: yellow for "PickPassenger", green for "DropPassenger".
    auto stop = [&](const char* name, const ParkingStop& s, const char* tag) -> GameObject& {
        GameObject& root = Empty(e, name, &level, s.pose.position, s.pose.yaw);
        GameObject& volume = Trigger(e, std::string(name) + "Volume", &root, {3.2f, 2.5f, 3.5f}, {0, 1.25f, 0}, 0, tag);
        Empty(e, "StandMark", &volume, {0, -1.25f, 0});
        kit::Prop(e, "Sign", Mesh::Box({0.15f, 2.6f, 0.15f}), c.look.steel, {4.2f, 1.3f, 2.5f}, {}, &root);
        kit::Prop(e, "Board", Mesh::Box({1.2f, 0.7f, 0.08f}), tag[0] == 'P' ? c.look.yellow : c.look.green,
                  {4.2f, 2.6f, 2.5f}, {}, &root);
        kit::Prop(e, "Mark", Mesh::Box({3.0f, 0.02f, 5.4f}), tag[0] == 'P' ? c.look.yellow : c.look.green,
                  {0, 0.03f, 0}, {}, &root);
        kit::Prop(e, "Kerb", Mesh::Box({3.0f, 0.18f, 9.f}), c.look.concrete, {4.2f, 0.09f, 0}, {}, &root);
        return root;
    };
    GameObject& pickStop = stop("PickStop", L.pick, "PickPassenger");
    GameObject& dropStop = stop("DropStop", L.drop, "DropPassenger");
    // Hiding the root hides its volume, sign and mark together. The passengers below get a
    // reference to this object as their Next_Point, whether it is active or not.
    if (L.dropAfterBoarding) dropStop.SetActive(false);

    // The passengers wait on the kerb and walk to the taxi's door once it has stopped.
    GameObject& waiting = Empty(e, "Passengers", &level);
    // The door is 1.6 m to the right of the pick-up pose and 0.2 m ahead of it. With the taxi
    // standing on the mark, that falls inside its "Pick" volume, centred at 1.55 and 0.2 m.
    const Vec3 right = Right(L.pick.pose.yaw), fwd = Forward(L.pick.pose.yaw);
    const Vec3 door = L.pick.pose.position + right * 1.6f + fwd * 0.2f;
    for (int i = 0; i < L.pick.passengers; ++i) {
        // In a queue along the kerb, each a little over a second's walk behind the one before, so
        // they get in one after another while the taxi waits.
        static constexpr float kReach[] = {2.0f, 4.7f, 6.4f, 7.9f};
        // kReach is the straight distance to the door. With 2 m of it across the kerb, the rest
        // along the kerb is sqrt(reach² - 4): 0, 4.25, 6.08 and 7.64 m. At 1.4 m/s the walks take
        // about 1.4, 3.4, 4.6 and 5.6 s. The clamp gives any further passenger the last value.
        const float reach = kReach[std::clamp(i, 0, 3)];
        const Vec3 at = door + right * 2.0f + fwd * std::sqrt(std::max(0.f, reach * reach - 4.0f));
        GameObject& p = Figure(e, c.look, waiting, "Passenger" + std::to_string(i + 1), at, i);
        // Kinematic with a trigger collider: the PathMover moves the passenger, physics neither
        // pushes it nor lets it block the taxi, and overlaps are still noticed.
        p.AddComponent<engine::Rigidbody>(70.f).SetKinematic(true);
        p.AddComponent<engine::BoxCollider>(Vec3(0.5f, 1.7f, 0.5f), Vec3(0, 0.85f, 0)).SetTrigger(true);
        auto& walk = p.AddComponent<tween::PathMover>();
        walk.points = {at, door};
        walk.speed = 1.4f;
        // Switched off here, so the passenger stands at the first point until the mover is
        // enabled.
        walk.SetEnabled(false);
        p.AddComponent<Passenger_Sit>().Next_Point = &dropStop;
    }
    // Child 0 is the trigger volume made by the stop lambda. The component sits there, and not on
    // the root, so it shares the object with the collider.
    pickStop.transform().GetChild(0)->gameObject().AddComponent<All_Passengers>().Passenger = &waiting;
    world::Sound(pickStop.transform().GetChild(0)->gameObject(), "whoosh", 0.5f);

    GameObject& arrivals = Empty(e, "Arrivals", &dropStop);
    const Vec3 dr = Right(L.drop.pose.yaw), df = Forward(L.drop.pose.yaw);
    // The count comes from the pick-up, because ReadStop never reads one for the drop-off: as many
    // figures stand here as got in.
    for (int i = 0; i < L.pick.passengers; ++i)
        Figure(e, c.look, arrivals, "Arrival" + std::to_string(i + 1),
               dr * 3.4f + df * (static_cast<float>(i) * 1.1f - 1.f) - Vec3(0, 0, 0), i)
            .transform()
            .localPosition = Vec3(3.4f, 0, static_cast<float>(i) * 1.1f - 1.f);
    // Hidden until the ride is over; the drop volume's All_Passengers holds the group, just as the
    // pick volume's holds the waiting one.
    arrivals.SetActive(false);
    dropStop.transform().GetChild(0)->gameObject().AddComponent<All_Passengers>().Passenger = &arrivals;
}

// Sets up the race manager, the opponents with their paths, the volumes that lose the race and the
// optional fly-over camera. The bay must already exist, because an arriving opponent switches it
// off.
void BuildRace(const LevelContext& c, const ParkingTaxiLevel& L, GameObject& level, GameObject& bay) {
    engine::Engine& e = c.e;
    // Its own object, made after the vehicle: the race start takes the controls away after the
    // vehicle's bay component has shown them.
    GameObject& start = Empty(e, "RaceStart", &level);
    // The manager class depends on the fly-over's length, and ReadLevel lets only 0, 16, 18 and 24
    // through. A new length needs a class and a case here as well as a change to that check,
    // otherwise it would get the plain manager.
    RaceLevel_Manager* manager = nullptr;
    switch (L.flyover) {
        case 24: manager = &start.AddComponent<RaceLevel_Manager1>(); break;
        case 18: manager = &start.AddComponent<RaceLevel_Manager2>(); break;
        case 16: manager = &start.AddComponent<RaceLevel_Manager3>(); break;
        default: manager = &start.AddComponent<RaceLevel_Manager>(); break;
    }
    // An opponent at the bay while it is still open has won: the whole course turns into a
    // "Race_Taxi" volume, which loses the race for the player at once.
    GameObject& lost = Trigger(e, "RaceLost", &level, {3000, 200, 3000}, {0, 0, 0}, 0, "Race_Taxi");
    // Inactive while the race is open: at 3000 m across it would otherwise touch the player from
    // the first moment.
    lost.SetActive(false);
    for (size_t i = 0; i < L.opponents.size(); ++i) {
        const ParkingOpponent& o = L.opponents[i];
        // Needs at least two points, which the level reader asks for. atan2(x, z) matches
        // Forward's yaw: a first step of (10, 0, 10) gives 45 degrees.
        const Vec3 d = o.points[1] - o.points[0];
        GameObject& car = Empty(e, "Opponent" + std::to_string(i + 1), &level, o.points[0] + Vec3(0, 0.02f, 0),
                                std::atan2(d.x, d.z) * engine::kRad2Deg);
        // Kinematic but with a solid collider: the car keeps to its path when hit, and the
        // player's vehicle cannot drive through it.
        car.AddComponent<engine::Rigidbody>(1400.f).SetKinematic(true);
        car.AddComponent<engine::BoxCollider>(Vec3(1.8f, 1.4f, 4.2f), Vec3(0, 0.8f, 0));
        models::BuildModel(e, o.vehicle, car);
        auto& mover = car.AddComponent<tween::PathMover>();
        mover.points = o.points;
        mover.speed = o.speed;
        mover.shape = tween::PathShape::Curved;
        // The arrival may come when the level's objects are already gone, so both are held as
        // Refs. The first opponent to arrive turns the bay off, which makes the same check skip
        // any later one, so the loss is triggered once.
        mover.onArrived = [bayRef = engine::Ref<GameObject>(&bay), lostRef = engine::Ref<GameObject>(&lost)] {
            GameObject* b = bayRef.Get();
            if (!b || !b->activeSelf()) return;  // the player parked first
            engine::Log("race: an opponent reached the bay first");
            b->SetActive(false);
            if (GameObject* l = lostRef.Get()) l->SetActive(true);
        };
        // The opponents wait at their first point; the manager gets them in Race_Cars.
        mover.SetEnabled(false);
        manager->Race_Cars.emplace_back(&car);
    }
    // The warning sheet is drawn 3 cm above the bottom of the box: for one 4 m high that is 1.97 m
    // below its centre. The tag is the same as RaceLost's, so entering the shortcut counts as the
    // same loss.
    for (const world::Box& z : L.failZones)
        world::BuildVolume(e, "Shortcut", "Sheet", z, -z.size.y * 0.5f + 0.03f, 0.02f, c.look.warning, level).tag =
            "Race_Taxi";
    if (L.flyover > 0) {
        // The fly-over: high over the course from the far end back to the start.
        const Vec3 a = L.bay.position, b = L.start.position;
        // Starts on the path's first point, so there is no jump when the mover takes over. The
        // offsets are in world axes and do not turn with the start's yaw.
        engine::Camera& fly = world::SceneCamera(e, "AnimatedCamera", &level, a + Vec3(30, 45, 30), (a + b) * 0.5f, 3);
        auto& path = fly.gameObject().AddComponent<tween::PathMover>();
        path.points = {a + Vec3(30, 45, 30), (a + b) * 0.5f + Vec3(-40, 35, 0), b + Vec3(0, 12, -25)};
        // Lasts as long as the number that chose the manager class above, which keeps flight and
        // manager in step.
        path.duration = static_cast<float>(L.flyover);
        // The camera keeps the direction it was created with, towards the middle of the course,
        // and does not turn along its path.
        path.faceTravel = false;
        fly.gameObject().SetActive(false);
        manager->Animated_Camera = &fly.gameObject();
    }
    manager->Counting = c.hud.counting;
}

// Builds the truck and gives the jeep its loading logic. "loading" adds a ramp that the component
// moves to plankPos and plankRot; the other variant tilts the whole deck with animation clips. The
// deck, its bay, the cab, the zone and the camera are common to both.
void BuildTruck(const LevelContext& c, const ParkingTaxiLevel& L, GameObject& level, GameObject& jeep) {
    engine::Engine& e = c.e;
    const bool ramp = L.truck.variant == "loading";
    GameObject& root = Empty(e, "Truck", &level, L.truck.pose.position, L.truck.pose.yaw);
    const float deckLen = 12.f;
    // The ground the lowered ramp covers: sqrt(6.5² - 1.3²), about 6.37 m.
    const float run = std::sqrt(kRampLength * kRampLength - kDeckHeight * kDeckHeight);
    // The deck's back edge is at z = 0; the zone lies before the ramp (or the tilted deck).
    GameObject& deck = Empty(e, "Tilt", &root, {0, kDeckHeight, deckLen});
    // The deck's pivot is at its front edge, z = 12, and its parts lie at negative z from there.
    // Turning the pivot therefore lowers the back end and leaves the front where it is.
    Block(e, "Deck", &deck, {3.2f, 0.3f, deckLen}, c.look.steel, {0, -0.15f, -deckLen * 0.5f});
    for (float side : {-1.f, 1.f})
        Block(e, "Rail", &deck, {0.2f, 0.6f, deckLen}, c.look.truck, {side * 1.7f, 0.3f, -deckLen * 0.5f});
    Block(e, "Headboard", &deck, {3.4f, 1.6f, 0.2f}, c.look.truck, {0, 0.8f, 0.1f});
    // Parented to the deck, so it tilts with it. Its local z of -6.5 puts it 5.5 m in from the
    // back edge.
    Bay(e, c.look, "DeckBay", deck, {Vec3(0, 0, -6.5f), 0}, 3.0f, 5.6f, "ParkPoint");
    Block(e, "Cab", &root, {3.0f, 3.0f, 3.6f}, c.look.truck, {0, 2.0f, deckLen + 2.2f});
    kit::Prop(e, "CabWindow", Mesh::Box({2.6f, 1.0f, 0.05f}), c.look.glass, {0, 2.8f, deckLen + 4.02f}, {}, &root);
    Block(e, "Frame", &root, {2.2f, 0.5f, deckLen + 4}, c.look.black, {0, 0.75f, deckLen * 0.5f + 2.f}, {}, false);
    for (float z : {1.5f, 3.0f, deckLen - 1.f, deckLen + 2.8f})
        for (float x : {-1.35f, 1.35f})
            kit::Prop(e, "Wheel", Mesh::Cylinder(0.5f, 0.45f, 14), c.look.black, {x, 0.5f, z}, {0, 0, 90}, &root);

    auto& load = jeep.AddComponent<TruckLoadingJeep>();
    // With a ramp the centre of the zone is 6.37 + 3.2 = 9.57 m behind the deck, clear of the
    // plank as it comes down. The tilting deck needs no such room, so 3.6 m is enough.
    const float zoneZ = ramp ? -run - 3.2f : -3.6f;
    // Converted to world space, as the truck may stand at any yaw; playertargetRos takes the same
    // yaw, so the jeep lines up with the deck.
    const Vec3 zoneWorld = root.transform().TransformPoint({0, 0, zoneZ});
    GameObject& zone = Trigger(e, "LoadingZone", &root, {4.5f, 3, 4}, {0, 1.5f, zoneZ}, 0, ramp ? "loading" : "loading2");
    // The zone's origin is 1.5 m up, so -1.46 puts the mark 4 cm above the road.
    kit::Prop(e, "ZoneMark", Mesh::Box({4.4f, 0.03f, 4.f}), c.look.yellow, {0, -1.46f, 0}, {}, &zone);
    load.playertargetPos = zoneWorld;
    load.playertargetRos = Vec3(0, L.truck.pose.yaw, 0);
    if (ramp) {
        // Stowed upright on the deck; it slides back to the deck's edge and swings down.
        GameObject& hinge = Empty(e, "Ramp", &root, {0, kDeckHeight, 2.5f});
        // The plank runs from the hinge towards -z, so turning the hinge swings its far end. It
        // lies 6 cm below the hinge line, half its thickness, which makes its top flush with the
        // deck.
        GameObject& plank = Block(e, "Plank", &hinge, {3.0f, 0.12f, kRampLength}, c.look.steel,
                                  {0, -0.06f, -kRampLength * 0.5f});
        for (float side : {-1.f, 1.f})
            Block(e, "Side", &plank, {0.2f, 0.5f, kRampLength}, c.look.truck, {side * 1.6f, 0.3f, 0});
        hinge.transform().SetLocalEulerAngles({80, 0, 0});
        hinge.tag = "Road";
        load.loadingPlank = &hinge;
        // The resting place, in the truck's own space: the hinge slides from z = 2.5 to the deck's
        // edge at z = 0. The angle is -asin(1.3 / 6.5), about -11.5 degrees, at which the far end
        // of the 6.5 m plank drops exactly the 1.3 m to the road.
        load.plankPos = Vec3(0, kDeckHeight, 0);
        load.plankRot = Vec3(-std::asin(kDeckHeight / kRampLength) * engine::kRad2Deg, 0, 0);
    } else {
        // The deck tilts about its front edge until its back rests on the road.
        const float tilt = -std::asin((kDeckHeight - 0.05f) / deckLen) * engine::kRad2Deg;
        // The tilt is -asin(1.25 / 12), about -6 degrees, which brings the back edge down to 5 cm
        // above the road. The clips find the deck by its name "Tilt" below the truck's root, so
        // renaming that object would stop the movement. The return starts from the same angle, so
        // the deck does not jump.
        auto down = engine::AnimationClip::Create("Truck_Loading", 4.f, engine::WrapMode::ClampForever);
        down->RotationEuler("Tilt", {{0.f, {0, 0, 0}}, {4.f, {tilt, 0, 0}}}, engine::KeyInterpolation::Smooth);
        auto up = engine::AnimationClip::Create("Truck_Loading_Return", 2.f, engine::WrapMode::ClampForever);
        up->RotationEuler("Tilt", {{0.f, {tilt, 0, 0}}, {2.f, {0, 0, 0}}}, engine::KeyInterpolation::Smooth);
        auto ctl = std::make_shared<engine::AnimatorController>("Truck" + std::to_string(L.index));
        ctl->AddState("Idle", 1.f, true);
        ctl->AddState("Truck_Loading", 4.f, false, down);
        ctl->AddState("Truck_Loading_Return", 2.f, false, up);
        root.AddComponent<engine::Animator>().SetController(ctl);
        load.Truck_Anim = &root;
    }
    // The view is tied to the zone and so shifts with the variant: z is about -11.6 with a ramp
    // and -5.6 without. The camera object stays off until the loading logic uses it.
    engine::Camera& cam = world::SceneCamera(e, "LoadingCamera", &root, {9, 5.5f, zoneZ - 2.f},
                                             root.transform().TransformPoint({0, 1.5f, 3.f}), 3);
    load.Camera_ = &cam.gameObject();
    cam.gameObject().SetActive(false);
}

// Creates the common parts first and vehicle 0 before the switch, because several kinds add
// components to the vehicle or point at it. Returns the level, the start and the vehicle for the
// controller's lists.
Built BuildLevel(const LevelContext& c, const ParkingTaxiLevel& L) {
    engine::Engine& e = c.e;
    // Object names count from 1 while the index counts from 0, so index 0 becomes "Level1".
    const std::string n = std::to_string(L.index + 1);
    GameObject& level = Empty(e, "Level" + n, &c.levelsRoot);
    const world::RoadLook roads{c.look.asphalt, c.look.dirt,     c.look.bridge,  c.look.line,
                                c.look.concrete, nullptr, c.look.concrete};
    world::BuildRoads(e, roads, L.roads, level);
    // A new site for each level, so its gates are timed from the first one again.
    ParkingSite site{e, c.look, &level, {}};
    for (size_t i = 0; i < L.props.size(); ++i)
        if (!ParkingTaxiPrefabs().Build(site, L.props[i], static_cast<int>(i)))
            engine::LogError("parking level " + n + ": no prefab for prop type '" + L.props[i].type + "'");
    for (size_t i = 0; i < L.coins.size(); ++i) Coin(e, c.look, level, L.coins[i], "Coin", 1.4f);

    GameObject& start = Empty(e, "Start" + n, &level, L.start.position, L.start.yaw);
    const VehicleLinks links{c.look, c.hud, c.failSound};
    // Kept under the vehicles' root and not under the level, so activating the level does not
    // bring it in; it has its own switch below.
    GameObject& car = MakeVehicle(e, links, L.vehicle, "Vehicle0", L.start, &c.vehiclesRoot);
    car.AddComponent<PakingPointfor2ndVehcileNEW>();
    car.SetActive(false);

    // Right for the kinds that read a bay. Taxi and truck levels have none and set their own spot
    // in the switch.
    Vec3 effectsAt = L.bay.position;
    switch (L.kind) {
        // Both kinds use an "Untagged" bay with its own parking component, where the other bays
        // are found by the "ParkPoint" tag. A big-truck level adds its manager and the coin
        // markers.
        case ParkingKind::Park:
        case ParkingKind::BigTruck: {
            GameObject& bay = Bay(e, c.look, "Bay", level, L.bay, L.bayWidth, L.bayLength, "Untagged");
            bay.AddComponent<ParkingPointColliderParking>();
            if (L.kind == ParkingKind::BigTruck) {
                car.AddComponent<Big_Truck_Manager_Parking>();
                for (const Vec3& m : L.markers) Coin(e, c.look, level, m, "CoinMarker", 1.8f);
            }
            break;
        }
        case ParkingKind::TwoCars: {
            // Hidden at first, so only the first car's bay can be used. The component on the first
            // car holds both this bay and vehicle 0, which is what it needs to pass play on to
            // them.
            GameObject& second = Bay(e, c.look, "SecondBay", level, L.bay, L.bayWidth, L.bayLength, "ParkPoint");
            second.SetActive(false);
            Bay(e, c.look, "FirstBay", level, L.first.bay, L.bayWidth, L.bayLength, "ParkPoint");
            // Placed under the level, unlike vehicle 0, so it appears as soon as the level is
            // switched on.
            GameObject& first = MakeVehicle(e, links, L.first.vehicle, "FirstVehicle", L.first.start, &level);
            auto& hand = first.AddComponent<PakingPointfor1stVehcile>();
            hand.parking = true;
            hand.Nextcar = &car;
            hand.Next_ParkingPoint = &second;
            break;
        }
        case ParkingKind::Taxi:
            BuildTaxi(c, L, level, car);
            effectsAt = L.drop.pose.position;
            break;
        case ParkingKind::Race: {
            GameObject& bay = Bay(e, c.look, "Bay", level, L.bay, L.bayWidth, L.bayLength, "ParkPoint");
            BuildRace(c, L, level, bay);
            break;
        }
        case ParkingKind::Truck:
            BuildTruck(c, L, level, car);
            // 8 m along the truck from the deck's back edge, which is over the 12 m deck.
            effectsAt = L.truck.pose.position + Forward(L.truck.pose.yaw) * 8.f;
            break;
    }
    // The effects were created before the level, at the table's bay position, and are moved here
    // once the real finish is known.
    c.particles.transform().SetPosition(effectsAt + Vec3(0, 1.5f, 0));
    c.particles2.transform().SetPosition(effectsAt + Vec3(0, 3.f, 0));
    level.SetActive(false);
    return {&level, &start, &car};
}

}  // namespace

void BuildParkingTaxiScene(engine::Engine& e) { BuildParkingTaxiSceneFrom(e, LoadParkingTaxiLevels()); }

// Assembles the scene in order of dependence: surroundings, cameras, HUD, controller with
// countdown, then the level. The table is passed in, so the scene can also be built from rows that
// do not come from the default file.
void BuildParkingTaxiSceneFrom(engine::Engine& e, const ParkingTaxiTable& table) {
    engine::Engine::BuildScope build(e);
    const int stored = Constants::Getprefs("SelectedLevelIndexParking");
    // Brings a stored index outside the table back into it: with 25 levels, 30 becomes 24 and -1
    // becomes 0. The table must not be empty, since the upper bound would then be below the lower
    // one.
    const int selected = std::clamp(stored, 0, static_cast<int>(table.levels.size()) - 1);
    const ParkingTaxiLevel& current = table.levels[static_cast<size_t>(selected)];
    BuildAdManager(e);
    // Static, because objects built from it keep using its materials and references to it are
    // handed around; a later build of the scene reuses the same set.
    static const ParkingLook look;

    auto& rs = engine::RenderSettings::Get();
    rs.fog = true;
    rs.fogMode = engine::FogMode::Exponential;
    rs.fogDensity = 0.003f;
    rs.fogColor = {0.8f, 0.86f, 0.93f, 1};
    kit::Sun(e, {50, -35, 0});

    GameObject& world = Empty(e, "World", nullptr);
    GameObject& ground = kit::Prop(e, "Ground", Mesh::Plane({2000, 2000}), look.grass, {0, 0, 0}, {}, &world);
    // A box 1 m thick with its top at y = 0, level with the drawn plane.
    ground.AddComponent<engine::BoxCollider>(Vec3(2000, 1, 2000), Vec3(0, -0.5f, 0));

    // The vehicle package: manager, controls, chase camera with the listener, interior camera.
    vehicle::VehicleSceneManager& manager = vehicle::VehicleSceneManager::Get();
    GameObject& controls = vehicle::CreateDrivingControls(e, "CarController");
    controls.SetActive(false);
    // Placed 3 m above and 7 m behind the start along the world's z axis, whatever the start's
    // yaw.
    GameObject& carCamera = Empty(e, "CarCamera", nullptr, current.start.position + Vec3(0, 3, -7));
    carCamera.tag = "MainCamera";
    auto& cam = carCamera.AddComponent<engine::Camera>();
    cam.farClipPlane = 1200;
    auto& chase = carCamera.AddComponent<vehicle::ChaseCamera>();
    // The long truck is 12.4 m long, so at the usual 7.5 m the camera would be close to its rear;
    // it gets more distance, height and downward pitch.
    const bool big = current.vehicle == "long_truck";
    chase.distance = big ? 17.f : 7.5f;
    chase.height = big ? 6.5f : 2.8f;
    chase.pitchAngle = big ? 14.f : 10.f;
    manager.activePlayerCamera = &chase;
    carCamera.AddComponent<engine::AudioListener>();
    GameObject& inner = Empty(e, "InnerCamera", &carCamera);
    auto& innerCam = inner.AddComponent<engine::Camera>();
    innerCam.depth = -1;
    // Only the camera component is off. The object stays active below the car camera, so enabling
    // the component is enough to switch the view.
    innerCam.SetEnabled(false);
    carCamera.SetActive(false);

    // Needs the car camera, so it comes after it; the vehicles and the level take their icons,
    // effects and screens from the result.
    HudParts hud = parkingscene::BuildParkingHud(e, carCamera, Constants::Getprefs("RCCControl"));

    auto& controller = Empty(e, "GameController", nullptr).AddComponent<Gameplay_Parking_Taxi>();
    // The level's table entry chooses which of the two countdown classes runs. The rest of the
    // setup goes through the base class and is the same for both.
    ParkingCountdown* countdown = nullptr;
    if (current.countdown == "controller")
        countdown = &controller.gameObject().AddComponent<TimeControllerParking>();
    else
        countdown = &controller.gameObject().AddComponent<Time_Parking_Taxi>();
    countdown->timecounterText = hud.clock;
    countdown->TimeUptext = hud.timeUp;
    // Only the first ten times are passed on, as levels ten apart share a slot: level 23 uses
    // entry 3. CheckSharedTimes has already made the times of table rows agree with that.
    for (int i = 0; i < 10 && i < static_cast<int>(table.levels.size()); ++i)
        countdown->timeToCompleteLevels.push_back(table.levels[static_cast<size_t>(i)].time);
    controller.CarController = &controls;
    controller.CarCamera = &carCamera;
    controller.Inner_Camera = &inner;
    controller.panel = hud.panel;
    controller.Black_Screen = hud.blackScreen;
    GameObject& particles = world::Effect(e, "Particles", nullptr, current.bay.position, {1.f, 0.85f, 0.2f, 1});
    GameObject& particles2 = world::Effect(e, "Particles2", nullptr, current.bay.position, {0.3f, 0.9f, 1.f, 1});
    controller.Particles = &particles;
    controller.Particles2 = &particles2;
    if (current.kind == ParkingKind::Truck) {
        engine::Camera& after = world::SceneCamera(e, "NewCam0", nullptr,
                                                   current.truck.pose.position + Vec3(-10, 9, -6),
                                                   current.truck.pose.position + Forward(current.truck.pose.yaw) * 7.f, 4);
        // Switches off the camera component and not its object, unlike the loading camera in
        // BuildTruck.
        after.SetEnabled(false);
        controller.New_Cams.emplace_back(&after.gameObject());
    }
    GameObject& failSound = Empty(e, "FailSound", nullptr);
    world::Sound(failSound, "level_fail", 1.f);

    GameObject& levelsRoot = Empty(e, "Levels", nullptr);
    GameObject& vehiclesRoot = Empty(e, "Vehicles", nullptr);
    const LevelContext ctx{e, look, hud, controller, carCamera, vehiclesRoot, levelsRoot, failSound, particles, particles2};
    // Only the played level is built; the others keep their place in the lists, with their rewards.
    for (const ParkingTaxiLevel& L : table.levels) {
        // Compares addresses to find the selected row, so the loop has to run over references into
        // the same table that `current` points into.
        const Built b = &L == &current ? BuildLevel(ctx, L) : Built{};
        // Empty entries are added for levels that are not built, so an index in Levels,
        // Startposition or Coins is still the level's index.
        controller.Levels.emplace_back(b.level);
        controller.Startposition.emplace_back(b.start);
        controller.Coins.push_back(L.reward);
        // The vehicle list is not indexed by level: it holds just the built vehicle, placed at the
        // front as vehicle 0.
        if (b.vehicle) controller.vehicles.insert(controller.vehicles.begin(), engine::Ref<GameObject>(b.vehicle));
    }
}

}  // namespace velmorin
