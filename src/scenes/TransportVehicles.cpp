/*
 * Assembles the objects a transport level is played with: the vehicle, the car carrier it drives
 * onto and the pallet task that can come before the loading. The builders create the objects,
 * attach the gameplay components and wire those to the parts by pointer; BuildVehicle and
 * BuildTruck also return the parts to the caller. BuildLift has to run after BuildTruck, because
 * it switches off the truck's loading area and hands it to the lift task. Parts that wait for an
 * event, such as the brake lights, the parachute and the loading camera, start inactive.
 */
#include "scenes/TransportVehicles.h"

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

namespace velmorin::transportbuild {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using kit::Place;
namespace look = kit::look;

// ---- the look: flat colours, shared materials

using transportlook::Palette;
using world::Block;
using world::Effect;
using world::Empty;
using world::SceneCamera;
using world::Sound;
using world::Trigger;

}  // namespace

// ---- vehicles


static void WheelModels(engine::Engine& e, const Palette& p, GameObject& car, float radius) {
    // The tyres hang under the existing wheel nodes, so they follow whatever moves those nodes. A
    // car without this child is left as it is. The 90 degree roll lays each cylinder's axis along
    // x, the axle direction.
    engine::Transform* models = car.transform().Find("Wheel Models");
    if (!models) return;
    for (GameObject* w : models->children())
        kit::Prop(e, "Tyre", Mesh::Cylinder(radius, 0.28f, 12), p.black, {}, {0, 0, 90}, w);
}

