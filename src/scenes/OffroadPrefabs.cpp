#include "scenes/OffroadPrefabs.h"

#include <cmath>
#include <string>

#include "offroad/SeesawTilt.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/tween/Tween.h"
#include "scenes/OffroadTerrain.h"
#include "transport/AllowJump.h"
#include "transport/Jump.h"
#include "transport/camrotate1.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using Site = OffroadPropSite;
using world::Block;
using world::Empty;
using world::PropSpot;
using world::Trigger;

std::shared_ptr<engine::Material> Surf(const std::string& name, engine::Color c, const kit::SurfaceLook& look) {
    return kit::Surface("Offroad/" + name, c, look);
}

/// The prop's root on the ground where the table puts it (its y is a lift above the ground).
GameObject& Root(Site& s, const PropSpot& pr, const std::string& name) {
    const float ground = offroadterrain::Surface(s.L, pr.position.x, pr.position.z);
    return Empty(s.e, name, s.level, {pr.position.x, ground + pr.position.y, pr.position.z}, pr.yaw);
}

/// A rock of radius `r`, half sunk, with a convex collider of its own shape.
void Rock(Site& s, const PropSpot& pr, float r, const char* name) {
    GameObject& root = Root(s, pr, name);
    const auto mesh = Mesh::Sphere(r, 7);
    GameObject& body = kit::Prop(s.e, "Stone", mesh, s.look.rock, {0, r * 0.3f, 0}, {12, 0, 8}, &root);
    body.transform().localScale = {1.25f, 0.8f, 1.f};
    const engine::MeshGeometry g = mesh->BuildGeometry();
    body.AddComponent<engine::MeshCollider>(g.positions, g.indices, true);
}

void LooseBoulder(Site& s, const PropSpot& pr) {
    GameObject& root = Root(s, pr, "LooseBoulder");
    root.transform().localPosition += Vec3(0, 1.15f, 0);
    kit::Prop(s.e, "Stone", Mesh::Sphere(1.1f, 9), s.look.rock, {}, {}, &root);
    root.AddComponent<engine::SphereCollider>(1.1f);
    auto& rb = root.AddComponent<engine::Rigidbody>(500.f);
    rb.SetAngularDrag(0.8f);
}

/// A log lying across (local X), `length` long.
GameObject& Log(Site& s, GameObject& parent, Vec3 at, float length, float radius) {
    GameObject& log = Empty(s.e, "Log", &parent, at);
    kit::Prop(s.e, "Bark", Mesh::Capsule(radius, length, 10), s.look.bark, {}, {0, 0, 90}, &log);
    log.AddComponent<engine::CapsuleCollider>(radius, length, 0);
    return log;
}

/// Logs side by side along local Z over `length` metres, each `width` long: a bumpy crossing.
void LogCrossing(Site& s, const PropSpot& pr, float width, float length) {
    GameObject& root = Root(s, pr, "LogCrossing");
    const int logs = static_cast<int>(length / 0.72f);
    for (int i = 0; i < logs; ++i)
        Log(s, root, {0, -0.22f, -length * 0.5f + 0.36f + 0.72f * float(i)}, width, 0.34f);
    // A deck under the logs, so a wheel that slips between two rests on something.
    Block(s.e, "Deck", &root, {width, 0.3f, length}, s.look.wood, {0, -0.6f, 0});
    for (float z : {-length * 0.5f, length * 0.5f})
        Block(s.e, "Sill", &root, {width + 1.f, 0.6f, 0.8f}, s.look.bark, {0, -0.5f, z}, {}, false);
}

