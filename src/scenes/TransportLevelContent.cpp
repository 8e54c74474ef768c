/*
 * Turns one entry of the level table into scene objects. BuildTransportLevel lays the ground,
 * props and pickups under a new level root, then builds the vehicle and the truck under roots of
 * their own and wires them together. The order matters, since later steps take what earlier ones
 * made: the pickup collectors need the coin burst, the handover needs the vehicle and the truck's
 * bay, and the opening gets the broken truck from the prop site. The level's own vehicle, the
 * truck and finally the level root are switched off, and pointers to the parts go back to the
 * caller.
 */
#include "scenes/TransportLevelContent.h"

#include <string>

#include "offroad/FailFirstMode.h"
#include "platform/engine/Console.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"
#include "scenes/TransportGuidance.h"
#include "scenes/TransportHandover.h"
#include "scenes/TransportOnFoot.h"
#include "scenes/TransportOpenings.h"
#include "scenes/TransportPrefabs.h"
#include "scenes/TransportVehicles.h"
#include "state/newpick.h"
#include "transport/Activate.h"
#include "transport/Activates.h"
#include "transport/CarTransUiManager.h"
#include "transport/FanRotator.h"
#include "transport/TruckLoading.h"
#include "world/Build.h"
#include "world/Effects.h"
#include "world/Ground.h"
#include "world/Kit.h"
#include "world/models/VehicleLights.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using world::Empty;

/// Roads, hills, water and fail zones.
void BuildGround(const TransportLevelSite& site, const TransportLevel& L, GameObject& level) {
    engine::Engine& e = site.e;
    const transportlook::Palette& p = site.p;
    world::BuildRoads(e, site.roadLook, L.roads, level);
    world::BuildBounds(e, {p.steel, p.water, p.concrete, site.groundMat, {p.wall, p.concrete, p.hangar, p.containers[0], p.containers[1]}},
                       L.bounds, level);
    for (size_t i = 0; i < L.hills.size(); ++i)
        world::BuildHill(e, L.hills[i], level, site.groundMat, static_cast<int>(i));
    for (const TransportBox& w : L.water) {
        // The offset falls by half the box's height, so offset plus half the height stays at 0.85
        // however tall the box is: a 2 m box gets -0.15, a 4 m box -1.15.
        GameObject& water = world::BuildVolume(e, "Water", "Surface", w, 0.45f - w.size.y * 0.5f + 0.4f,
                                               0.05f, p.water, level);
        water.AddComponent<FailFirstMode>().reason = "The car went into the water.";
        water.AddComponent<world::Water>();
    }
    for (const TransportBox& f : L.failZones) {
        // The same sum as for water, but it comes to 0.52: a 4 m high box gets -1.48.
        GameObject& zone =
            world::BuildVolume(e, "FailZone", "Pit", f, f.size.y * -0.5f + 0.52f, 0.03f, p.pit, level);
        zone.AddComponent<FailFirstMode>().reason = "The car fell off the course.";
    }
}

/// The props through the registry, with their checkpoints chained: each one hands over to the
/// next; only the first shows at the start.
void BuildProps(TransportPropSite& b, const TransportLevel& L) {
    const std::string n = std::to_string(L.index + 1);
    // A type without a prefab is logged and left out, and the rest of the level is still built.
    // The message counts levels from 1, while L.index counts from 0.
    for (size_t i = 0; i < L.props.size(); ++i)
        if (!TransportPrefabs().Build(b, L.props[i], static_cast<int>(i)))
            engine::LogError("transport level " + n + ": no prefab for prop type '" + L.props[i].type + "'");
    // With three checkpoints, 0 points to 1, 1 to 2 and 2 to null, which also marks it as the
    // last. A single checkpoint is first and last at once, and with an empty list nothing happens.
    for (size_t i = 0; i < b.checkpoints.size(); ++i) {
        GameObject* next = i + 1 < b.checkpoints.size() ? b.checkpoints[i + 1] : nullptr;
        b.checkpoints[i]->AddComponent<Activates>().nextCheckPoint = next;
        auto& act = b.checkpoints[i]->AddComponent<Activate>();
        act.checkPoint = next;
        act.isLast = next == nullptr;
        if (i > 0) b.checkpoints[i]->SetActive(false);
    }
}

