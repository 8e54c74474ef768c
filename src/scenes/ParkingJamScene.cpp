/*
 * Builds the parking puzzle from code: the lot with its ring road and exit, the cars and planters,
 * and the menus around them. Level layouts become templates, so BuildParkingJamScene sets up just
 * the lasting parts (camera, ground, managers, screens), while a lot comes into being when its
 * template is run on a root object. BuildLevel lays out that lot about the root's origin, with +X
 * along the columns and +Z along the rows. Its parts are joined by tags, trigger volumes and
 * references to objects built earlier, so roads and corners must exist before the routes that name
 * them.
 */
#include "scenes/ParkingJamScene.h"

#include <array>

#include "jam/Car.h"
#include "jam/GameManager.h"
#include "jam/JamLevels.h"
#include "jam/LevelManager.h"
#include "jam/CheckParking.h"
#include "jam/LookAtPlayer.h"
#include "jam/PathPoints.h"
#include "jam/PlayerMovement.h"
#include "jam/Building.h"
#include "jam/DestroyThis.h"
#include "jam/Destroyer.h"
#include "jam/UIManagerjam.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"
#include "world/Effects.h"
#include "world/Kit.h"

namespace velmorin {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using kit::Place;
namespace look = kit::look;

namespace {

// These three sizes hang together: kerb plus half a road, 1.5 + 2.5, gives the offset of 4, so the
// road's inner side meets the kerb. Change one and the others must follow, or a gap or overlap
// opens and the edge volumes no longer end at the road's outer side.
constexpr float kRoadOffset = 4.f;   // from the lot's edge to the middle of its ring road
constexpr float kSideWalk = 1.5f;    // kerb between the lot and the road
constexpr float kRoadWidth = 5.f;

const std::array<Color, 8> kCarColours = {{{0.92f, 0.26f, 0.24f, 1},
                                            {0.20f, 0.52f, 0.92f, 1},
                                            {0.98f, 0.76f, 0.16f, 1},
                                            {0.24f, 0.74f, 0.40f, 1},
                                            {0.62f, 0.36f, 0.86f, 1},
                                            {0.98f, 0.52f, 0.18f, 1},
                                            {0.16f, 0.74f, 0.78f, 1},
                                            {0.94f, 0.94f, 0.96f, 1}}};

GameObject& Empty(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = pos;
    return o;
}

// The size goes into the mesh and not into the transform, so the object keeps a scale of one and
// its children are not stretched. Callers that share a material name also pass the same colour and
// texture, as both lamps do; keep it that way.
GameObject& Box(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, Vec3 size,
                const std::string& material, Color color, const std::string& texture = "") {
    return kit::Prop(e, name, engine::Mesh::Box(size), kit::Material("Jam/" + material, color, texture), pos, {},
                     parent);
}

engine::AudioClipPtr Clip(engine::Engine& e, const char* name) { return e.GetSystem<engine::Audio>().FindClip(name); }

/// A stream of particles in world space on `o`.
engine::ParticleSystem& Stream(GameObject& o, Color color, engine::ParticleRange life, engine::ParticleRange speed,
                               engine::ParticleRange size, float rate) {
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.startColor = color;
    ps.startLifetime = life;
    ps.startSpeed = speed;
    ps.startSize = size;
    ps.rateOverTime = rate;
    // Particles already emitted stay where they are in the world, so smoke trails behind a car
    // that drives on instead of moving along with it.
    ps.simulationSpace = engine::ParticleSimulationSpace::World;
    return ps;
}

/// A short burst of particles, stopped until played.
engine::ParticleSystem& Burst(engine::Engine& e, const std::string& name, GameObject& parent, Vec3 pos, Color color,
                              int count, float speed, float size) {
    GameObject& o = Empty(e, name, &parent, pos);
    o.transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // spray upwards
    // Speeds and sizes spread downwards from the given value: speed 4 gives 2.4 to 4, size 0.5
    // gives 0.35 to 0.5. The rate is zero, so nothing comes out apart from the single burst at
    // time 0.
    auto& ps = Stream(o, color, {0.5f, 0.9f}, {speed * 0.6f, speed}, {size * 0.7f, size}, 0.f);
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.6f;
    ps.bursts = {{0.f, count}};
    ps.shapeAngle = 35;
    ps.shapeRadius = 0.3f;
    ps.gravityModifier = 0.4f;
    ps.endAlphaFactor = 0;
    return ps;
}

/// A squash of the child "Body" when the animator's "left" fires (a car or an obstacle that is hit).
void Wobble(GameObject& o, Vec3 restScale) {
    // The clip finds its target by the child name "Body", so the object must have a child called
    // that. Scaling the child leaves the collider on the parent at its full size during the
    // squash.
    auto clip = engine::AnimationClip::Create("JamWobble", 0.36f, engine::WrapMode::Once);
    clip->Scale("Body", {{0.f, restScale},
                         {0.12f, restScale * Vec3(1.12f, 0.82f, 1.12f)},
                         {0.24f, restScale * Vec3(0.94f, 1.08f, 0.94f)},
                         {0.36f, restScale}});
    auto ctl = std::make_shared<engine::AnimatorController>("JamWobble");
    ctl->AddParameter("left", engine::AnimatorParameterType::Trigger);
    ctl->AddState("Idle", 0.1f, true);
    ctl->AddState("Hit", 0.36f, false, clip);
    ctl->SetDefaultState("Idle");
    // ToSelf lets a second hit during the squash start it again from the beginning. Without a new
    // hit the state runs its 0.36 s, the same length as the clip, and falls back to Idle.
    ctl->AddAnyStateTransition("Hit").If("left").ToSelf();
    ctl->AddTransition("Hit", "Idle").ExitTime(1.f);
    o.AddComponent<engine::Animator>().SetController(ctl);
}

// Maps grid cells to positions about the lot's centre. Cell returns a cell's middle at ground
// height: with 6 columns, x = 0 lands 2.5 cells left of the centre and x = 5 lands 2.5 cells
// right. Fractions are allowed, which is how a car is centred over several cells.
struct Lot {
    float hw, hh;  // half sizes of the lot in units
    Vec3 Cell(float x, float z, const jam::JamLevel& lv) const {
        return {(x + 0.5f) * jam::kCellSize - lv.cols * jam::kCellSize * 0.5f, 0.f,
                (z + 0.5f) * jam::kCellSize - lv.rows * jam::kCellSize * 0.5f};
    }
};

// Makes a car whose nose points along its own +Z; a horizontal one is yawed 90 degrees so that it
// points along +X. The looks hang under "Body", while the collider, rigidbody, animator and Car
// sit on the root. The effects are built first as children and then handed to Car as references.
GameObject& BuildCar(engine::Engine& e, GameObject& root, const jam::JamCar& c, const jam::JamLevel& lv,
                     const Lot& lot, int index) {
    // Half a unit shorter than its cells, which leaves 0.25 free at either end so that neighbours
    // parked nose to tail do not touch.
    const float len = c.length * jam::kCellSize - 0.5f;
    // Steps from the car's first cell to its middle. A length of 2 gives 0.5, so a horizontal car
    // at x = 1 is centred on the border between cells 1 and 2; a length of 3 gives 1, the middle
    // cell.
    const float mid = (c.length - 1) * 0.5f;
    const Vec3 at = lot.Cell(c.horizontal ? c.x + mid : static_cast<float>(c.x), c.horizontal ? static_cast<float>(c.z) : c.z + mid, lv);
    // The root rides 0.6 above the ground, half of the collider's 1.2 height, so the collision box
    // stands exactly on the lot.
    GameObject& car = Empty(e, "Car " + std::to_string(index + 1), &root, at + Vec3(0.f, 0.6f, 0.f));
    car.tag = "Draggable";
    car.transform().SetLocalEulerAngles({0.f, c.horizontal ? 90.f : 0.f, 0.f});
    // Colour and material name wrap together: the ninth car, index 8, gets colour 0 and "Paint0"
    // again. Wrapping one without the other would put two colours under one material name.
    const Color paint = kCarColours[static_cast<size_t>(index) % kCarColours.size()];
    const std::string paintName = "Paint" + std::to_string(index % static_cast<int>(kCarColours.size()));
    // Looks: a body, a cabin with glass, four wheels.
    GameObject& body = Box(e, "Body", &car, {0.f, 0.f, 0.f}, {1.9f, 0.7f, len}, paintName, paint);
    Box(e, "Cabin", &body, {0.f, 0.6f, -0.1f}, {1.6f, 0.55f, len * 0.5f}, "Glass", {0.16f, 0.22f, 0.32f, 1});
    Box(e, "Roof", &body, {0.f, 0.9f, -0.1f}, {1.5f, 0.08f, len * 0.46f}, paintName, paint);
    auto wheel = engine::Mesh::Cylinder(0.38f, 0.3f, 12);
    auto tyre = kit::Material("Jam/Tyre", {0.08f, 0.08f, 0.09f, 1});
    // The index picks the corner: odd ones go on the right, the first two at the front, 0.6 in
    // from the ends. The 90 degree roll lays the cylinder's axis across the car.
    for (int i = 0; i < 4; ++i) {
        const float wx = (i % 2 ? 1.f : -1.f) * 0.95f, wz = (i < 2 ? 1.f : -1.f) * (len * 0.5f - 0.6f);
        kit::Prop(e, "Wheel", wheel, tyre, {wx, -0.3f, wz}, {0.f, 0.f, 90.f}, &body);
    }
    auto& rb = car.AddComponent<engine::Rigidbody>(1.f);
    // With gravity off and every axis frozen, contacts cannot push, tip or drop the car.
    rb.SetUseGravity(false);
    rb.SetConstraints(engine::FreezeAll);
    car.AddComponent<engine::BoxCollider>(Vec3(1.9f, 1.2f, len));
    auto& sound = car.AddComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    Wobble(car, Vec3(1.f));

    auto& cc = car.AddComponent<Car>();
    cc.horizontal = c.horizontal;
    cc.speed = lv.speed;
    cc.sparkHeight = 1.3f;
    cc.carCollide = Clip(e, "hit");
    cc.hurdleCollide = Clip(e, "shot");
    cc.angryEmoji = {engine::Ref<engine::ParticleSystem>(Burst(e, "Angry", car, {0, 2.f, 0}, {0.95f, 0.15f, 0.1f, 1}, 14, 4, 0.5f)),
                     engine::Ref<engine::ParticleSystem>(Burst(e, "Cross", car, {0, 2.f, 0}, {1.f, 0.45f, 0.1f, 1}, 10, 5, 0.6f))};
    cc.happyEmoji = {engine::Ref<engine::ParticleSystem>(Burst(e, "Happy", car, {0, 2.f, 0}, {1.f, 0.86f, 0.2f, 1}, 14, 4, 0.5f)),
                     engine::Ref<engine::ParticleSystem>(Burst(e, "Glad", car, {0, 2.f, 0}, {0.35f, 0.95f, 0.4f, 1}, 12, 4, 0.55f))};
    // The spark is placed at the same height as sparkHeight above, 1.3; keep the two equal.
    cc.hitPrticles = engine::Ref<engine::ParticleSystem>(Burst(e, "Spark", car, {0, 1.3f, 0}, {1.f, 0.95f, 0.6f, 1}, 18, 7, 0.3f));
    GameObject& lights = Empty(e, "Lights", &car, {0.f, 0.1f, len * 0.5f});
    Box(e, "L", &lights, {-0.6f, 0.f, 0.f}, {0.4f, 0.2f, 0.1f}, "Lamp", {1.f, 0.96f, 0.6f, 1});
    Box(e, "R", &lights, {0.6f, 0.f, 0.f}, {0.4f, 0.2f, 0.1f}, "Lamp", {1.f, 0.96f, 0.6f, 1});
    // The lights, and the engine sound and smoke below, start switched off as whole objects, so a
    // parked car is dark, silent and without exhaust until they are made active.
    lights.SetActive(false);
    GameObject& engineSound = Empty(e, "EngineSound", &car, {});
    // A second source, apart from the one on the car's root, so the looping hum and the hit sounds
    // do not compete for one clip.
    auto& hum = engineSound.AddComponent<engine::AudioSource>();
    hum.SetClip(Clip(e, "engine_loop"));
    hum.SetLoop(true);
    hum.SetVolume(0.35f);
    engineSound.SetActive(false);
    GameObject& smoke = Empty(e, "Smoke", &car, {0.f, -0.1f, -len * 0.5f});
    // Turned round so that the puffs leave the tail backwards; a stream flows along its object's
    // +Z.
    smoke.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    auto& puff = Stream(smoke, {0.75f, 0.75f, 0.78f, 0.7f}, {0.5f, 0.8f}, {0.8f, 1.6f}, {0.3f, 0.5f}, 18.f);
    puff.endSizeFactor = 2.5f;
    puff.endAlphaFactor = 0;
    smoke.SetActive(false);
    cc.lights = engine::Ref<GameObject>(lights);
    cc.engineSoundFx = engine::Ref<GameObject>(engineSound);
    cc.smoke = engine::Ref<GameObject>(smoke);
    return car;
}

void BuildHurdle(engine::Engine& e, GameObject& root, const jam::JamHurdle& h, const jam::JamLevel& lv,
                 const Lot& lot, int index) {
    GameObject& o = Empty(e, "Hurdle " + std::to_string(index + 1), &root, lot.Cell(static_cast<float>(h.x), static_cast<float>(h.z), lv));
    o.tag = "Hurdle";
    // The name matters: Wobble squashes the child "Body", and both tub and shrub hang under it so
    // they move as one.
    GameObject& body = Empty(e, "Body", &o, {});
    // A planter: a concrete tub with a shrub.
    Box(e, "Tub", &body, {0.f, 0.45f, 0.f}, {1.9f, 0.9f, 1.9f}, "Planter", {0.66f, 0.64f, 0.60f, 1}, "concrete");
    kit::Prop(e, "Shrub", engine::Mesh::Sphere(0.85f, 12), kit::Material("Jam/Shrub", {0.22f, 0.58f, 0.26f, 1}),
              {0.f, 1.25f, 0.f}, {}, &body);
    o.AddComponent<engine::BoxCollider>(Vec3(2.f, 1.6f, 2.f), Vec3(0.f, 0.6f, 0.f));
    Wobble(o, Vec3(1.f));
}

/// A trigger volume on the level root.
GameObject& Volume(engine::Engine& e, const std::string& name, const char* tag, GameObject& root, Vec3 pos, Vec3 size,
                   Vec3 center = Vec3(0.f, 0.6f, 0.f)) {
    // A trigger reports overlaps but blocks nothing, so cars drive through it. The position is
    // given at ground level, and the default centre lifts the box to 0.6, the height of a car's
    // middle.
    GameObject& o = Empty(e, name, &root, pos);
    o.tag = tag;
    o.AddComponent<engine::BoxCollider>(size, center).SetTrigger(true);
    return o;
}

// Fills an empty root with one level. Everything is measured from the lot's half sizes, so the
// roads, volumes and buildings move outwards with a bigger grid. The cars come after the roads and
// their routes.
void BuildLevel(engine::Engine& e, GameObject& root, const jam::JamLevel& lv) {
    const Lot lot{lv.cols * jam::kCellSize * 0.5f, lv.rows * jam::kCellSize * 0.5f};
    // Distances from the centre to the middle lines of the side roads (a) and of the top and
    // bottom roads (b); the corners, volumes and buildings below are placed from them.
    const float a = lot.hw + kRoadOffset, b = lot.hh + kRoadOffset;
    // The lot: painted bays on concrete, a kerb, and the ring road.
    Box(e, "Lot", &root, {0.f, -0.05f, 0.f}, {lot.hw * 2.f, 0.1f, lot.hh * 2.f}, "Lot", {0.52f, 0.54f, 0.58f, 1}, "asphalt");
    // Draws inner borders only, from 1 to cols - 1: six columns give five lines, and a single
    // column gives none. The lines lie from 0 to 0.02, just above the lot's top at 0.
    for (int x = 1; x < lv.cols; ++x)
        Box(e, "Line", &root, {x * jam::kCellSize - lot.hw, 0.01f, 0.f}, {0.08f, 0.02f, lot.hh * 2.f}, "Line", {0.92f, 0.92f, 0.86f, 1});
    for (int z = 1; z < lv.rows; ++z)
        Box(e, "Line", &root, {0.f, 0.01f, z * jam::kCellSize - lot.hh}, {lot.hw * 2.f, 0.02f, 0.08f}, "Line", {0.92f, 0.92f, 0.86f, 1});
    const Color road{0.26f, 0.27f, 0.30f, 1};
    Box(e, "Road Left", &root, {-a, -0.06f, 0.f}, {kRoadWidth, 0.1f, 2.f * (b + kRoadOffset)}, "Road", road, "road");
    Box(e, "Road Right", &root, {a, -0.06f, 0.f}, {kRoadWidth, 0.1f, 2.f * (b + kRoadOffset)}, "Road", road, "road");
    // The extra 16 of length is matched by a shift of 8, so the left end stays at -(a + 4) and all
    // of it goes to the right, reaching a + 20 and passing under the gate at a + 9.
    Box(e, "Road Top", &root, {8.f, -0.06f, b}, {2.f * (a + kRoadOffset) + 16.f, 0.1f, kRoadWidth}, "Road", road, "road");
    Box(e, "Road Bottom", &root, {0.f, -0.06f, -b}, {2.f * (a + kRoadOffset), 0.1f, kRoadWidth}, "Road", road, "road");

    // Roads out: every road runs clockwise to the exit at the top right and on past the gate.
    GameObject& tl = Empty(e, "Corner TL", &root, {-a, 0.6f, b});
    GameObject& tr = Empty(e, "Corner TR", &root, {a, 0.6f, b});
    // There is no bottom left corner because no route turns there: the left road leads up and the
    // bottom road leads right, both away from it. The height of 0.6 matches a car's middle, so the
    // points lie level with the cars.
    GameObject& br = Empty(e, "Corner BR", &root, {a, 0.6f, -b});
    GameObject& gate = Empty(e, "Gate", &root, {a + 9.f, 0.6f, b});
    GameObject& away = Empty(e, "Away", &root, {a + 34.f, 0.6f, b});
    // Keeps the given order, which is the driving order. The pointers are dereferenced unchecked,
    // so none may be null.
    auto refs = [](std::initializer_list<GameObject*> objs) {
        std::vector<engine::Ref<GameObject>> out;
        for (GameObject* o : objs) out.emplace_back(*o);
        return out;
    };
    const float side = 2.f * (b + kRoadOffset), across = 2.f * (a + kRoadOffset);
    // Each edge volume sits on its road's middle line (cars line up on it) and reaches in to the lot's
    // edge, so a car is out as soon as it crosses the kerb.
    const float deep = kRoadWidth + kSideWalk;
    // Moves the box inwards so that it covers kerb and road together. Here deep is 6.5 and the
    // shift 4 - 3.25 = 0.75, so the left box runs from -a - 2.5, the road's outer side, to -a + 4,
    // the lot's edge.
    const float shift = kRoadOffset - deep * 0.5f;
    GameObject& left = Volume(e, "wall-left", "boundaries", root, {-a, 0.f, 0.f}, {deep, 2.f, side}, {shift, 0.6f, 0.f});
    GameObject& right = Volume(e, "wall-right", "boundaries", root, {a, 0.f, 0.f}, {deep, 2.f, side}, {-shift, 0.6f, 0.f});
    GameObject& top = Volume(e, "wall-top", "boundaries", root, {0.f, 0.f, b}, {across, 2.f, deep}, {0.f, 0.6f, -shift});
    GameObject& bottom = Volume(e, "wall-bottom", "boundaries", root, {0.f, 0.f, -b}, {across, 2.f, deep}, {0.f, 0.6f, shift});
    // A route starts at the first corner ahead of the car, whichever spot along the edge it came
    // out at. From the bottom that is BR, then TR, the gate and away; from the right it is TR at
    // once.
    left.AddComponent<PathPoints>().waypoints = refs({&tl, &tr, &gate, &away});
    right.AddComponent<PathPoints>().waypoints = refs({&tr, &gate, &away});
    auto& topRoad = top.AddComponent<PathPoints>();
    topRoad.waypoints = refs({&tr, &gate, &away});
    bottom.AddComponent<PathPoints>().waypoints = refs({&br, &tr, &gate, &away});
    // Turn points at the bends, each facing the next leg.
    auto turn = [&](const std::string& name, GameObject& at, GameObject& next, float yaw) {
        // The corners are stored at 0.6, and Volume adds that height again through its box centre,
        // so it is taken off here; otherwise the trigger would sit at 1.2.
        GameObject& v = Volume(e, name, "waypoint", root, at.transform().localPosition - Vec3(0.f, 0.6f, 0.f),
                               {1.2f, 2.f, 1.2f});
        v.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
        v.AddComponent<LookAtPlayer>().lookat = engine::Ref<GameObject>(next);
    };
    // Yaw 90 faces +X, for the legs along the top road, and yaw 0 faces +Z, for the climb up the
    // right side. The yaw must agree with the next corner passed beside it.
    turn("Turn TL", tl, tr, 90.f);
    turn("Turn TR", tr, gate, 90.f);
    turn("Turn BR", br, tr, 0.f);
    // Yield points where the side roads join the top road.
    for (float x : {a, -a}) {
        // Set at b - 2.5, the near side of the top road (half of its width of 5), so a car meets
        // the trigger before it enters the traffic there.
        GameObject& y = Volume(e, x > 0 ? "Yield Right" : "Yield Left", "Finish", root, {x, 0.f, b - 2.5f}, {1.5f, 2.f, 1.2f});
        y.AddComponent<CheckParking>().associateObject = engine::Ref<PathPoints>(topRoad);
    }
    // The gate: a barrier arm that lifts for each car, and the parking trigger under it.
    GameObject& park = Volume(e, "Parking", "parking", root, {a + 9.f, 0.f, b}, {1.2f, 2.f, kRoadWidth});
    Box(e, "Post", &park, {0.f, 0.7f, kRoadWidth * 0.5f + 0.3f}, {0.4f, 1.4f, 0.4f}, "Post", {0.9f, 0.9f, 0.9f, 1});
    // The arm is an empty pivot beside the post, and the bar hangs half a road width off it, so
    // turning the arm swings the bar about its end and not about its middle.
    GameObject& arm = Empty(e, "Arm", &park, {0.f, 1.3f, kRoadWidth * 0.5f + 0.3f});
    Box(e, "Bar", &arm, {0.f, 0.f, -kRoadWidth * 0.5f}, {0.2f, 0.2f, kRoadWidth}, "Barrier", {0.95f, 0.25f, 0.2f, 1});
    {
        auto clip = engine::AnimationClip::Create("JamGate", 1.6f, engine::WrapMode::Once);
        clip->RotationEuler("Arm", {{0.f, Vec3(0.f)}, {0.3f, Vec3(-75.f, 0.f, 0.f)}, {1.3f, Vec3(-75.f, 0.f, 0.f)}, {1.6f, Vec3(0.f)}});
        auto ctl = std::make_shared<engine::AnimatorController>("JamGate");
        ctl->AddParameter("parking", engine::AnimatorParameterType::Trigger);
        ctl->AddState("Closed", 0.1f, true);
        ctl->AddState("Lift", 1.6f, false, clip);
        ctl->SetDefaultState("Closed");
        // A car that arrives while the clip is still running starts it afresh. The state's 1.6 s
        // must stay equal to the clip's length, since the return to Closed waits for the state's
        // end.
        ctl->AddAnyStateTransition("Lift").If("parking").ToSelf();
        ctl->AddTransition("Lift", "Closed").ExitTime(1.f);
        park.AddComponent<engine::Animator>().SetController(ctl);
    }
    // Whatever reaches the end of the road is cleared away.
    Volume(e, "Road End", "Untagged", root, away.transform().localPosition - Vec3(0.f, 0.6f, 0.f), {2.f, 3.f, kRoadWidth})
        .AddComponent<Destroyer>();

    // Buildings round the lot, clear of the exit road.
    int n = 0;
    // Takes a point on the ground and raises the box by half its height. The count goes up first,
    // so names start at 1 and the first building uses tint 1; material name and tint share the
    // same n % 4 and so always match.
    auto building = [&](Vec3 pos, Vec3 size) {
        static const std::array<Color, 4> tints = {{{0.90f, 0.80f, 0.66f, 1}, {0.72f, 0.80f, 0.88f, 1},
                                                    {0.88f, 0.66f, 0.60f, 1}, {0.80f, 0.86f, 0.72f, 1}}};
        ++n;
        GameObject& bld = kit::Prop(e, "Building " + std::to_string(n), engine::Mesh::Box(size),
                                    kit::Material("Jam/Building" + std::to_string(n % 4), tints[static_cast<size_t>(n % 4)], "concrete"),
                                    pos + Vec3(0.f, size.y * 0.5f, 0.f), {}, &root);
        bld.AddComponent<Building>().buildingmat = {"concrete", "rock", "noise", "checker"};
    };
    // Places the centres 7.5 beyond the road's middle line. Buildings are 4.5 deep, so their near
    // faces are at 5.25, which leaves 2.75 of grass beside the road's side at 2.5.
    const float outX = a + kRoadOffset + 3.5f, outZ = b + kRoadOffset + 3.5f;
    // The height is worked out before the call raises n, so this row goes 3, 4, 5, 3 and so on.
    // The 0.1 of slack keeps a building that falls exactly on b from being lost to float rounding.
    for (float z = -b + 2.f; z <= b + 0.1f; z += 6.f) building({-outX, 0.f, z}, {4.5f, 3.f + static_cast<float>(n % 3), 4.5f});
    // Stops at b - 6 to leave the exit road open: the last building reaches b - 3.75 at most,
    // short of the road's side at b - 2.5.
    for (float z = -b + 2.f; z <= b - 6.f; z += 6.f) building({outX, 0.f, z}, {4.5f, 3.5f + static_cast<float>(n % 2), 4.5f});
    for (float x = -a; x <= a + 12.f; x += 6.f) building({x, 0.f, outZ}, {4.5f, 4.f + static_cast<float>(n % 3), 4.5f});

    // Cars and obstacles.
    auto& lm = root.AddComponent<LevelManager>();
    for (size_t i = 0; i < lv.cars.size(); ++i)
        lm.ParkingCars.emplace_back(BuildCar(e, root, lv.cars[i], lv, lot, static_cast<int>(i)));
    for (size_t i = 0; i < lv.hurdles.size(); ++i) BuildHurdle(e, root, lv.hurdles[i], lv, lot, static_cast<int>(i));
    // Equals the number of entries just added to ParkingCars; a car added in any other way must be
    // counted here too.
    lm.totalParking = static_cast<int>(lv.cars.size());
    GameObject& confetti = world::Confetti(e, "Confetti", &root, {0.f, 8.f, 0.f}, {-90.f, 0.f, 0.f});
    lm.confettiFx = engine::Ref<GameObject>(confetti);
    auto& cheer = root.AddComponent<engine::AudioSource>();
    cheer.SetClip(Clip(e, "level_complete"));
    // Built disabled so that the winning sound does not play as the level loads.
    cheer.SetEnabled(false);
}

engine::ui::Button& Btn(GameObject& parent, const std::string& name, const std::string& caption, Place p, Color c,
                        std::function<void()> fn, int size = 38) {
    return kit::Button(parent, name, caption, p, c, std::move(fn), size);
}

}  // namespace

void RegisterJamTemplates(engine::Engine& e, const jam::JamTable& table) {
    for (size_t i = 0; i < table.levels.size(); ++i) {
        // A copy, and the lambda below captures another, because the template may run long after
        // the caller's table is gone.
        const jam::JamLevel lv = table.levels[i];
        // Template names count from 1: levels[0] is registered as the prefix followed by "1".
        e.scenes().RegisterTemplate(GameManager::kTemplatePrefix + std::to_string(i + 1),
                                    [lv](engine::Engine& en, GameObject& root) { BuildLevel(en, root, lv); });
    }
}

// For callers without a table at hand. The scene builder passes its own to the other overload, so
// it loads the table once.
void RegisterJamTemplates(engine::Engine& e) { RegisterJamTemplates(e, jam::LoadJamTable()); }

// Sets up the lasting scene and registers the level templates, but builds no lot itself. The
// camera stands 27 up and 26 back with a pitch of 46 degrees; its line of sight meets the ground
// 27 / tan 46, about 26.1, ahead, so the view centres on the origin, where a lot built about it
// lies.
void BuildParkingJamScene(engine::Engine& e) {
    const jam::JamTable table = jam::LoadJamTable();
    RegisterJamTemplates(e, table);
    engine::RenderSettings::Get().ambientLight = {0.55f, 0.58f, 0.64f, 1.f};
    // Seen from above at an angle, far enough back that a short swipe covers two world units.
    auto& cam = kit::Camera(e, "Main Camera", {0.f, 27.f, -26.f}, {46.f, 0.f, 0.f}, true, 50.f, 400.f);
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.56f, 0.78f, 0.92f, 1.f};
    cam.gameObject().AddComponent<engine::AudioListener>();
    kit::Sun(e, {55.f, -35.f, 0.f});
    GameObject& ground = kit::Prop(e, "Ground", engine::Mesh::Plane({220.f, 220.f}, 4),
                                   kit::Material("Jam/Grass", {0.46f, 0.68f, 0.36f, 1}, "grass"), {0.f, -0.12f, 0.f});
    ground.tag = "Ground";

