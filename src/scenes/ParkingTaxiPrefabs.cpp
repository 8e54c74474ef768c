/*
 * Builds the props a level lists, through a registry that maps each type word to a function
 * creating the object under the level being built. The same registry is the list of names the
 * level reader checks against, so a new entry becomes readable and buildable at once. Builders get
 * the engine, materials and level root through ParkingSite. Gates also use its list of barriers,
 * whose length sets the timing of the next one, so the order in which props are built matters.
 */
#include "scenes/ParkingTaxiPrefabs.h"

#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"
#include "scenes/ParkingTaxiLevels.h"
#include "world/Build.h"
#include "world/Kit.h"
#include "world/models/ModelBuilder.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Vec3;
using world::PropSpot;

// The prefix keeps these names apart from other kit materials with the same short name.
std::shared_ptr<engine::Material> M(const char* name, engine::Color c) {
    return kit::Material(std::string("Parking/") + name, c);
}

// The object hangs under the level root, so it is switched on and off with the level.
GameObject& Placed(ParkingSite& s, const std::string& name, const PropSpot& at) {
    return world::Empty(s.e, name, s.level, at.position, at.yaw);
}

/// A static box collider on `o`, `size` big, its centre `centre` above the object's origin.
void Solid(GameObject& o, Vec3 size, Vec3 centre) { o.AddComponent<engine::BoxCollider>(size, centre); }

// `n` is the prop's index in the level and only makes the name distinct. The three car models
// share one 4.4 m long box, raised by half its 1.5 m height so that its underside meets the
// ground.
void ParkedCar(ParkingSite& s, const PropSpot& at, int n, const char* recipe) {
    GameObject& car = Placed(s, "ParkedCar" + std::to_string(n), at);
    car.tag = "Hurdles";
    models::BuildModel(s.e, recipe, car);
    Solid(car, {1.9f, 1.5f, 4.4f}, {0, 0.75f, 0});
}

/// A gate: the arm that lifts and falls again across a 3.7 m opening, its "barrier" volume along
/// it, the posts and fences either side ("Barrier"). Gates of one level open in turn.
void Gate(ParkingSite& s, const PropSpot& at, int n) {
    // Counts the gates finished so far, unlike `n`, which counts props of every type. It is read
    // before this gate joins the list, so the first gate gets 0.
    const int k = static_cast<int>(s.barriers.size());
    GameObject& gate = Placed(s, "Barrier" + std::to_string(n), at);
    // The model a third larger: a 3.7 m opening under an arm at roof height.
    constexpr float kScale = 1.35f;
    GameObject& model = world::Empty(s.e, "Gate", &gate);
    model.transform().localScale = Vec3(kScale);
    models::BuiltModel built = models::BuildModel(s.e, "barrier", model);
    // `pos` is a point on the ground and the box is lifted by half its height. Seen parts are
    // drawn as steel blocks; unseen ones are bare colliders over parts the barrier model already
    // shows.
    auto solid = [&](const char* name, Vec3 pos, Vec3 size, bool seen) {
        GameObject& o = seen ? world::Block(s.e, name, &gate, size, s.look.steel, pos + Vec3(0, size.y * 0.5f, 0))
                             : world::Empty(s.e, name, &gate, pos);
        if (!seen) Solid(o, size, {0, size.y * 0.5f, 0});
        o.tag = "Barrier";
    };
    // These colliders hang on the unscaled gate, so their x offsets are scaled by hand to meet the
    // enlarged model. The post's inner face is at -2.16 + 0.3 = -1.86 and the rest's at about 2.09
    // - 0.225 = 1.87, which leaves the 3.7 m opening.
    solid("Post", {-1.6f * kScale, 0, 0}, {0.6f, 1.6f, 0.6f}, false);
    solid("Rest", {1.55f * kScale, 0, 0}, {0.45f, 1.0f, 0.45f}, false);
    solid("FenceLeft", {-4.6f, 0, 0}, {4.0f, 1.0f, 0.3f}, true);
    solid("FenceRight", {4.5f, 0, 0}, {4.2f, 1.0f, 0.3f}, true);
    GameObject* arm = built.nodes.count("Arm") ? built.nodes["Arm"] : nullptr;
    // Without an "Arm" node the gate stays a fixed obstacle and is not counted, so it does not
    // shift the timing of later gates.
    if (!arm) return;
    // As a child of the arm the volume swings with it and takes on the model's 1.35 scale, which
    // makes it about 4 m long. Its lower-case tag is distinct from the "Barrier" of the fixed
    // parts.
    GameObject& volume = world::Empty(s.e, "ArmVolume", arm, {1.6f, 0, 0});
    volume.tag = "barrier";
    volume.AddComponent<engine::BoxCollider>(Vec3(3.0f, 0.4f, 0.5f)).SetTrigger(true);
    // Down, a second's swing up, up for 5 s, a second's swing down; each gate of the level stays
    // down 1.5 s longer than the one before, so they open in turn.
    const float down = 3.f + 1.5f * static_cast<float>(k % 4);
    // Closed times run 3, 4.5, 6 and 7.5 s, then repeat from the fifth gate on. The clip name
    // carries k % 4 as well, so clips with equal names have equal keys.
    auto clip = engine::AnimationClip::Create("ParkingGate" + std::to_string(k % 4), down + 7.f, engine::WrapMode::Loop);
    // For the second gate the keys fall at 0, 4.5, 5.5, 10.5 and 11.5 s. The last pose equals the
    // first, so the loop restarts without a jump.
    clip->RotationEuler("", {{0.f, {0, 0, 0}}, {down, {0, 0, 0}}, {down + 1.f, {0, 0, 80}}, {down + 6.f, {0, 0, 80}},
                             {down + 7.f, {0, 0, 0}}},
                        engine::KeyInterpolation::Smooth);
    auto& anim = arm->AddComponent<engine::Animation>();
    anim.clip = clip;
    anim.playAutomatically = true;
    // Done last, so that the list holds only gates with a working arm.
    s.barriers.push_back(&gate);
}

}  // namespace

