#include "scenes/TransportForklift.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Mesh.h"
#include "platform/vehicle/VehicleFactory.h"
#include "world/Kit.h"
#include "scenes/TransportLook.h"
#include "transport/ForkClearance.h"
#include "transport/ForkController.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;

using transportlook::Palette;

GameObject& Solid(engine::Engine& e, const std::string& name, GameObject& parent, Vec3 size,
                  std::shared_ptr<engine::Material> m, Vec3 pos, float friction = 0.6f) {
    GameObject& o = kit::Prop(e, name, Mesh::Box(size), std::move(m), pos, {}, &parent);
    auto& box = o.AddComponent<engine::BoxCollider>(size);
    engine::PhysicMaterial mat;
    mat.friction = friction;
    box.SetMaterial(mat);
    return o;
}

}  // namespace

ForkliftParts BuildForklift(engine::Engine& e, const std::string& name, Vec3 position, float yaw, GameObject* parent) {
    const Palette p;
    using namespace forklift;
    engine::Engine::BuildScope build(e);
    vehicle::CarSpec params;
    params.name = name;
    // Heavy at the back and stiffly sprung, as forklifts are: a loaded pallet out on the arms
    // neither tips it forward nor dips the arm tips onto the ground under braking.
    params.mass = 1900;
    params.bodySize = {1.3f, 1.1f, 2.4f};
    params.track = 1.1f;
    params.wheelBase = 1.5f;
    params.wheelRadius = 0.32f;
    params.spring = 150000;
    params.damper = 9000;
    params.maxEngineTorque = 5600;
    params.maxSpeed = 28;
    params.drive = vehicle::VehicleController::Drive::Front;
    GameObject& car = vehicle::CreateVehicle(e, params, position, yaw, parent);
    ForkliftParts parts;
    parts.root = &car;

    GameObject& model = e.CreateObject("Model", &car);
    parts.model = &model;
    kit::Prop(e, "Chassis", Mesh::Box({1.3f, 0.8f, 2.3f}), p.yellow, {0, 0.75f, 0}, {}, &model);
    kit::Prop(e, "Counterweight", Mesh::Box({1.3f, 0.6f, 0.5f}), p.black, {0, 0.8f, -1.1f}, {}, &model);
    kit::Prop(e, "Seat", Mesh::Box({0.6f, 0.5f, 0.6f}), p.black, {0, 1.4f, -0.3f}, {}, &model);
    // An open overhead guard and open masts: the driver (and the camera behind) sees the arms.
    GameObject& guard = e.CreateObject("OverheadGuard", &model);
    guard.transform().localPosition = {0, 2.3f, -0.2f};
    for (float x : {-0.55f, 0.55f})
        kit::Prop(e, "Rail", Mesh::Box({0.08f, 0.06f, 1.4f}), p.yellow, {x, 0, 0}, {}, &guard);
    for (float z : {-0.6f, 0.f, 0.6f})
        kit::Prop(e, "Bar", Mesh::Box({1.1f, 0.05f, 0.06f}), p.yellow, {0, 0, z}, {}, &guard);
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.8f, 0.4f})
            kit::Prop(e, "Post", Mesh::Box({0.08f, 1.1f, 0.08f}), p.black, {x, 1.8f, z}, {}, &model);

    // The lifting gear at the front: outer mast, inner mast, carriage and two arms. The carriage
    // plate and the arms are colliders of the forklift's own body; moving them on the body moves
    // them in its shape, so a pallet on the arms is carried up and down.
    GameObject& outer = e.CreateObject("OuterMast", &model);
    outer.transform().localPosition = {0, 1.4f, 1.3f};
    for (float x : {-0.45f, 0.45f})
        kit::Prop(e, "Rail", Mesh::Box({0.1f, 2.2f, 0.12f}), p.steel, {x, 0, 0}, {}, &outer);
    kit::Prop(e, "Top", Mesh::Box({1.0f, 0.1f, 0.12f}), p.steel, {0, 1.05f, 0}, {}, &outer);
    GameObject& mast = e.CreateObject("Mast", &car);
    mast.transform().localPosition = {0, 1.3f, 1.42f};
    for (float x : {-0.35f, 0.35f})
        kit::Prop(e, "Rail", Mesh::Box({0.08f, 2.0f, 0.1f}), p.steel, {x, 0, 0}, {}, &mast);
    kit::Prop(e, "Top", Mesh::Box({0.8f, 0.08f, 0.1f}), p.steel, {0, 0.96f, 0}, {}, &mast);
    GameObject& fork = e.CreateObject("Fork", &car);
    fork.transform().localPosition = {0, kForkStart, kCarriageZ};
    Solid(e, "Plate", fork, {1.0f, 0.45f, 0.08f}, p.black, {0, 0.27f, 0});
    // The arms point along the forklift; their own z is across it, the axis the spread moves on.
    GameObject& arms = e.CreateObject("Arms", &fork);
    arms.transform().localPosition = {0, kArmThickness * 0.5f, kArmLength * 0.5f};
    arms.transform().SetLocalEulerAngles({0, 90, 0});
    const Vec3 arm{kArmLength, kArmThickness, 0.14f};
    GameObject& left = Solid(e, "ForkLeft", arms, arm, p.steel, {0, 0, kArmsBuilt});
    GameObject& right = Solid(e, "ForkRight", arms, arm, p.steel, {0, 0, -kArmsBuilt});

    auto& fc = car.AddComponent<ForkController>();
    fc.fork = &fork;
    fc.mast = &mast;
    fc.forkLeft = &left;
    fc.forkRight = &right;
    fc.speedTranslate = 0.8f;
    fc.minY = {0, kForkLowest, kCarriageZ};
    fc.maxY = {0, kForkTop, kCarriageZ};
    // The inner mast rides up with the carriage over the last 0.65 m, reaching its top with it.
    fc.minYmast = {0, 1.3f, 1.42f};
    fc.maxYmast = {0, 1.95f, 1.42f};
    fc.maxX = {0, 0, kArmsSpread};
    fc.minX = {0, 0, kArmsSqueezed};
    parts.forks = &fc;
    auto& clear = car.AddComponent<ForkClearance>();
    clear.fork = &fc;
    clear.clearHeight = kForkRampClear;
    return parts;
}

