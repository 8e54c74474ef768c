/*
 * Maps prop names to small builders that raise each prop under the level from its spot and number.
 * A builder first unpacks the site through one helper, then either places a finished recipe or
 * puts together blocks, triggers and the components that drive them. The number varies looks and
 * keeps animation names apart. Most builders just add objects, but checkpoints and the broken
 * truck are also written back into the site for the scene builder, and the jump needs the site's
 * stunt camera to be set beforehand.
 */
#include "scenes/TransportPrefabs.h"

#include <memory>
#include <string>

#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "scenes/TransportForklift.h"
#include "transport/AllowJump.h"
#include "transport/BoatDestroy.h"
#include "transport/CrateTrigger.h"
#include "transport/FanRotator.h"
#include "transport/GarageAnim.h"
#include "transport/Jump.h"
#include "transport/PoliceWelcomeTrigger.h"
#include "transport/checkpoint.h"
#include "transport/checks.h"
#include "transport/doorclose.h"
#include "world/Build.h"
#include "world/Kit.h"
#include "world/models/Person.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using Site = TransportPropSite;
using transportlook::Palette;
using world::Block;
using world::Effect;
using world::Empty;
using world::OneShotAnimator;
using world::PropSpot;
using world::SlidingLeaf;
using world::Sound;
using world::Trigger;
namespace look = kit::look;

/// What a prop's builder works with: the engine, the look, the level it goes under, an id unique
/// to this prop (for its animation clips) and where it stands.
struct Here {
    // The builders below unpack this struct by position as [e, p, lv, id, at], so a new, removed
    // or reordered field must be matched in each of those bindings.
    engine::Engine& e;
    const Palette& p;
    GameObject* lv;
    std::string id;
    Vec3 at;
};

// Level 1 with prop 12 gives "L1P12" and level 11 with prop 2 gives "L11P2"; without the letters
// both would read "112". The id is unique as long as the caller gives each prop of a level its own
// number.
Here Where(Site& site, const PropSpot& pr, int n) {
    return {site.e, site.p, site.level, "L" + std::to_string(site.levelIndex) + "P" + std::to_string(n),
            pr.position};
}

// The name is taken from the list's size before this checkpoint joins it, so the first is
// Checkpoint1. The push at the end keeps the numbering going and leaves the list in build order.
void BuildCheckpoint(engine::Engine& e, const Palette& p, Site& b, const PropSpot& pr) {
    GameObject& cp = Trigger(e, "Checkpoint" + std::to_string(b.checkpoints.size() + 1), b.level, {12, 4, 3},
                             pr.position + Vec3(0, 2, 0), pr.yaw);
    // The parts are placed from the trigger's origin, 2 m up: a 5 m post centred at 0.5 runs from
    // the ground to 5 m, where the top beam sits.
    kit::Prop(e, "ArchLeft", Mesh::Box({0.5f, 5, 0.5f}), p.yellow, {-6, 0.5f, 0}, {}, &cp);
    kit::Prop(e, "ArchRight", Mesh::Box({0.5f, 5, 0.5f}), p.yellow, {6, 0.5f, 0}, {}, &cp);
    kit::Prop(e, "ArchTop", Mesh::Box({12.5f, 0.6f, 0.5f}), p.yellow, {0, 3.0f, 0}, {}, &cp);
    cp.AddComponent<checkpoint>().CheckPointSound = &Sound(cp, "checkpoint", 0.6f);
    cp.AddComponent<checks>().partcle = &Effect(e, "Sparks", &cp, {0, 1, 0}, look::kGold);
    b.checkpoints.push_back(&cp);
}