    GameObject& input = e.CreateObject("PlayerMovement");
    input.AddComponent<PlayerMovement>().cam = engine::Ref<GameObject>(cam.gameObject());

    GameObject& managerObj = e.CreateObject("GameManager");
    auto& gm = managerObj.AddComponent<GameManager>();
    gm.totalLevels = table.totalLevels;
    gm.nextLevel = table.nextLevel;
    auto& click = managerObj.AddComponent<engine::AudioSource>();
    // Otherwise the click would be heard as soon as the scene starts.
    click.playOnAwake = false;
    click.SetClip(Clip(e, "button_click"));
    gm.btnSoundFx = engine::Ref<engine::AudioSource>(click);

    // Screens.
    GameObject& canvas = kit::Canvas(e, "Canvas");
    auto& ui = canvas.AddComponent<UIManagerjam>();
    // Turns a GameManager method without arguments into a button callback. All buttons of this
    // canvas go through it to the same manager, so a new button needs a method there of this
    // shape.
    auto call = [&gm](void (GameManager::*op)()) { return kit::Call(gm, op); };

    // Hangs directly on the canvas and not in a screen, so it stays in view whichever screen is
    // switched on.
    GameObject& top = kit::Panel(canvas, "TopBar", Place::Anchored(kit::kTop, {0, -50}, {360, 80}), look::kPanel, "pill");
    ui.LevelText = engine::Ref<engine::ui::Text>(kit::Label(top, "LevelText", "LEVEL 1", Place::Stretch(), 44));
    // Lets presses pass through the bar to what lies behind it. The result is used unchecked, so
    // it relies on the panel having its Image on the same object.
    top.GetComponent<engine::ui::Image>()->raycastTarget = false;