/// A plank bridge along local Z: `gap` > 0 leaves open gaps between its planks; side rails when
/// `rails`. `sway` makes its middle third roll gently from side to side.
void PlankBridge(Site& s, const PropSpot& pr, float width, float length, float gap, bool rails, bool sway) {
    GameObject& root = Root(s, pr, sway ? "SwayBridge" : gap > 0 ? "GapBridge" : "PlankBridge");
    const float plank = 0.5f;
    const int planks = static_cast<int>(length / (plank + std::max(gap, 0.06f)));
    const float step = length / float(planks);
    GameObject* middle = nullptr;
    if (sway) {
        middle = &Empty(s.e, "SwaySection", &root, {0, -0.15f, 0});
        auto& rb = middle->AddComponent<engine::Rigidbody>(400.f);
        rb.SetKinematic(true);
        middle->transform().SetLocalEulerAngles({0, 0, -4});
        tween::RotateLocal(*middle, Vec3(0, 0, 4), 2.2f).Loops(-1, tween::LoopMode::PingPong);
    }
    for (int i = 0; i < planks; ++i) {
        const float z = -length * 0.5f + step * (float(i) + 0.5f);
        const bool inMiddle = middle && std::abs(z) < length / 6.f;
        GameObject* parent = inMiddle ? middle : &root;
        const Vec3 at{0, inMiddle ? 0.f : -0.15f, z};
        const float len = gap > 0 ? plank : step + 0.01f;
        Block(s.e, "Plank", parent, {width, 0.3f, len}, s.look.wood, at);
    }
    if (rails)
        for (float side : {-1.f, 1.f}) {
            Block(s.e, "Rail", &root, {0.2f, 0.9f, length}, s.look.bark, {side * (width * 0.5f + 0.1f), 0.45f, 0});
            for (int k = 0; k <= 4; ++k)
                kit::Prop(s.e, "Post", Mesh::Box({0.3f, 2.6f, 0.3f}), s.look.bark,
                          {side * (width * 0.5f + 0.1f), -0.6f, -length * 0.5f + length * float(k) / 4.f}, {}, &root);
        }
    // Under both ends a beam on the banks.
    for (float z : {-length * 0.5f, length * 0.5f})
        Block(s.e, "Beam", &root, {width + 1.2f, 0.5f, 0.8f}, s.look.bark, {0, -0.55f, z}, {}, false);
}

/// A stunt ramp: the run-up takes the wheel (full throttle, straight on), the lip starts the roll.
/// Its own stunt camera watches from beside the flight.
void Ramp(Site& s, const PropSpot& pr) {
    GameObject& jump = Root(s, pr, "JumpRamp");
    const Vec3 size{8, 2.2f, 12};
    GameObject& wedge = kit::Prop(s.e, "Ramp", Mesh::Wedge(size), s.look.orange, {0, size.y * 0.5f - 0.05f, 0}, {},
                                  &jump);
    const engine::MeshGeometry g = Mesh::Wedge(size)->BuildGeometry();
    wedge.AddComponent<engine::MeshCollider>(g.positions, g.indices, false);
    for (float x : {-3.2f, 0.f, 3.2f})
        kit::Prop(s.e, "Stripe", Mesh::Box({0.5f, 0.05f, 2.5f}), s.look.yellow, {x, 0.05f, -9.f}, {}, &jump);
    GameObject& sign = kit::Prop(s.e, "BoostSign", Mesh::Box({6, 0.05f, 2}), s.look.yellow, {0, 0.08f, -22}, {}, &jump);
    sign.SetActive(false);
    GameObject& runUp = Trigger(s.e, "RunUp", &jump, {9, 3, 3}, {0, 1.5f, -26});
    runUp.AddComponent<AllowJump>().cube = &sign;
    GameObject& air = Trigger(s.e, "Jump", &jump, {9, 4, 3}, {0, size.y + 1.5f, 6.5f}, 0, "Jump");
    engine::Camera& cam = world::SceneCamera(s.e, "StuntCamera", &jump, {16, 7, 20}, {0, 4, 24}, 4);
    cam.gameObject().SetActive(false);
    if (s.vehicle) cam.gameObject().AddComponent<camrotate1>().Target = s.vehicle;
    auto& j = air.AddComponent<Jump>();
    j.cam = &cam.gameObject();
    j.cube = &sign;
    j.cube1 = &runUp;
}