// Along the ramp's own Z the car meets the run-up zone at -26, the sign at -22, the wedge from -6
// to 6 and the air zone at 7. `stuntCam` is a reference made from the site's pointer, so that
// pointer must not be null when a jump is built.
void BuildJump(engine::Engine& e, const Palette& p, Site& b, const PropSpot& pr, GameObject& stuntCam) {
    GameObject& jump = Empty(e, "JumpRamp", b.level, pr.position, pr.yaw);
    // The wedge rises towards +Z: a 2 m lip the car takes at full throttle.
    GameObject& wedge = kit::Prop(e, "Ramp", Mesh::Wedge({8, 2, 12}), p.orange, {0, 1.f, 0}, {}, &jump);
    wedge.tag = "Road";
    {
        // The collider is made from a second wedge, so its size must stay equal to the drawn one
        // or the car would ride on a slope that is not the visible one.
        const engine::MeshGeometry g = Mesh::Wedge({8, 2, 12})->BuildGeometry();
        wedge.AddComponent<engine::MeshCollider>(g.positions, g.indices, false);
    }
    GameObject& sign =
        kit::Prop(e, "BoostSign", Mesh::Box({6, 0.05f, 2}), p.yellow, {0, 0.06f, -22}, {}, &jump);
    sign.SetActive(false);
    GameObject& runUp = Trigger(e, "RunUp", &jump, {9, 3, 3}, {0, 1.5f, -26});
    runUp.AddComponent<AllowJump>().cube = &sign;
    // This zone spans 2 to 5 m in height and 5.5 to 8.5 m along Z: it begins level with the 2 m
    // lip and reaches just past it, where a car leaving the ramp flies through.
    GameObject& air = Trigger(e, "Jump", &jump, {9, 3, 3}, {0, 3.5f, 7.f}, 0, "Jump");
    auto& j = air.AddComponent<Jump>();
    j.cam = &stuntCam;
    j.cube = &sign;
    j.cube1 = &runUp;
}

/// A standing officer (a person of the model kit in the uniform's cloth), origin at the feet.
GameObject& Figure(engine::Engine& e, const Palette& p, const std::string& name, GameObject* parent, Vec3 pos,
                   float yaw, std::shared_ptr<engine::Material> cloth) {
    GameObject& o = Empty(e, name, parent, pos, yaw);
    velmorin::models::BuildPerson(e, o, {cloth, p.black, p.skin, p.black});
    return o;
}

/// A gate in a frame, opened on foot by looking at it (layer 9): the lab's steel gate or a cell door.
void LockedDoor(const Here& h, float yaw, bool lab) {
    GameObject& g = Empty(h.e, lab ? "LabGate" : "CellDoor", h.lv, h.at, yaw);
    // The block runs from 2.5 to 6.5 m up, so it closes the wall above the door and leaves the
    // doorway below free.
    Block(h.e, "Frame", &g, {5, 4, 0.6f}, h.p.concrete, {0, 4.5f, 0});
    GameObject& door = Block(h.e, "Door", &g, {3.6f, 3.2f, 0.2f}, lab ? h.p.steel : h.p.black, {0, 1.6f, 0});
    door.tag = lab ? "LabGate" : "CellDoor";
    door.layer = 9;
    // The first position repeats the door's place above, so the door does not jump when it starts
    // to move. A slide of 3.8 m carries the 3.6 m leaf clear of its opening.
    OneShotAnimator(door, "OpenDoor", {0, 1.6f, 0}, {3.8f, 1.6f, 0}, h.id + "Gate", false);
}

/// A parked plane, or the burnt wreck of one lying askew: the plane recipe (in soot for the
/// wreck) over the fuselage's and wing's solid boxes.
void Airframe(const Here& h, float yaw, bool wreck) {
    GameObject& pl = Empty(h.e, wreck ? "Wreck" : "Plane", h.lv, h.at, yaw);
    // The fuselage box and the drawn model share this tilt; the wing box has its own, smaller one,
    // so changing the wreck's pose means adjusting both.
    const Vec3 tilt(wreck ? 8.f : 0.f, 0, wreck ? 12.f : 0.f);
    transportlook::Solid(h.e, "Fuselage", &pl, {4, 4, 26}, {0, 2.5f, 0}, tilt);
    transportlook::Solid(h.e, "Wing", &pl, {28, 0.4f, 5}, {wreck ? 4.f : 0.f, 2, 1}, {0, 0, wreck ? -6.f : 0.f});
    // Passed on by address, so it has to stay alive until the model is placed. A parked plane gets
    // a null pointer instead and keeps the recipe's own colours.
    const models::MaterialOverrides soot = transportlook::AllIn("plane", h.p.burnt);
    // The recipe stands on its wheels; the wreck lies on its belly.
    transportlook::PlacedModel(h.e, "plane", pl, {0, wreck ? -1.f : 0.f, 0}, tilt, 0.9f, wreck ? &soot : nullptr);
}

}  // namespace