    GameObject& inGame = kit::Rect(canvas, "InGameScreen", Place::Stretch());
    Btn(inGame, "Pause", "II", Place::Anchored(kit::kTopRight, {-80, -80}, look::kSmallButton), look::kCalm, call(&GameManager::PauseGame), 48);
    // RETRY calls Reset, while the RESTART buttons on the pause and fail screens call RestartGame;
    // a change to one does not reach the other.
    Btn(inGame, "Restart", "RETRY", Place::Anchored(kit::kBottomLeft, {130, 80}, {220, 100}), look::kAccent, call(&GameManager::Reset));
    Btn(inGame, "Skip", "SKIP", Place::Anchored(kit::kBottomRight, {-130, 80}, {220, 100}), look::kCalm, call(&GameManager::SkipLevel));
    // The hint shows with the in-game screen until the first press on a car.
    GameObject& hint = kit::Rect(inGame, "Tutorial", Place::Anchored(kit::kTop, {0, -140}, {760, 80}));
    kit::Label(hint, "Text", "TAP A CAR, THEN SWIPE IT OUT", Place::Stretch(), 42, engine::ui::TextAnchor::MiddleCenter, look::kGold);
    gm.tutorial = engine::Ref<GameObject>(hint);

    // The start screen leaves the lot in view: title above it, buttons along the bottom.
    GameObject& start = kit::Rect(canvas, "StartScreen", Place::Stretch());
    kit::Backdrop(start, "Dim", {0.f, 0.f, 0.f, 0.25f});
    kit::Label(start, "Title", "PARKING JAM", Place::Anchored(kit::kTop, {0, -150}, {900, 110}), 88, engine::ui::TextAnchor::MiddleCenter, look::kGold);
    Btn(start, "Play", "PLAY", Place::Anchored(kit::kBottom, {0, 95}, {340, 120}), look::kGo, call(&GameManager::Activate), 56);
    Btn(start, "Home", "HOME", Place::Anchored(kit::kBottomLeft, {130, 80}, {220, 100}), look::kCalm, call(&GameManager::Home));
    Btn(start, "RateUs", "RATE US", Place::Anchored(kit::kBottomRight, {-130, 80}, {220, 100}), look::kAccent, call(&GameManager::RateUs), 34);
    Btn(start, "Quit", "QUIT", Place::Anchored(kit::kTopLeft, {100, -60}, {160, 80}), look::kStop, call(&GameManager::Quit), 32);