/// A seesaw plank along local Z on a pivot: it tips once the car passes the middle.
void Seesaw(Site& s, const PropSpot& pr) {
    GameObject& root = Root(s, pr, "Seesaw");
    const float length = 14, pivot = 1.3f;
    kit::Prop(s.e, "Pivot", Mesh::Wedge({4.4f, pivot, 1.6f}), s.look.steel, {0, pivot * 0.5f, 0}, {}, &root);
    GameObject& board = Empty(s.e, "Board", &root, {0, pivot, 0});
    Block(s.e, "Plank", &board, {3.8f, 0.3f, length}, s.look.wood, {});
    for (float x : {-1.8f, 1.8f})
        kit::Prop(s.e, "Edge", Mesh::Box({0.2f, 0.32f, length}), s.look.yellow, {x, 0.02f, 0}, {}, &board);
    // The near end (local -Z) rests on the ground, the far end up in the air; the plank tips over
    // once the car's weight passes the pivot.
    // The low end's top edge a few centimetres above the ground, so a wheel rolls onto it.
    const float tilt = std::asin((pivot + 0.12f) / (length * 0.5f)) * engine::kRad2Deg;
    board.transform().SetLocalEulerAngles({-tilt, 0, 0});
    // A post under the pivot, down into a pit the seesaw may span.
    kit::Prop(s.e, "Post", Mesh::Box({0.8f, 8, 0.8f}), s.look.steel, {0, -4, 0}, {}, &root);
    board.AddComponent<engine::Rigidbody>(300.f).SetKinematic(true);
    auto& seesaw = board.AddComponent<SeesawTilt>();
    seesaw.tilt = tilt;
    seesaw.angle = -tilt;
}

/// A sign on a post with a chevron pointing along the prop's yaw + 90 (to the right of its face).
void Arrow(Site& s, const PropSpot& pr) {
    GameObject& root = Root(s, pr, "Arrow");
    kit::Prop(s.e, "Post", Mesh::Box({0.18f, 2.2f, 0.18f}), s.look.white, {0, 1.1f, 0}, {}, &root);
    kit::Prop(s.e, "Board", Mesh::Box({1.6f, 0.8f, 0.08f}), s.look.yellow, {0, 2.3f, 0}, {}, &root);
    for (float d : {-1.f, 1.f})
        kit::Prop(s.e, "Chevron", Mesh::Box({0.55f, 0.14f, 0.1f}), s.look.black, {0.1f, 2.3f + d * 0.14f, 0},
                  {0, 0, d * -40.f}, &root);
}

/// An arch the route passes under, posts either side of a 12 m track.
void Gate(Site& s, const PropSpot& pr) {
    GameObject& root = Root(s, pr, "Gate");
    for (float x : {-7.5f, 7.5f}) {
        GameObject& post = kit::Prop(s.e, "Post", Mesh::Box({0.5f, 5, 0.5f}), s.look.orange, {x, 2.5f, 0}, {}, &root);
        post.AddComponent<engine::BoxCollider>(Vec3(0.5f, 5, 0.5f));
    }
    kit::Prop(s.e, "Banner", Mesh::Box({15.5f, 0.9f, 0.2f}), s.look.white, {0, 4.8f, 0}, {}, &root);
}

void Flag(Site& s, const PropSpot& pr) {
    GameObject& root = Root(s, pr, "Flag");
    kit::Prop(s.e, "Pole", Mesh::Cylinder(0.07f, 4, 8), s.look.white, {0, 2, 0}, {}, &root);
    kit::Prop(s.e, "Cloth", Mesh::Box({1.2f, 0.7f, 0.03f}), s.look.red, {0.62f, 3.6f, 0}, {}, &root);
}

}  // namespace