GameObject& BuildPallet(engine::Engine& e, GameObject* parent, Vec3 position, float yaw, const std::string& name) {
    const Palette look;
    using namespace pallet;
    engine::Engine::BuildScope build(e);
    GameObject& p = e.CreateObject(name, parent);
    p.tag = "pallet";
    p.transform().localPosition = position;
    p.transform().SetLocalEulerAngles({0, yaw, 0});
    p.AddComponent<engine::Rigidbody>(kMass);
    // Rough wood and cardboard grip the steel arms, so the load stays put in ordinary driving.
    constexpr float grip = 0.9f;
    // Three runners along the pockets: the arms slide in between them, front or back.
    for (float x : {-0.55f, 0.f, 0.55f})
        Solid(e, "Runner", p, {0.1f, kPocketHeight, kSide}, look.trunk, {x, kPocketHeight * 0.5f, 0}, grip);
    const float deckTop = kPocketHeight + kDeckThickness;
    for (int k = 0; k < 5; ++k)
        kit::Prop(e, "Board", Mesh::Box({kSide, kDeckThickness, 0.2f}), look.wood,
                  {0, kPocketHeight + kDeckThickness * 0.5f, -0.5f + 0.25f * float(k)}, {}, &p);
    // The deck and the bottom layer of boxes are one solid block; the arms lift it from below.
    GameObject& load = e.CreateObject("Load", &p);
    load.transform().localPosition = {0, kPocketHeight + 0.25f, 0};
    {
        auto& box = load.AddComponent<engine::BoxCollider>(Vec3(kSide, 0.5f, kSide));
        engine::PhysicMaterial mat;
        mat.friction = grip;
        box.SetMaterial(mat);
    }
    for (float x : {-0.28f, 0.28f})
        for (float z : {-0.28f, 0.28f})
            kit::Prop(e, "Box", Mesh::Box({0.54f, 0.45f, 0.54f}), look.cardboard, {x, deckTop + 0.225f, z}, {}, &p);
    Solid(e, "TopBox", p, {0.5f, 0.35f, 0.5f}, look.cardboard, {0.1f, deckTop + 0.45f + 0.175f, -0.05f}, grip);
    return p;
}

}  // namespace velmorin