    GameObject& pause = kit::Rect(canvas, "Pausescreen", Place::Stretch());
    kit::Backdrop(pause, "Dim");
    GameObject& pp = kit::Panel(pause, "Panel", Place::At({0, 0}, {560, 520}));
    kit::Label(pp, "Title", "PAUSED", Place::At({0, 180}, {500, 90}), 64);
    Btn(pp, "Resume", "RESUME", Place::At({0, 60}, {360, 100}), look::kGo, call(&GameManager::ResumeGame));
    Btn(pp, "Restart", "RESTART", Place::At({0, -60}, {360, 100}), look::kAccent, call(&GameManager::RestartGame));
    Btn(pp, "Home", "HOME", Place::At({0, -180}, {360, 100}), look::kCalm, call(&GameManager::Home));

    GameObject& fail = kit::Rect(canvas, "levelFailScreen", Place::Stretch());
    kit::Backdrop(fail, "Dim");
    GameObject& fp = kit::Panel(fail, "Panel", Place::At({0, 0}, {560, 440}));
    kit::Label(fp, "Title", "LEVEL FAILED", Place::At({0, 140}, {520, 90}), 58, engine::ui::TextAnchor::MiddleCenter, look::kStop);
    Btn(fp, "Restart", "RESTART", Place::At({0, 10}, {360, 100}), look::kAccent, call(&GameManager::RestartGame));
    Btn(fp, "Home", "HOME", Place::At({0, -120}, {360, 100}), look::kCalm, call(&GameManager::Home));