/// The police car of a level, or the forklift.
VehicleParts BuildVehicle(engine::Engine& e, const Palette& p, const TransportLevel& L, GameObject& parent) {
    // Only this exact string selects the forklift; any other vehicle name builds the police car.
    const bool forklift = L.vehicle == "forklift";
    const std::string name = "Vehicle" + std::to_string(L.index + 1);
    const Vec3 at = L.start.position + Vec3(0, 0.05f, 0);
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    // The two branches leave different things behind: the forklift rig comes with its model, while
    // the car factory gives only the root, so body stays null for the car until the block further
    // down fills it.
    if (forklift) {
        const ForkliftParts rig = BuildForklift(e, name, at, L.start.yaw, &parent);
        root = rig.root;
        body = rig.model;
    } else {
        vehicle::CarSpec params;
        params.name = name;
        root = &vehicle::CreateVehicle(e, params, at, L.start.yaw, &parent);
    }
    GameObject& car = *root;
    VehicleParts v;
    v.root = &car;
    // Officers greet a car tagged for them when it rolls past.
    if (!L.carTag.empty())
        if (engine::Transform* chassis = car.transform().Find("Body")) chassis->gameObject().tag = L.carTag;

    // The bodywork is fitted to the wheel mounts read from the finished car, so this has to come
    // after CreateVehicle. It also sets body, which is dereferenced right after this block.
    if (!forklift) {
        GameObject& model = Empty(e, "Model", &car);
        body = &model;
        transportlook::PoliceCarBody(e, p, model, models::WheelMounts(car));
    }
    GameObject& model = *body;
    v.model = &model;
    if (forklift) WheelModels(e, p, car, 0.32f);

    // One group holds both lamps, so a single SetActive switches the pair. The z offset follows
    // the vehicle's length: -1.37 for the forklift's tail, -2.12 for the longer police car.
    GameObject& lights = Empty(e, "BrakeLights", &car);
    for (float x : {-0.6f, 0.6f})
        kit::Prop(e, "Lamp", Mesh::Box({0.35f, 0.15f, 0.05f}), p.red, {x, 0.85f, forklift ? -1.37f : -2.12f}, {}, &lights);
    lights.SetActive(false);
    v.breaklights = &lights;
    car.AddComponent<CarBreak>().breaklights = &lights;

    // The parachute opens after the stunt roll and stays until the car is back on a road.
    GameObject& chute = Empty(e, "Parachute", &car, {0, 5.5f, 0});
    // The sphere is squashed to 35 percent of its height to make a flat dome.
    kit::Prop(e, "Canopy", Mesh::Sphere(2.6f, 12), p.orange, {0, 0, 0}, {}, &chute).transform().localScale = {1, 0.35f, 1};
    // The sign of x mirrors the two lines: they sit at -0.96 and 0.96 and lean 15 degrees in
    // opposite directions. Their centres are 5.5 - 2.4 = 3.1 above the car's origin.
    for (float x : {-1.2f, 1.2f})
        kit::Prop(e, "Line", Mesh::Box({0.04f, 4.2f, 0.04f}), p.white, {x * 0.8f, -2.4f, 0}, {0, 0, x > 0 ? 15.f : -15.f},
                  &chute);
    chute.SetActive(false);
    v.parachute = &chute;

    // The spray the tyres throw up at speed: short-lived puffs left behind the car, low on the road.
    GameObject& splash = Effect(e, "WaterSplashes", &car, {0, 0.25f, forklift ? -1.3f : -2.2f}, {0.82f, 0.80f, 0.74f, 0.4f});
    // The half turn faces the spray backwards and the -10 degree pitch tips it slightly upwards.
    splash.transform().SetLocalEulerAngles({-10, 180, 0});
    if (auto* spray = splash.GetComponent<engine::ParticleSystem>()) {
        // In world space a puff stays where it was thrown; in local space the whole cloud would be
        // dragged along with the car.
        spray->simulationSpace = engine::ParticleSimulationSpace::World;
        spray->startLifetime = {0.5f, 0.8f};
        spray->startSpeed = {1.f, 2.5f};
        spray->startSize = {0.3f, 0.55f};
        // With lifetimes of 0.5 to 0.8 seconds, 24 puffs a second keep roughly 12 to 19 of them
        // alive at once.
        spray->rateOverTime = 24;
        spray->shapeAngle = 20;
        spray->shapeRadius = 0.7f;
        spray->endSizeFactor = 2.5f;
        spray->endAlphaFactor = 0;
    }
    v.splashes = &splash;
    {
        // The delivery bonus counter that pops up with the arrival effects.
        GameObject& board = kit::Canvas(e, "DeliveryCoins" + std::to_string(L.index + 1), 11);
        auto& box = kit::Panel(board, "Box", Place::Anchored(kit::kTop, {0, -300}, {420, 90}), look::kPanel);
        kit::Image(box, "Icon", Place::Anchored(kit::kLeft, {50, 0}, {56, 56}), look::kGold, "circle");
        auto& value = kit::Label(box, "Coins", "0", Place::Anchored(kit::kRight, {-150, 0}, {260, 80}), 46,
                                 engine::ui::TextAnchor::MiddleRight, look::kGold);
        // The counter component gets the label it writes to before the board is hidden. The same
        // board goes out as v.effects and into the parking component below, so both refer to one
        // object.
        board.AddComponent<Big_Truck_Manager1>().coin = &value;
        board.SetActive(false);
        v.effects = &board;
    }

    car.AddComponent<newpick>();
    // These components share the parts built above rather than owning copies: the board, the
    // spray, the model and the parachute must exist before this point and stay alive as long as
    // the car uses them.
    auto& bay = car.AddComponent<PakingPointfor2ndVehcile>();
    bay.Effects = v.effects;
    bay.parking = false;
    auto& water = car.AddComponent<WaterParticles>();
    water.Water_Splashes = &splash;
    auto& stay = car.AddComponent<Stayable>();
    stay.carModel = &model;
    stay.number = 3.f;
    // The wheel colliders are collected from the whole tree under the car, so this must run after
    // the factory or the forklift rig has created them.
    for (auto* w : car.GetComponentsInChildren<engine::WheelCollider>(true)) stay.WhellCol.emplace_back(w);
    auto& roll = car.AddComponent<CarAutoRotation>();
    roll.parasute = &chute;
    return v;
}

// ---- the truck