ParkingLook::ParkingLook()
    : asphalt(M("Asphalt", {0.2f, 0.21f, 0.23f, 1})),
      line(M("Line", {0.95f, 0.95f, 0.92f, 1})),
      concrete(M("Concrete", {0.62f, 0.62f, 0.6f, 1})),
      white(M("White", {0.96f, 0.96f, 0.96f, 1})),
      yellow(M("Yellow", {0.98f, 0.8f, 0.12f, 1})),
      green(M("Green", {0.2f, 0.85f, 0.35f, 1})),
      red(M("Red", {0.86f, 0.16f, 0.14f, 1})),
      warning(M("Warning", {1.f, 0.12f, 0.08f, 1})),
      dirt(M("Dirt", {0.55f, 0.42f, 0.28f, 1})),
      bridge(M("Bridge", {0.5f, 0.5f, 0.52f, 1})),
      steel(M("Steel", {0.55f, 0.58f, 0.62f, 1})),
      truck(M("Truck", {0.18f, 0.36f, 0.7f, 1})),
      black(M("Black", {0.06f, 0.06f, 0.07f, 1})),
      glass(M("Glass", {0.25f, 0.35f, 0.45f, 1})),
      gold(M("Gold", {1.f, 0.8f, 0.15f, 1})),
      grass(M("Grass", {0.34f, 0.52f, 0.27f, 1})),
      water(M("Water", {0.2f, 0.4f, 0.7f, 1})) {}

// The registry is a function-local static, built on the first call and shared by later ones. Its
// builders capture nothing and reach the scene through the ParkingSite they are handed, which lets
// them outlive any one level.
const world::PrefabRegistry<ParkingSite>& ParkingTaxiPrefabs() {
    static const world::PrefabRegistry<ParkingSite> prefabs{
        {"cone", [](ParkingSite& s, const PropSpot& at, int n) {
             GameObject& cone = Placed(s, "Cone" + std::to_string(n), at);
             cone.tag = "Hurdles";
             models::BuildModel(s.e, "cone", cone);
             Solid(cone, {0.45f, 0.75f, 0.45f}, {0, 0.375f, 0});
         }},
        {"parked_car", [](ParkingSite& s, const PropSpot& at, int n) { ParkedCar(s, at, n, "sedan_silver"); }},
        {"parked_car_green", [](ParkingSite& s, const PropSpot& at, int n) { ParkedCar(s, at, n, "sedan_green"); }},
        {"parked_suv", [](ParkingSite& s, const PropSpot& at, int n) { ParkedCar(s, at, n, "suv"); }},
        {"barrier", Gate},
        {"pillar", [](ParkingSite& s, const PropSpot& at, int n) {
             // world::Block is placed by its centre, hence the lift by half the height: 2 m for
             // this 4 m pillar, 0.6 m for the wall and 0.1 m for the kerb.
             GameObject& p = world::Block(s.e, "Pillar" + std::to_string(n), s.level, {0.9f, 4.f, 0.9f}, s.look.concrete,
                                          at.position + Vec3(0, 2.f, 0), {0, at.yaw, 0});
             p.tag = "Hurdles";
         }},
        {"wall", [](ParkingSite& s, const PropSpot& at, int n) {
             // Left without the "Hurdles" tag that cones, cars, pillars and tyres carry.
             world::Block(s.e, "Wall" + std::to_string(n), s.level, {0.5f, 1.2f, 10.f}, s.look.concrete,
                          at.position + Vec3(0, 0.6f, 0), {0, at.yaw, 0});
         }},
        {"kerb", [](ParkingSite& s, const PropSpot& at, int n) {
             world::Block(s.e, "Kerb" + std::to_string(n), s.level, {0.4f, 0.2f, 10.f}, s.look.concrete,
                          at.position + Vec3(0, 0.1f, 0), {0, at.yaw, 0});
         }},
        {"house", [](ParkingSite& s, const PropSpot& at, int n) {
             // Scenery: house, tree and lamp get neither a tag nor a collider here.
             GameObject& h = Placed(s, "House" + std::to_string(n), at);
             models::BuildModel(s.e, "house", h);
         }},
        {"tree", [](ParkingSite& s, const PropSpot& at, int n) {
             GameObject& t = Placed(s, "Tree" + std::to_string(n), at);
             models::BuildModel(s.e, "tree", t);
         }},
        {"lamp", [](ParkingSite& s, const PropSpot& at, int n) {
             GameObject& l = Placed(s, "Lamp" + std::to_string(n), at);
             models::BuildModel(s.e, "lamp", l);
         }},
        {"tyres", [](ParkingSite& s, const PropSpot& at, int n) {
             GameObject& t = Placed(s, "Tyres" + std::to_string(n), at);
             t.tag = "Hurdles";
             models::BuildModel(s.e, "tyre_stack", t);
             Solid(t, {0.9f, 1.0f, 0.9f}, {0, 0.5f, 0});
         }},
    };
    return prefabs;
}

// ReadLevel checks prop types against the very registry BuildLevel builds from, so the two lists
// cannot drift apart.
const world::PrefabNames& ParkingTaxiPrefabNames() { return ParkingTaxiPrefabs(); }

}  // namespace velmorin