    GameObject& win = kit::Rect(canvas, "levelWinScreen", Place::Stretch());
    kit::Backdrop(win, "Dim");
    auto& shine = kit::Image(win, "Shine", Place::At({0, 150}, {420, 420}), {1.f, 0.9f, 0.4f, 0.28f}, "circle");
    // The glow reaches 210 below its centre at 150, down to -60, and so overlaps NEXT, which spans
    // -100 to 20. As plain decoration it must not take presses.
    shine.raycastTarget = false;
    gm.shineImg = engine::Ref<GameObject>(shine.gameObject());
    kit::Label(win, "Title", "LEVEL COMPLETE!", Place::At({0, 150}, {900, 110}), 80, engine::ui::TextAnchor::MiddleCenter, look::kGold);
    Btn(win, "Next", "NEXT", Place::At({0, -40}, {360, 120}), look::kGo, call(&GameManager::NextLevel), 52);
    Btn(win, "Home", "HOME", Place::At({-130, -190}, {220, 100}), look::kCalm, call(&GameManager::Home));
    Btn(win, "RateUs", "RATE US", Place::At({130, -190}, {220, 100}), look::kAccent, call(&GameManager::RateUs), 34);

    // The references are what reaches the screens once they are switched off, so a new screen
    // needs its own entry here as well as its starting state below.
    ui.StartScreen = engine::Ref<GameObject>(start);
    ui.InGameScreen = engine::Ref<GameObject>(inGame);
    ui.Pausescreen = engine::Ref<GameObject>(pause);
    ui.levelFailScreen = engine::Ref<GameObject>(fail);
    ui.levelWinScreen = engine::Ref<GameObject>(win);
    // The start screen alone is left active, so the game opens on it. These calls come last, after
    // the screens have been filled and handed over.
    inGame.SetActive(false);
    pause.SetActive(false);
    fail.SetActive(false);
    win.SetActive(false);

}

}  // namespace velmorin