constexpr float kDeckHeight = 1.3f;
// Measured along the slope, not along the ground. It must stay longer than the deck is high, or
// the square root and the arcsine in BuildTruck have no real result.
constexpr float kRampLength = 6.5f;
// Distance from the truck root to the foot of the lowered ramp, along the root's z axis.
constexpr float kRampFoot = 3.5f;

/// The car carrier at the level's loading point: a static truck (a car on a moving body would not
/// be carried), the ramp that swings down, the loading zone and the delivery bay on the deck.
TruckParts BuildTruck(engine::Engine& e, const Palette& p, const TransportLevel& L, GameObject& parent) {
    TruckParts t;
    // Everything below is placed in this root's space: the zone lies around z = 0, and ramp, deck
    // and cab follow along +z.
    GameObject& root = Empty(e, "EndPoint" + std::to_string(L.index + 1), &parent, L.truck.pose.position,
                             L.truck.pose.yaw);
    t.root = &root;
    // Ground length of the lowered ramp by Pythagoras: sqrt(6.5² - 1.3²) is about 6.37. That puts
    // the hinge at z = 9.87 and the middle of the 14 long deck at 16.87, so changing the ramp or
    // the deck height shifts the whole truck with it.
    const float run = std::sqrt(kRampLength * kRampLength - kDeckHeight * kDeckHeight);
    const float hinge = kRampFoot + run;
    const float deckLen = 14.f;
    const float deckMid = hinge + deckLen * 0.5f;

    // The loading zone and its marks in one group, so a level can keep the truck shut for a while.
    GameObject& area = Empty(e, "LoadingArea", &root);
    t.loadingArea = &area;
    // The zone reaches from z = -3.5 to 2.5 and so ends one unit before the ramp's foot at 3.5.
    Trigger(e, "LoadingZone", &area, {7, 3, 6}, {0, 1.5f, -0.5f}, 0, "loading");
    // Arrows on the ground lead the driver into the zone.
    kit::Prop(e, "ZoneMark", Mesh::Box({6.5f, 0.03f, 5.5f}), p.yellow, {0, 0.04f, -0.5f}, {}, &area);
    // The smaller asphalt plate leaves a yellow border 0.5 wide. Its top is at 0.07 against 0.055
    // for the yellow one, which keeps it visible on top.
    kit::Prop(e, "ZoneInner", Mesh::Box({5.5f, 0.04f, 4.5f}), p.asphalt, {0, 0.05f, -0.5f}, {}, &area);

    GameObject& truck = Empty(e, "Truck", &root);
    // The centre is half the thickness below kDeckHeight, so the driving surface is exactly at the
    // height of the ramp's hinge.
    Block(e, "Deck", &truck, {4.2f, 0.3f, deckLen}, p.steel, {0, kDeckHeight - 0.15f, deckMid});
    // Side walls along the ramp and the deck keep a car that comes up a little crooked on board:
    // it slides along them, and there is no wall end for it to hit on the way up.
    for (float side : {-1.f, 1.f})
        Block(e, "Rail", &truck, {0.2f, 0.6f, deckLen}, p.truck, {side * 2.05f, kDeckHeight + 0.3f, deckMid});
    // The frame's top, 0.75 + 0.25 = 1.0, meets the underside of the deck. It runs from 0.5 behind
    // the hinge to beyond the cab, carrying both.
    Block(e, "Frame", &truck, {2.2f, 0.5f, deckLen + 5}, p.black, {0, 0.75f, deckMid + 2.f});
    Block(e, "Cab", &truck, {3.0f, 3.0f, 3.6f}, p.truck, {0, 2.0f, hinge + deckLen + 2.0f});
    kit::Prop(e, "CabWindow", Mesh::Box({2.6f, 1.0f, 0.05f}), p.glass, {0, 2.8f, hinge + deckLen + 3.82f}, {}, &truck);
    // Stands on the deck with its front face flush with the deck's end, as a wall between the car
    // and the cab.
    Block(e, "Headboard", &truck, {3.2f, 1.6f, 0.2f}, p.truck, {0, kDeckHeight + 0.8f, hinge + deckLen - 0.1f});
    for (float z : {hinge + 1.5f, hinge + 3.0f, hinge + deckLen - 1.0f, hinge + deckLen + 2.8f})
        for (float x : {-1.35f, 1.35f})
            kit::Prop(e, "Wheel", Mesh::Cylinder(0.5f, 0.45f, 14), p.black, {x, 0.5f, z}, {0, 0, 90}, &truck);

    // The ramp swings about its top edge at the back of the deck.
    GameObject& ramp = Empty(e, "Ramp", &root, {0, kDeckHeight, hinge});
    // The plank is shifted back by half its length and down by half its thickness, so its upper
    // edge lies on the pivot. Turning the parent then swings the foot while the top stays level
    // with the deck.
    GameObject& plank = Block(e, "Plank", &ramp, {4.0f, 0.12f, kRampLength}, p.steel, {0, -0.06f, -kRampLength * 0.5f});
    // The sides are children of the plank and turn with it. They use the same 2.05 offset as the
    // deck rails, so the walls line up once the ramp is down.
    for (float side : {-1.f, 1.f})
        Block(e, "Side", &plank, {0.2f, 0.6f, kRampLength}, p.truck, {side * 2.05f, 0.36f, 0});
    ramp.tag = "Road";
    // The angle whose sine is 1.3 / 6.5 = 0.2, about 11.5 degrees; the minus sign turns the foot
    // downwards. It is returned even if the ramp starts raised, so the caller knows the angle to
    // lower it to.
    t.loweredRamp = Vec3(-std::asin(kDeckHeight / kRampLength) * engine::kRad2Deg, 0, 0);
    // A raised ramp stands at 78 degrees, its foot above the hinge.
    ramp.transform().SetLocalEulerAngles(L.truck.rampDown ? t.loweredRamp : Vec3(78, 0, 0));
    Sound(ramp, "ramp", 5.f);
    t.ramp = &ramp;

    // The box is 2.2 high and centred 1.1 above the deck, so it begins at the deck surface.
    GameObject& bay = Trigger(e, "DeliveryBay", &root, {2.6f, 2.2f, 3.0f}, {0, kDeckHeight + 1.1f, deckMid + 1.f}, 0,
                              "ParkPoint");
    // In the bay's space the deck is at -1.1; half the mark's thickness above that gives -1.09, so
    // the mark rests on the deck.
    kit::Prop(e, "BayMark", Mesh::Box({2.6f, 0.02f, 3.0f}), p.green, {0, -1.09f, 0}, {}, &bay);
    t.deliveryBay = &bay;

    // The helicopter that watches over the loading.
    GameObject& heli = Empty(e, "Helicopter", &root, {6, 16, deckMid});
    const models::MaterialOverrides livery{{"paint", p.police}};
    const models::BuiltModel model = transportlook::PlacedModel(e, "helicopter", heli, {0, -1.8f, 0}, {}, 1.f, &livery);
    auto& spin = heli.AddComponent<FanRotator>();
    // The count check comes first because at() throws for a missing name. A model without this
    // node leaves the list of fans empty.
    if (GameObject* rotor = model.nodes.count("Rotor") ? model.nodes.at("Rotor") : nullptr)
        spin.fans.emplace_back(rotor);
    spin.y_rot = 24;
    if (GameObject* tail = model.nodes.count("TailRotor") ? model.nodes.at("TailRotor") : nullptr)
        tail->AddComponent<tirerotate1>().Tirespeed = 900;
    heli.SetActive(false);
    // The manager sits on the root and not on the helicopter, which has just been switched off.
    root.AddComponent<Big_Truck_Manager>().heli = &heli;

    engine::Camera& cam = SceneCamera(e, "LoadingCamera", &root, {9, 5.5f, 1.f}, L.truck.pose.position, 3);
    // TransformPoint turns the local target, 3 units past the hinge and 1.5 up, into a world
    // position, so the view is right for any truck position and yaw.
    cam.transform().LookAt(root.transform().TransformPoint({0, 1.5f, hinge + 3}));
    t.loadingCamera = &cam.gameObject();
    // Off until a loading starts; a level whose car only joins later must not look through it.
    t.loadingCamera->SetActive(false);
    return t;
}