/// Spinning coins with a glint about them and green health crosses; returns the burst that
/// plays where a coin is taken.
GameObject& BuildPickups(const TransportLevelSite& site, const TransportLevel& L, GameObject& level) {
    engine::Engine& e = site.e;
    const transportlook::Palette& p = site.p;
    std::vector<GameObject*> coins;
    for (size_t i = 0; i < L.pickups.size(); ++i) {
        const TransportPickup& pk = L.pickups[i];
        GameObject& o = Empty(e, pk.type == "coin" ? "Coin" : "Health", &level, pk.position);
        // The tag carries the table's type word unchanged, so a renamed type has to change here
        // and in ReadLevelBody's list of accepted words together.
        o.tag = pk.type;
        o.AddComponent<engine::SphereCollider>(1.4f).SetTrigger(true);
        if (pk.type == "coin") {
            GameObject& disc =
                kit::Prop(e, "Disc", Mesh::Cylinder(0.6f, 0.14f, 16), p.gold, {}, {90, 0, 0}, &o);
            o.AddComponent<FanRotator>().fans.emplace_back(&disc);
            o.GetComponent<FanRotator>()->y_rot = 3;
            coins.push_back(&o);
        } else {
            kit::Prop(e, "CrossA", Mesh::Box({0.9f, 0.3f, 0.3f}), p.green, {}, {}, &o);
            kit::Prop(e, "CrossB", Mesh::Box({0.3f, 0.9f, 0.3f}), p.green, {}, {}, &o);
        }
    }
    world::Glint(e, level, coins, 0.75f, {1.f, 0.95f, 0.7f, 1});
    GameObject& burst = Empty(e, "CoinBurst", &level);
    auto& sparks = world::SparkBurst(burst, {1.f, 0.9f, 0.4f, 1}, 32, 6.5f, 0.8f);
    // One burst serves all coins of the level, so it must not go off by itself when the level is
    // switched on. World space leaves sparks already in the air where they are if the burst object
    // is moved.
    sparks.playOnAwake = false;
    sparks.shapeRadius = 0.6f;
    sparks.simulationSpace = engine::ParticleSimulationSpace::World;
    return burst;
}

}  // namespace

BuiltTransportLevel BuildTransportLevel(const TransportLevelSite& site, const TransportLevel& L) {
    engine::Engine& e = site.e;
    const transportlook::Palette& p = site.p;
    GameObject& level = Empty(e, "Level" + std::to_string(L.index + 1), &site.levelsRoot);
    // Carried through the whole build: BuildProps chains the checkpoints held here, and
    // BuildOpening takes its brokenTruck.
    TransportPropSite b{e, p, &level, L.index, &site.stuntCam, {}};
    BuildGround(site, L, level);
    BuildProps(b, L);
    GameObject& coinBurst = BuildPickups(site, L, level);

    // Vehicle and truck.
    transportbuild::VehicleParts v = transportbuild::BuildVehicle(e, p, L, site.vehiclesRoot);
    transportbuild::TruckParts truck = transportbuild::BuildTruck(e, p, L, site.endRoot);
    // The loading script sits on the vehicle but works with the truck's ramp and camera, so it can
    // be filled in only after both are built.
    auto& load = v.root->AddComponent<TruckLoading>();
    load.loadingPlank = truck.ramp;
    load.plankRot = truck.loweredRamp;
    load.playertargetPos = L.truck.pose.position;
    load.playertargetRos = Vec3(0, L.truck.pose.yaw, 0);
    load.Camera_ = truck.loadingCamera;
    // Takes a flag despite its name: whether the ramp is already down.
    load.car = L.truck.rampDown;
    // These two stand under roots of their own, so switching off the level root at the end does
    // not reach them.
    v.root->SetActive(false);
    truck.root->SetActive(false);
    // A two-vehicle level starts with the jeep; the police car takes over once it is parked.
    GameObject* first =
        L.hasHandover ? &BuildHandover(e, L, level, site.vehiclesRoot, *v.root, *truck.deliveryBay) : nullptr;
    // Both vehicles' pickups flash the HUD's icons and count in its level coins.
    for (GameObject* car : {v.root, first})
        if (car && site.hud.ui)
            if (auto* pick = car->GetComponent<newpick>()) {
                ConnectPickups(*pick, *site.hud.ui);
                pick->coinBurst = engine::Ref<GameObject>(coinBurst);
            }
    // In a dark level (night fog) the vehicles drive with their head lamps on.
    for (GameObject* car : {v.root, first, truck.root})
        if (car)
            for (auto* lights : car->GetComponentsInChildren<models::VehicleLights>(true)) lights->headlights = L.fog > 0;
    // Confetti flies in front of the camera while the success panel is open (beside the levels: a
    // won level's own objects are put away).
    if (site.hud.ui)
        if (GameObject* panel = site.hud.ui->CompletePannel.Get()) world::ConfettiOnPanel(e, site.levelsRoot, *panel);

    BuildOnFootParts(site, L, level);
    // Has to come after BuildProps, which works on the prop site that brokenTruck is read from.
    BuildOpening(site, L, level, *v.root, *truck.root, b.brokenTruck);
    if (L.hasFall) BuildFall(site, L, level, *v.root);
    if (L.hasLift) transportbuild::BuildLift(e, p, L, level, truck);
    BuildTransportGuidance(site, L, level, *v.root, first, *truck.root);
    level.SetActive(false);
    return {first ? first : v.root, &level, truck.root};
}

}  // namespace velmorin