OffroadLook::OffroadLook()
    : ground(Surf("Ground", {0.62f, 0.78f, 0.45f, 1}, {"grass", 7.f, 0.05f})),
      rock(Surf("Rock", {0.62f, 0.60f, 0.56f, 1}, {"rock", 3.f, 0.1f})),
      wood(Surf("Wood", {0.72f, 0.54f, 0.34f, 1}, {"noise", 1.5f, 0.05f})),
      bark(Surf("Bark", {0.42f, 0.30f, 0.20f, 1}, {"noise", 1.f})),
      water(Surf("Water", {0.30f, 0.55f, 0.78f, 1}, {"water", 9.f, 0.8f, {0.025f, 0.015f}})),
      mud(Surf("Mud", {0.62f, 0.22f, 0.14f, 1}, {"dirt", 4.f, 0.4f, {0.004f, 0.002f}})),
      pit(Surf("Pit", {0.18f, 0.16f, 0.15f, 1}, {"rock", 4.f})),
      road(Surf("Road", {0.80f, 0.76f, 0.70f, 1}, {"gravel", 4.f})),
      roadLine(kit::Material("Offroad/RoadLine", {0.95f, 0.92f, 0.75f, 1})),
      concrete(Surf("Concrete", {0.85f, 0.85f, 0.83f, 1}, {"concrete", 4.f})),
      steel(Surf("Steel", {0.55f, 0.58f, 0.62f, 1}, {"metal", 2.f, 0.5f})),
      white(kit::Material("Offroad/White", {0.95f, 0.95f, 0.95f, 1})),
      orange(kit::Material("Offroad/Orange", {0.95f, 0.45f, 0.10f, 1})),
      red(kit::Material("Offroad/Red", {0.85f, 0.12f, 0.10f, 1})),
      green(kit::Material("Offroad/Green", {0.20f, 0.80f, 0.30f, 1})),
      yellow(kit::Material("Offroad/Yellow", {0.98f, 0.78f, 0.12f, 1})),
      black(kit::Material("Offroad/Black", {0.08f, 0.08f, 0.09f, 1})) {}

const world::PrefabRegistry<OffroadPropSite>& OffroadPrefabs() {
    static const world::PrefabRegistry<OffroadPropSite> prefabs{
        {"rock", [](Site& s, const PropSpot& pr, int) { Rock(s, pr, 1.f, "Rock"); }},
        {"boulder", [](Site& s, const PropSpot& pr, int) { Rock(s, pr, 2.3f, "Boulder"); }},
        {"loose_boulder", [](Site& s, const PropSpot& pr, int) { LooseBoulder(s, pr); }},
        {"log",
         [](Site& s, const PropSpot& pr, int) {
             GameObject& root = Root(s, pr, "LogPile");
             Log(s, root, {0, 0.3f, 0}, 7.f, 0.3f);
         }},
        {"log_crossing", [](Site& s, const PropSpot& pr, int) { LogCrossing(s, pr, 5.f, 14.f); }},
        {"narrow_log_crossing", [](Site& s, const PropSpot& pr, int) { LogCrossing(s, pr, 3.6f, 14.f); }},
        {"plank_bridge", [](Site& s, const PropSpot& pr, int) { PlankBridge(s, pr, 4.2f, 18.f, 0, true, false); }},
        {"gap_bridge", [](Site& s, const PropSpot& pr, int) { PlankBridge(s, pr, 4.2f, 18.f, 0.32f, true, false); }},
        {"sway_bridge", [](Site& s, const PropSpot& pr, int) { PlankBridge(s, pr, 4.6f, 24.f, 0, true, true); }},
        {"ramp", [](Site& s, const PropSpot& pr, int) { Ramp(s, pr); }},
        {"seesaw", [](Site& s, const PropSpot& pr, int) { Seesaw(s, pr); }},
        {"arrow", [](Site& s, const PropSpot& pr, int) { Arrow(s, pr); }},
        {"gate", [](Site& s, const PropSpot& pr, int) { Gate(s, pr); }},
        {"flag", [](Site& s, const PropSpot& pr, int) { Flag(s, pr); }},
    };
    return prefabs;
}

}  // namespace velmorin