const world::PrefabRegistry<TransportPropSite>& TransportPrefabs() {
    // Built on the first call and shared by later ones. The builders capture nothing: what differs
    // between levels must come in through the site.
    static const world::PrefabRegistry<TransportPropSite> prefabs{
        {"house",
         [](Site& site, const PropSpot& pr, int n) {
             // Where() returns references to the engine and palette inside a copied struct, so the
             // names bound here still reach the site's own objects.
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             velmorin::models::BuildProp(e, "house", *lv, "House", at, pr.yaw);
         }},
        {"tree",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // The spot's yaw is left out: trees stand at yaw 0.
             velmorin::models::BuildProp(e, "tree", *lv, "Tree", at, 0);
         }},
        {"lamp",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             velmorin::models::BuildProp(e, "lamp", *lv, "Lamp", at, pr.yaw);
         }},
        {"garage",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // A garage over the road whose door rolls up as the car comes near.
             GameObject& g = Empty(e, "Garage", lv, at, pr.yaw);
             for (float x : {-6.f, 6.f}) Block(e, "Wall", &g, {1, 6, 14}, p.wall, {x, 3, 0});
             Block(e, "Roof", &g, {13, 0.6f, 14}, p.roofRed, {0, 6.3f, 0});
             GameObject& door = Block(e, "Door", &g, {11, 5.8f, 0.3f}, p.steel, {0, 2.9f, -6.8f});
             // The door starts where it was built and rises 5.6 m, which lifts its lower edge from
             // the ground to 5.6 m.
             SlidingLeaf(door, {0, 2.9f, -6.8f}, {0, 8.5f, -6.8f}, id + "Door");
             // The zone reaches from z = -20 to z = 4, so it begins 13.2 m before the door and
             // ends 10.8 m inside it.
             GameObject& zone = Trigger(e, "DoorSensor", &g, {11, 4, 24}, {0, 2, -8});
             zone.AddComponent<GarageAnim>().GarageDoor = &door;
         }},
        {"sliding_doors",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             GameObject& g = Empty(e, "SlidingGate", lv, at, pr.yaw);
             for (float x : {-7.f, 7.f}) Block(e, "Post", &g, {1, 5, 1}, p.concrete, {x, 2.5f, 0});
             Block(e, "Lintel", &g, {15, 0.8f, 1}, p.concrete, {0, 5.4f, 0});
             GameObject& left = Block(e, "LeftDoor", &g, {6.5f, 4.5f, 0.3f}, p.orange, {-3.25f, 2.25f, 0});
             GameObject& right = Block(e, "RightDoor", &g, {6.5f, 4.5f, 0.3f}, p.orange, {3.25f, 2.25f, 0});
             // Closed, the two 6.5 m leaves meet at x = 0. Open, their inner edges stand at -6.25
             // and 6.25, a gap of 12.5 m. Each leaf needs its own animation name, hence the
             // suffixes.
             SlidingLeaf(left, {-3.25f, 2.25f, 0}, {-9.5f, 2.25f, 0}, id + "Left");
             SlidingLeaf(right, {3.25f, 2.25f, 0}, {9.5f, 2.25f, 0}, id + "Right");
             GameObject& zone = Trigger(e, "Sensor", &g, {14, 4, 40}, {0, 2, 0});
             auto& dc = zone.AddComponent<doorclose>();
             dc.leftdoor = &left;
             dc.rightdoor = &right;
         }},
        {"container",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // Replaces the recipe's "steel" material with one of the palette's container colours
             // in turn: with four of them, prop 6 takes index 2. The palette's list must not be
             // empty.
             const velmorin::models::MaterialOverrides paint{
                 {"steel", p.containers[static_cast<size_t>(n) % p.containers.size()]}};
             velmorin::models::BuildProp(e, "container", *lv, "Container", at, pr.yaw, true, &paint);
         }},
        {"crate",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // Half the 1.2 m box plus 1 cm, so the crate starts just clear of the ground and not
             // inside it.
             GameObject& c = Empty(e, "Crate", lv, at + Vec3(0, 0.61f, 0), pr.yaw);
             c.AddComponent<engine::Rigidbody>(60.f);
             kit::Prop(e, "Box", Mesh::Box(Vec3(1.2f)), p.wood, {}, {}, &c);
             c.AddComponent<engine::BoxCollider>(Vec3(1.2f));
             GameObject& sensor = Empty(e, "Sensor", &c);
             // A trigger on a child of its own, apart from the solid box: it reaches 0.7 m beyond
             // each side and 0.2 m above and below.
             sensor.AddComponent<engine::BoxCollider>(Vec3(2.6f, 1.6f, 2.6f)).SetTrigger(true);
             c.AddComponent<CrateTrigger>();
         }},
        {"pallet",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // A loaded pallet the forklift can lift; it stands still until something moves it.
             BuildPallet(e, lv, at, pr.yaw);
         }},
        {"boat",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             GameObject& boat = Empty(e, "Boat", lv, at + Vec3(0, 0.3f, 0), pr.yaw);
             auto& rb = boat.AddComponent<engine::Rigidbody>(900.f);
             // With all axes frozen the physics cannot shift or turn the boat, however hard it is
             // hit, until these constraints are lifted.
             rb.SetConstraints(engine::FreezeAll);
             // The recipe's hull sits a hand's breadth down in the water.
             const models::BuiltModel model = transportlook::PlacedModel(e, "boat", boat, {0, -0.45f, 0});
             boat.AddComponent<engine::BoxCollider>(Vec3(3, 1.6f, 8), Vec3(0, 0.5f, 0));
             // Moved ahead of the model built before it, so the explosion is the boat's first
             // child. Keep it first when adding parts.
             Effect(e, "Explosion", &boat, {0, 2, 0}, look::kStop).transform().SetAsFirstSibling();
             auto& bd = boat.AddComponent<BoatDestroy>();
             // Every slot of the hull's mesh goes black when it is hit.
             const auto* hull = model.root->GetComponent<engine::Renderer>();
             // One burnt material per slot: a hull with three slots gets three. A missing renderer
             // or an empty slot list still yields one entry.
             bd.Black_Mat.assign(hull ? std::max<size_t>(1, hull->sharedMaterials().size()) : 1, p.burnt);
             bd.Force = 400000;
         }},
        {"hangar",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             GameObject& h = Empty(e, "Hangar", lv, at, pr.yaw);
             // The back wall stands at z = -15 and there is none at the other end, so the hangar
             // is open towards +Z.
             Block(e, "Back", &h, {40, 14, 1}, p.hangar, {0, 7, -15});
             for (float x : {-20.f, 20.f}) Block(e, "Side", &h, {1, 14, 30}, p.hangar, {x, 7, 0});
             Block(e, "Roof", &h, {41, 1, 31}, p.steel, {0, 14.5f, 0});
         }},
        {"police_welcome",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             GameObject& w = Trigger(e, "PoliceWelcome", lv, {14, 4, 10}, at + Vec3(0, 2, 0), pr.yaw);
             GameObject& o1 = Figure(e, p, "PoliceMan1", lv, at + Vec3(-7, 0, 2), 90, p.police);
             GameObject& o2 = Figure(e, p, "PoliceMan2", lv, at + Vec3(7, 0, 2), -90, p.police);
             for (GameObject* o : {&o1, &o2}) {
                 auto clip = engine::AnimationClip::Create(id + "Salute", 0.8f, engine::WrapMode::PingPong);
                 // The turn is applied to the child "Model", so the officer's root keeps the yaw
                 // it was placed with.
                 clip->RotationEuler("Model", {{0.f, {0, 0, 0}}, {0.8f, {0, 25, 0}}},
                                     engine::KeyInterpolation::Smooth);
                 auto ctl = std::make_shared<engine::AnimatorController>(id + o->name);
                 ctl->AddState("Welcome", 0.8f, true, clip);
                 o->AddComponent<engine::Animator>().SetController(ctl);
             }
             auto& pw = w.AddComponent<PoliceWelcomeTrigger>();
             pw.PoliceMan1 = &o1;
             pw.PoliceMan2 = &o2;
         }},
        {"tyres",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             velmorin::models::BuildProp(e, "tyre_stack", *lv, "TyreStack", at, pr.yaw);
         }},
        {"checkpoint",
         [](Site& site, const PropSpot& pr, int) { BuildCheckpoint(site.e, site.p, site, pr); }},
        {"jump",
         [](Site& site, const PropSpot& pr, int) { BuildJump(site.e, site.p, site, pr, *site.stuntCam); }},
        {"fan",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             GameObject& f = Empty(e, "Fan", lv, at, pr.yaw);
             Block(e, "Stand", &f, {0.6f, 6, 0.6f}, p.steel, {0, 3, 0});
             GameObject& hub = kit::Prop(e, "Hub", Mesh::Cylinder(0.5f, 0.5f, 12), p.black, {0, 6.5f, 0.4f},
                                         {90, 0, 0}, &f);
             GameObject& blades = Empty(e, "Blades", &f, {0, 6.5f, 0.7f});
             // Each bar is centred on the axle and sticks out 1.6 m both ways, so three bars make
             // six arms, 60 degrees apart.
             for (float a : {0.f, 120.f, 240.f})
                 kit::Prop(e, "Blade", Mesh::Box({0.5f, 3.2f, 0.08f}), p.white, {0, 0, 0}, {0, 0, a},
                           &blades);
             (void)hub;
             auto& rot = f.AddComponent<FanRotator>();
             // The rotator sits on the fan but is given just the blades, so stand and hub stay
             // still.
             rot.fans.emplace_back(&blades);
             rot.z_rot = 6;
         }},
        {"lab_gate",
         [](Site& site, const PropSpot& pr, int n) { LockedDoor(Where(site, pr, n), pr.yaw, true); }},
        {"cell_door",
         [](Site& site, const PropSpot& pr, int n) { LockedDoor(Where(site, pr, n), pr.yaw, false); }},
        {"broken_truck",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             GameObject& bt = Empty(e, "BrokenTruck", lv, at, pr.yaw);
             // Hands the truck back through the site. A second broken truck in the same level
             // would replace the first here.
             site.brokenTruck = &bt;
             Block(e, "Cab", &bt, {3, 3, 3.6f}, p.truck, {0, 2, 8});
             Block(e, "Deck", &bt, {3.2f, 0.4f, 12}, p.steel, {0, 1.2f, 0});
             GameObject& smoke = Effect(e, "Smoke", &bt, {0, 4, 8}, {0.3f, 0.3f, 0.3f, 0.8f}, true);
             auto clip = engine::AnimationClip::Create(id + "Shake", 0.3f, engine::WrapMode::Loop);
             // The first and last keys equal the cab's built position, so the loop closes without
             // a jump. The cab must keep its name, since the keys find it by that.
             clip->Position("Cab", {{0.f, {0, 2, 8}}, {0.15f, {0.05f, 2.08f, 8}}, {0.3f, {0, 2, 8}}});
             auto ctl = std::make_shared<engine::AnimatorController>(id + "Truck");
             ctl->AddState("Broken", 0.3f, true, clip);
             auto& anim = bt.AddComponent<engine::Animator>();
             anim.SetController(ctl);
             // The truck stands still until the animator is enabled.
             anim.SetEnabled(false);
             (void)smoke;
         }},
        {"barrier",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // The recipe's arm runs along its x; the spot's barrier runs along its z.
             velmorin::models::BuildProp(e, "barrier", *lv, "Barrier", at, pr.yaw + 90);
         }},
        {"building",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // A block of flats or offices, its front (+Z) to the street; height and colour vary
             // with the prop's number so a street is not one copy.
             static const float kFloors[] = {3, 5, 4, 7, 3, 6};
             // 3.2 m a floor: prop 3 has 7 floors and is 22.4 m high. The window band below then
             // runs from 3.2 m, above the 2.4 m door, to 0.8 m under the roof. The number must not
             // be negative, as it indexes the table.
             const float h = kFloors[n % 6] * 3.2f;
             const auto& walls = n % 3 == 0 ? p.wall : n % 3 == 1 ? p.concrete : p.containers[static_cast<size_t>(n) % p.containers.size()];
             GameObject& b = Empty(e, "Building", lv, at, pr.yaw);
             Block(e, "Walls", &b, {12, h, 10}, walls, {0, h * 0.5f, 0});
             // One glazed band up the front and the door: few parts, so a street of them stays cheap.
             kit::Prop(e, "Windows", Mesh::Box({8, h - 4.f, 0.05f}), p.glass, {0, h * 0.5f + 1.2f, 5.03f}, {}, &b);
             // Set a little in front of the wall face at z = 5, so the two surfaces do not flicker
             // through each other.
             kit::Prop(e, "Entrance", Mesh::Box({2.4f, 2.4f, 0.06f}), p.black, {0, 1.2f, 5.04f}, {}, &b);
         }},
        {"parked_car",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // A car parked at the kerb: solid, it stays where it is.
             const auto& paint = p.containers[static_cast<size_t>(n + 1) % p.containers.size()];
             GameObject& c = Empty(e, "ParkedCar", lv, at, pr.yaw);
             Block(e, "Body", &c, {1.8f, 0.8f, 4.3f}, paint, {0, 0.75f, 0});
             kit::Prop(e, "Cabin", Mesh::Box({1.6f, 0.6f, 2.2f}), p.glass, {0, 1.45f, -0.2f}, {}, &c);
             for (float z : {-1.35f, 1.35f})
                 for (float x : {-0.85f, 0.85f})
                     kit::Prop(e, "Wheel", Mesh::Cylinder(0.36f, 0.25f, 12), p.black, {x, 0.36f, z}, {0, 0, 90}, &c);
         }},
        {"rock",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // Radii go 1.2, 1.8, 2.4, 3.0 and then repeat; prop 6 gets 2.4 m.
             const float r = 1.2f + float(n % 4) * 0.6f;
             GameObject& rk = Empty(e, "Rock", lv, at, pr.yaw);
             kit::Prop(e, "Stone", Mesh::Sphere(r, 7), p.concrete, {0, r * 0.45f, 0}, {12, 0, 8}, &rk);
             // The box grows with the radius but stays inside the stone's width: at 2.4 m it is
             // 3.6 m wide against 4.8 m of stone.
             rk.AddComponent<engine::BoxCollider>(Vec3(r * 1.5f, r * 1.2f, r * 1.5f), Vec3(0, r * 0.5f, 0));
         }},
        {"fence",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // Ten metres of wire fence on posts, along its yaw.
             GameObject& f = Empty(e, "Fence", lv, at, pr.yaw);
             for (float z : {-5.f, 0.f, 5.f}) kit::Prop(e, "Post", Mesh::Box({0.15f, 2.2f, 0.15f}), p.steel, {0, 1.1f, z}, {}, &f);
             kit::Prop(e, "Wire", Mesh::Box({0.04f, 1.6f, 10}), p.steel, {0, 1.2f, 0}, {}, &f);
             // One box stands in for posts and wire, so nothing slips between them.
             f.AddComponent<engine::BoxCollider>(Vec3(0.3f, 2.2f, 10), Vec3(0, 1.1f, 0));
         }},
        {"island",
         [](Site& site, const PropSpot& pr, int n) {
             [[maybe_unused]] auto [e, p, lv, id, at] = Where(site, pr, n);
             // The middle of a roundabout: a kerbed lawn with a tree; solid, so it is driven round.
             GameObject& i = Empty(e, "Island", lv, at, pr.yaw);
             kit::Prop(e, "Kerb", Mesh::Cylinder(10.5f, 0.3f, 24), p.concrete, {0, 0.15f, 0}, {}, &i);
             // The lawn is 4 cm higher than the kerb and half a metre smaller in radius, so the
             // kerb shows as a ring round it.
             kit::Prop(e, "Lawn", Mesh::Cylinder(10.f, 0.34f, 24), p.green, {0, 0.17f, 0}, {}, &i);
             Block(e, "Trunk", &i, {0.6f, 3.5f, 0.6f}, p.trunk, {0, 1.75f, 0});
             kit::Prop(e, "Crown", Mesh::Sphere(2.6f, 10), p.leaves, {0, 4.6f, 0}, {}, &i);
             // The square's corners lie about 9.9 m out, just within the lawn. At the middle of
             // each side it ends 7 m out, so wheels can cross the outer 3.5 m of the island there.
             i.AddComponent<engine::BoxCollider>(Vec3(14, 1.2f, 14), Vec3(0, 0.6f, 0));
         }},
        {"wreck", [](Site& site, const PropSpot& pr, int n) { Airframe(Where(site, pr, n), pr.yaw, true); }},
        {"plane", [](Site& site, const PropSpot& pr, int n) { Airframe(Where(site, pr, n), pr.yaw, false); }},
    };
    return prefabs;
}

}  // namespace velmorin