// ---- the forklift's lift task

/// A spinning arrow that hangs over what the player has to go to.
static GameObject& Marker(engine::Engine& e, std::shared_ptr<engine::Material> m, const std::string& name, GameObject* parent,
                   Vec3 pos) {
    // The outer object holds the position and the inner one takes the spin, so turning the arrow
    // doesn't disturb where the marker hangs.
    GameObject& marker = Empty(e, name, parent, pos);
    GameObject& spin = Empty(e, "Arrow", &marker);
    kit::Prop(e, "Shaft", Mesh::Box({0.16f, 0.7f, 0.16f}), m, {0, 0.55f, 0}, {}, &spin);
    // Rolled by 45 degrees, the square becomes a diamond whose lower corner is the arrow's tip.
    // Its upper corner reaches 0.33 and overlaps the shaft, which starts at 0.2.
    kit::Prop(e, "Head", Mesh::Box({0.46f, 0.46f, 0.3f}), m, {0, 0, 0}, {0, 0, 45}, &spin);
    auto& rot = marker.AddComponent<FanRotator>();
    rot.fans.emplace_back(&spin);
    rot.y_rot = 2;
    return marker;
}

/// The cargo pallet, the square it goes to, and the hand-over: the truck's loading zone stays shut
/// until the pallet is down in the square.
void BuildLift(engine::Engine& e, const Palette& p, const TransportLevel& L, GameObject& level, TruckParts& truck) {
    GameObject& cargo = BuildPallet(e, &level, L.lift.pallet.position, L.lift.pallet.yaw, "CargoPallet");
    cargo.AddComponent<PalletRecover>();
    // As a child of the pallet, the marker travels with it when it is lifted.
    GameObject& palletMarker = Marker(e, p.orange, "PalletMarker", &cargo, {0, 2.4f, 0});

    const Vec3 size = L.lift.drop.size;
    // The drop position is on the ground while a trigger is placed by its centre, hence the lift
    // by half the height.
    GameObject& square = Trigger(e, "DropSquare", &level, size, L.lift.drop.position + Vec3(0, size.y * 0.5f, 0));
    // Back down to the ground in the trigger's space, plus 0.035 to keep the lines above the
    // surface. With a height of 2 this is -0.965.
    const float floor = -size.y * 0.5f + 0.035f;
    for (float side : {-1.f, 1.f}) {
        // Each strip is 0.2 wide and moved in by 0.1, so its outer edge matches the trigger's
        // edge: for a size of 4 the strip is centred at 1.9.
        kit::Prop(e, "Line", Mesh::Box({size.x, 0.02f, 0.2f}), p.yellow, {0, floor, side * (size.z * 0.5f - 0.1f)}, {},
                  &square);
        kit::Prop(e, "Line", Mesh::Box({0.2f, 0.02f, size.z}), p.yellow, {side * (size.x * 0.5f - 0.1f), floor, 0}, {},
                  &square);
    }
    GameObject& squareMarker = Marker(e, p.orange, "SquareMarker", &square, {0, floor + 2.6f, 0});

    // The green marker is added before the area is switched off and is its child, so it appears
    // together with the zone. A null area is passed on to the task as null.
    GameObject* area = truck.loadingArea;
    if (area) {
        Marker(e, p.green, "LoadingMarker", area, {0, 3.2f, -0.5f});
        area->SetActive(false);
    }
    GameObject& task = Empty(e, "LiftTask", &level);
    task.AddComponent<LifterLevel>().EnableObject = area;
    // The references form a chain: the drop zone knows the task, and the task knows the loading
    // area to enable. The zone also gets the two orange markers, but not the green one, which
    // belongs to the area.
    auto& zone = square.AddComponent<PalletDropZone>();
    zone.LiftTask = &task;
    zone.Markers = {&palletMarker, &squareMarker};
}

}  // namespace velmorin::transportbuild
