/*
 * Registers the templates of the car run (road pieces, pickups, decorations, particle effects) and
 * builds the scene that uses them. The small helpers at the top make objects, boxes and materials;
 * the builders above them stack those into templates, cars and the intro drive. BuildRunnerScene
 * registers the templates first, because it lays the run-up road from one of them. It then fills a
 * Parts record step by step: controller, game world, cars, intro. That record goes to
 * BuildRunnerInterface last, and the Game object is switched off afterwards, to wait for the intro
 * to enable it.
 */
#include "scenes/RunnerScene.h"

#include <algorithm>
#include <string>

#include "platform/engine/PrefStore.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "runner/KRTBlock.h"
#include "runner/KRTGameController.h"
#include "runner/KRTPlayer.h"
#include "runner/KRTRandomizeTransform.h"
#include "runner/KRTRemoveAfterDistance.h"
#include "runner/KRTRemoveAfterTime.h"
#include "runner/KRTSwitchObjects.h"
#include "runner/RunnerMusic.h"
#include "runner/PathFollow.h"
#include "world/Effects.h"
#include "world/Kit.h"
#include "world/models/ModelBuilder.h"
#include "scenes/RunnerSceneParts.h"

namespace velmorin {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using namespace runner_scene;

constexpr float kSize = static_cast<float>(kRoadSize);
// Road pieces are centred on their own origin, so their edges lie at plus and minus kHalf on x and
// z.
constexpr float kHalf = kSize * 0.5f;

// The five sky and fog colours, one per car model: morning blue, sunset peach, mint, dusk violet, rose.
constexpr std::array<Color, 5> kSkies{{
    {0.56f, 0.78f, 0.95f, 1}, {0.98f, 0.73f, 0.55f, 1}, {0.55f, 0.87f, 0.76f, 1},
    {0.66f, 0.60f, 0.92f, 1}, {0.96f, 0.62f, 0.72f, 1},
}};

// Asks for the clip by name only after checking that it is there, so a missing sound gives a null
// clip. Fields set from this function may therefore hold null.
engine::AudioClipPtr Clip(const char* name) {
    auto& audio = engine::Engine::Current().GetSystem<engine::Audio>();
    return audio.HasClip(name) ? audio.FindClip(name) : nullptr;
}

// The prefix keeps these material names apart from those of other scenes. Callers here that repeat
// a name also repeat its colour and texture; keep it so, or two parts would disagree about one
// named material.
std::shared_ptr<engine::Material> Mat(const std::string& name, Color c, const std::string& texture = "") {
    return kit::Material("Runner/" + name, c, texture);
}

// The position is local to the parent, and the yaw is in degrees about y. A null parent is passed
// for objects at the top of the scene.
GameObject& Empty(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos = {}, float yaw = 0) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = pos;
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    return o;
}

// The position is that of the box's centre, not its base: the road slab is 0.5 high and sits at y
// = -0.25 to bring its top to 0.
GameObject& Box(engine::Engine& e, const std::string& name, GameObject& parent, Vec3 size, Vec3 pos,
                std::shared_ptr<engine::Material> m, Vec3 euler = {}) {
    return kit::Prop(e, name, Mesh::Box(size), std::move(m), pos, euler, &parent);
}

/// A trigger strip that ends the run when the car drives into it.
void KillZone(engine::Engine& e, GameObject& piece, const std::string& name, Vec3 pos, Vec3 size) {
    GameObject& zone = Empty(e, name, &piece, pos);
    // A trigger reports the touch without stopping the car, so the block below can act on it.
    zone.AddComponent<engine::BoxCollider>(size).SetTrigger(true);
    auto& block = zone.AddComponent<KRTBlock>();
    // "Player" is the tag BuildCar gives to playable cars only; the two strings must stay the same
    // for the call to find its target.
    block.touchFunctions = {TouchFunction{"Die", "Player", 0}};
}

/// The slab of one road piece with its kerbs; the top is at y = 0.
void Slab(engine::Engine& e, GameObject& piece, bool corner) {
    Box(e, "Slab", piece, {kSize, 0.5f, kSize}, {0, -0.25f, 0}, Mat("Road", {0.30f, 0.31f, 0.36f, 1}, "asphalt"));
    // The skirt is 1.4 high around y = -1.2, so it runs from -0.5, the underside of the slab, down
    // to -1.9. That takes it through the ground plane at -0.6, and the road shows no gap beneath
    // it.
    Box(e, "Side", piece, {kSize + 0.2f, 1.4f, kSize + 0.2f}, {0, -1.2f, 0}, Mat("RoadSide", {0.93f, 0.86f, 0.74f, 1}));
    const auto kerb = Mat("Kerb", {0.98f, 0.98f, 0.96f, 1});
    // A bend is open at -z, where the car enters, and at +x, where it leaves. Kerbs go on the two
    // closed edges only, +z and -x.
    if (corner) {
        // The outer edges of the bend, striped, so the turn reads from afar.
        Box(e, "KerbOuter", piece, {kSize, 0.06f, 0.16f}, {0, 0.03f, kHalf - 0.08f}, Mat("KerbRed", {0.92f, 0.24f, 0.22f, 1}));
        // The 0.08 is half the kerb's width of 0.16, which puts its outer face flush with the edge
        // of the slab.
        Box(e, "KerbBack", piece, {0.16f, 0.06f, kSize}, {-kHalf + 0.08f, 0.03f, 0}, Mat("KerbRed", {0.92f, 0.24f, 0.22f, 1}));
    } else {
        Box(e, "KerbL", piece, {0.12f, 0.05f, kSize}, {-kHalf + 0.1f, 0.025f, 0}, kerb);
        Box(e, "KerbR", piece, {0.12f, 0.05f, kSize}, {kHalf - 0.1f, 0.025f, 0}, kerb);
        // The dash covers 45 percent of the piece, so pieces laid end to end show a broken centre
        // line.
        Box(e, "Dash", piece, {0.1f, 0.02f, kSize * 0.45f}, {0, 0.01f, 0}, Mat("Dash", {1.f, 0.86f, 0.30f, 1}));
    }
    // Pickups and decorations use the same distance of 10, so the road and the things placed along
    // it follow one removal rule. Change them together.
    piece.AddComponent<KRTRemoveAfterDistance>().distance = 10;
}

void BuildStraight(engine::Engine& e, GameObject& root) {
    Slab(e, root, false);
    // Both sides: a tap on a straight turns the car off the road.
    KillZone(e, root, "KillLeft", {-kHalf - 0.3f, 0.5f, 0}, {0.5f, 1.f, kSize});
    // Each strip is 0.5 wide around kHalf + 0.3, so it starts 0.05 outside the slab and ends at
    // 0.55. A car turned sideways reaches 0.45 ahead of its centre, so its nose touches the strip
    // while its centre is still over the road.
    KillZone(e, root, "KillRight", {kHalf + 0.3f, 0.5f, 0}, {0.5f, 1.f, kSize});
}

void BuildTurn(engine::Engine& e, GameObject& root) {
    Slab(e, root, true);
    // The car comes in from local -z and leaves toward local +x; a missed bend runs out past +z.
    KillZone(e, root, "KillAhead", {0, 0.5f, kHalf + 0.3f}, {kSize + 1.1f, 1.f, 0.5f});
    // Both strips are 1.1 longer than the slab, 0.55 at each end. This matches the outer face of
    // the other strip (0.3 + 0.25), so they meet at the outside corner and leave no gap to slip
    // through.
    KillZone(e, root, "KillBack", {-kHalf - 0.3f, 0.5f, 0}, {0.5f, 1.f, kSize + 1.1f});
}

// The keys are bound to a child named "Model", so the animated object must have one. The first and
// last heights are both 0.55, which keeps the bob smooth across the loop.
engine::AnimationClipPtr SpinClip() {
    auto clip = engine::AnimationClip::Create("Spin", 1.6f, engine::WrapMode::Loop);
    // Ending at 359.9 leaves 179.9 degrees for the second half, so even a shortest-way blend goes
    // on turning forward. The remaining tenth of a degree is too small to see when the loop
    // restarts.
    clip->RotationEuler("Model", {{0.f, {0, 0, 0}}, {0.8f, {0, 180, 0}}, {1.6f, {0, 359.9f, 0}}});
    clip->Position("Model", {{0.f, {0, 0.55f, 0}}, {0.8f, {0, 0.75f, 0}}, {1.6f, {0, 0.55f, 0}}},
                   engine::KeyInterpolation::Smooth);
    return clip;
}

/// A pickup: a spinning model over the road and a block that pays `points` per 100-point call.
void BuildPickup(engine::Engine& e, GameObject& root, bool gem, int calls, const char* effect) {
    // Only this child spins and bobs; the root with its collider stays still, so the area that
    // collects the pickup does not move. The height equals the clip's first key.
    GameObject& model = Empty(e, "Model", &root, {0, 0.55f, 0});
    if (gem) {
        kit::Prop(e, "Gem", Mesh::Sphere(0.32f, 6), Mat("Gem", {0.30f, 0.85f, 1.f, 1}), {}, {}, &model)
            .transform().localScale = {1, 1.4f, 1};
    } else {
        // The quarter turn about x stands the coin on its edge. The face below is 0.1 thick
        // against the coin's 0.09, so it stands out 0.005 on each side and is not hidden in the
        // same plane.
        kit::Prop(e, "Coin", Mesh::Cylinder(0.34f, 0.09f, 18), Mat("Coin", {1.f, 0.80f, 0.18f, 1}), {}, {90, 0, 0}, &model);
        kit::Prop(e, "Face", Mesh::Cylinder(0.22f, 0.1f, 14), Mat("CoinFace", {1.f, 0.92f, 0.45f, 1}), {}, {90, 0, 0}, &model);
    }
    // Marks just one renderer, the first one found, so a coin made of two cylinders casts a single
    // blob.
    model.GetComponentInChildren<engine::MeshRenderer>()->blobShadow = true;
    auto& anim = root.AddComponent<engine::Animation>();
    anim.clip = SpinClip();
    anim.clip->wrapMode = engine::WrapMode::Loop;
    root.AddComponent<engine::SphereCollider>(0.55f, Vec3(0, 0.5f, 0)).SetTrigger(true);
    auto& block = root.AddComponent<KRTBlock>();
    // Several 100-point calls rather than one big one, so no score band is stepped over.
    block.touchFunctions.assign(static_cast<size_t>(calls), TouchFunction{});
    block.removeAfterTouches = 1;
    block.soundHit = Clip(gem ? "level_complete" : "coin");
    block.deathEffect = effect;
    root.AddComponent<KRTRemoveAfterDistance>().distance = 10;
}

/// A finish flag that wins the run (in the drop table with weight 0: the endless run never drops it).
void BuildFlag(engine::Engine& e, GameObject& root) {
    Box(e, "Pole", root, {0.08f, 1.6f, 0.08f}, {0.9f, 0.8f, 0}, Mat("Pole", {0.9f, 0.9f, 0.9f, 1}));
    Box(e, "Cloth", root, {0.8f, 0.5f, 0.04f}, {0.5f, 1.35f, 0}, Mat("Flag", {0.1f, 0.1f, 0.1f, 1}, "checker"));
    // The trigger is as wide as the road, so a car cannot pass beside the flag without touching
    // it. The cloth and pole are for show and carry no collider.
    root.AddComponent<engine::BoxCollider>(Vec3(kSize, 1, 0.6f), Vec3(0, 0.5f, 0)).SetTrigger(true);
    auto& block = root.AddComponent<KRTBlock>();
    block.touchFunctions = {TouchFunction{"Victory", "GameController", 0}};
    block.removeAfterTouches = 1;
    root.AddComponent<KRTRemoveAfterDistance>().distance = 10;
}

// The removal time has to be longer than the particles' life, or sparks would vanish in mid-air.
// The callers keep to this: 1 s for lives of 0.5 and 0.7, and 3 s for 1.2.
void Effect(GameObject& root, Color color, int count, float speed, float life, float removeAfter) {
    world::SparkBurst(root, color, count, speed, life);
    root.AddComponent<KRTRemoveAfterTime>().removeAfter = removeAfter;
}

// Decorations beside the road: their base is at y = 0 and they stand on the ground.
/// A round low-poly tree, its base at the object's origin.
void TreeShape(engine::Engine& e, GameObject& root) {
    kit::Prop(e, "Trunk", Mesh::Cylinder(0.14f, 1.0f, 8), Mat("Trunk", {0.50f, 0.33f, 0.20f, 1}), {0, 0.5f, 0}, {}, &root);
    // The crown's lower edge is at 1.45 - 0.75 = 0.7, below the top of the trunk at 1.0, so the
    // two overlap.
    kit::Prop(e, "Crown", Mesh::Sphere(0.75f, 10), Mat("Crown", {0.28f, 0.66f, 0.32f, 1}), {0, 1.45f, 0}, {}, &root)
        .GetComponent<engine::MeshRenderer>()->blobShadow = true;
    kit::Prop(e, "Top", Mesh::Sphere(0.45f, 8), Mat("CrownTop", {0.36f, 0.76f, 0.38f, 1}), {0.1f, 2.0f, 0.05f}, {}, &root);
}

// Adds the random look and the removal to the plain shape. The intro calls TreeShape directly,
// since its trees are placed and scaled by hand and must stay.
void BuildTree(engine::Engine& e, GameObject& root) {
    TreeShape(e, root);
    auto& r = root.AddComponent<KRTRandomizeTransform>();
    // Zero ranges on x and z keep the trunk upright.
    r.rotationRangeX = r.rotationRangeZ = {0, 0};
    r.scaleRangeX = {0.8f, 1.3f};
    root.AddComponent<KRTRemoveAfterDistance>().distance = 10;
}

void BuildBush(engine::Engine& e, GameObject& root) {
    kit::Prop(e, "Ball", Mesh::Sphere(0.5f, 10), Mat("Bush", {0.40f, 0.72f, 0.30f, 1}), {0, 0.35f, 0}, {}, &root);
    kit::Prop(e, "Ball2", Mesh::Sphere(0.36f, 8), Mat("Bush", {0.40f, 0.72f, 0.30f, 1}), {0.45f, 0.25f, 0.1f}, {}, &root);
    auto& r = root.AddComponent<KRTRandomizeTransform>();
    r.rotationRangeX = r.rotationRangeZ = {0, 0};
    // The list starts with the material's own green; the others add a yellower green, a pink and a
    // yellow.
    r.colorList = {{0.40f, 0.72f, 0.30f, 1}, {0.55f, 0.78f, 0.28f, 1}, {0.95f, 0.55f, 0.65f, 1}, {0.98f, 0.80f, 0.35f, 1}};
    root.AddComponent<KRTRemoveAfterDistance>().distance = 10;
}

void BuildRock(engine::Engine& e, GameObject& root) {
    // Squashed to 0.7, the stone is 0.35 from centre to base but sits only 0.2 up, so it is sunk
    // 0.15 into the ground. That keeps its lower edge hidden when it is tilted by up to 8 degrees.
    kit::Prop(e, "Stone", Mesh::Sphere(0.5f, 6), Mat("Rock", {0.62f, 0.60f, 0.58f, 1}, "rock"), {0, 0.2f, 0}, {}, &root)
        .transform().localScale = {1.2f, 0.7f, 1.f};
    auto& r = root.AddComponent<KRTRandomizeTransform>();
    r.rotationRangeX = r.rotationRangeZ = {-8, 8};
    r.scaleRangeX = {0.7f, 1.4f};
    // Each axis gets its own range here, so the rocks differ in shape as well as in size.
    r.uniformScale = false;
    r.scaleRangeY = {0.6f, 1.1f};
    r.scaleRangeZ = {0.7f, 1.4f};
    r.colorList = {{0.62f, 0.60f, 0.58f, 1}, {0.72f, 0.66f, 0.58f, 1}, {0.55f, 0.56f, 0.62f, 1}};
    root.AddComponent<KRTRemoveAfterDistance>().distance = 10;
}

// ---- cars

constexpr std::array<std::array<Color, 5>, kShopCars> kPaints{{
    {{{0.90f, 0.22f, 0.20f, 1}, {0.20f, 0.48f, 0.92f, 1}, {1.f, 0.80f, 0.12f, 1}, {0.22f, 0.62f, 0.30f, 1}, {0.96f, 0.96f, 0.98f, 1}}},
    {{{0.98f, 0.55f, 0.10f, 1}, {0.62f, 0.30f, 0.85f, 1}, {0.12f, 0.75f, 0.80f, 1}, {0.85f, 0.20f, 0.50f, 1}, {0.95f, 0.78f, 0.25f, 1}}},
    {{{0.12f, 0.12f, 0.14f, 1}, {0.20f, 0.22f, 0.30f, 1}, {0.10f, 0.30f, 0.22f, 1}, {0.35f, 0.08f, 0.10f, 1}, {0.05f, 0.05f, 0.06f, 1}}},
}};

// The index is the model number, 0 to 4. It must follow the same order as the recipes below, the
// columns of kPaints and the "Car0" to "Car4" children of a car.
constexpr const char* kModelNames[5] = {"HATCH", "VAN", "SPORTS", "JEEP", "SUPER"};

constexpr const char* kModelRecipes[5] = {"runner_hatch", "runner_van", "runner_sports", "runner_jeep", "runner_super"};

/// One of the five bodies from its recipe, in this car's paint and stripe.
void CarModel(engine::Engine& e, GameObject& model, int car, int kind) {
    // The paint's name holds both the car and the model number, as in "Paint1_3", because each
    // pair has its own colour. The stripe depends on the car alone, so its name tells just gold
    // from white.
    const velmorin::models::MaterialOverrides paint{
        {"paint", Mat("Paint" + std::to_string(car) + "_" + std::to_string(kind), PaintOf(car, kind))},
        {"stripe", Mat(car == 2 ? "StripeGold" : "StripeWhite", car == 2 ? Color{0.95f, 0.80f, 0.15f, 1} : Color{0.98f, 0.98f, 0.98f, 1})}};
    const auto built = velmorin::models::BuildModel(e, kModelRecipes[kind], model, {}, "Body", &paint);
    auto* body = built.root->GetComponentInChildren<engine::MeshRenderer>(true);
    // A recipe without a renderer costs the car its shadow but does not stop the scene from being
    // built.
    if (!body) {
        engine::LogWarning(std::string("CarRun: the model \"") + kModelRecipes[kind] + "\" built no body; the car has no shadow");
        return;
    }
    body->blobShadow = true;
}

/// Four wheels; the two front ones sit on pivots the car steers.
std::vector<engine::Ref<GameObject>> Wheels(engine::Engine& e, GameObject& car) {
    const auto tyre = Mat("Tyre", {0.08f, 0.08f, 0.09f, 1});
    const auto hub = Mat("Hub", {0.78f, 0.80f, 0.84f, 1});
    std::vector<engine::Ref<GameObject>> steered;
    for (int i = 0; i < 4; ++i) {
        // The lowest bit of i picks the side and i < 2 the axle: 0 is front left at (-0.42, 0.45),
        // 1 front right, 2 rear left and 3 rear right.
        const float x = i % 2 ? 0.42f : -0.42f;
        const float z = i < 2 ? 0.45f : -0.45f;
        GameObject& pivot = Empty(e, std::string(i < 2 ? "WheelF" : "WheelR") + (i % 2 ? "R" : "L"), &car, {x, 0.2f, z});
        // The turn about z lays the axle along x. The radius of 0.2 equals the pivot's height, so
        // the tyre just touches the road at y = 0.
        kit::Prop(e, "Tyre", Mesh::Cylinder(0.2f, 0.16f, 14), tyre, {}, {0, 0, 90}, &pivot);
        kit::Prop(e, "Hub", Mesh::Cylinder(0.11f, 0.17f, 10), hub, {}, {0, 0, 90}, &pivot);
        if (i < 2) steered.emplace_back(pivot);
    }
    return steered;
}

// Builds one shop car with all five bodies under a single root, so a change of model only switches
// children on and off while the position, wheels and collider stay. With `playable` false, the
// result has no tag, victory clip or KRTPlayer, and `parts.player` is not set.
CarParts BuildCar(engine::Engine& e, GameObject& parent, int car, const std::string& name, Vec3 pos, bool playable) {
    CarParts parts;
    GameObject& root = Empty(e, name, &parent, pos);
    parts.root = &root;
    for (int m = 0; m < 5; ++m) {
        GameObject& model = Empty(e, std::string("Car") + std::to_string(m), &root);
        CarModel(e, model, car, m);
        model.SetActive(m == 0);
        parts.models[static_cast<size_t>(m)] = &model;
    }
    auto steered = Wheels(e, root);
    // The sparkle of a model swap.
    GameObject& upgrade = Empty(e, "Upgrade", &root, {0, 0.5f, 0});
    auto& ps = upgrade.AddComponent<engine::ParticleSystem>();
    // Nothing is emitted until other code plays the system: with no steady rate and no loop, each
    // play gives one burst of 45.
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.3f;
    ps.rateOverTime = 0;
    ps.bursts = {engine::ParticleBurst{0.f, 45}};
    ps.startColor = {1.f, 0.92f, 0.45f, 1};
    ps.startSpeed = {2.f, 4.f};
    ps.startLifetime = {0.4f, 0.85f};
    ps.startSize = {0.1f, 0.28f};
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.6f;
    ps.endAlphaFactor = 0;
    auto& body = root.AddComponent<engine::Rigidbody>();
    // Kinematic, so gravity and collisions do not move the car; its position is left to scripts.
    body.SetKinematic(true);
    if (!playable) {
        // The intro car needs the collider too, as its path has trigger markers at the corners.
        root.AddComponent<engine::BoxCollider>(Vec3(0.5f, 0.5f, 0.9f), Vec3(0, 0.3f, 0)).SetTrigger(true);
        return parts;
    }
    root.tag = "Player";
    // A winner's hop and spin of whichever model is shown.
    auto& cheer = root.AddComponent<engine::Animation>();
    cheer.playAutomatically = false;
    auto clip = engine::AnimationClip::Create("PlayerVictory", 1.2f, engine::WrapMode::Loop);
    // The clip has keys for all five bodies, since any of them may be the one shown at the win. It
    // moves the bodies and not the root, so the car stays where the run ended. The hop takes 0.6 s
    // and the rest of the 1.2 s loop is a pause.
    for (int m = 0; m < 5; ++m) {
        const std::string path = "Car" + std::to_string(m);
        clip->Position(path, {{0.f, {0, 0, 0}}, {0.3f, {0, 0.6f, 0}}, {0.6f, {0, 0, 0}}, {1.2f, {0, 0, 0}}},
                       engine::KeyInterpolation::Smooth);
        clip->RotationEuler(path, {{0.f, {0, 0, 0}}, {0.3f, {0, 180, 0}}, {0.6f, {0, 359.9f, 0}}, {1.2f, {0, 359.9f, 0}}});
    }
    cheer.AddClip(clip);
    root.AddComponent<engine::BoxCollider>(Vec3(0.5f, 0.5f, 0.9f), Vec3(0, 0.3f, 0)).SetTrigger(true);
    auto& player = root.AddComponent<KRTPlayer>();
    player.speed = kStartSpeed;
    player.wheels = steered;
    // The name of a template from RegisterRunnerTemplates; rename both together.
    player.deathEffect = "RunnerCrash";
    player.soundTurn = {Clip("whoosh")};
    parts.player = &player;
    return parts;
}

// ---- the intro: a short drive with two corners, far from the game's road

void BuildIntro(engine::Engine& e, Parts& parts) {
    // The rig stays at the origin (its interface lives under it too); the intro's world sits away.
    GameObject& root = Empty(e, "IntroRig", nullptr);
    parts.introRig = &root;
    // Objects under this rig use plain intro coordinates. Those under the root, which stays at the
    // origin, need kIntroOrigin added, as the car and the path points below do.
    GameObject& rig = Empty(e, "IntroWorld", &root, kIntroOrigin);
    const auto road = Mat("Road", {0.30f, 0.31f, 0.36f, 1}, "asphalt");
    const auto grass = engine::Materials::Define("Runner/IntroGround", "Standard", [](engine::Material& m) {
        m.SetColor({0.62f, 0.86f, 0.50f, 1});
        m.SetMainTexture("grass");
        m.SetMainTextureScale({32, 32});
    });
    kit::Prop(e, "Ground", Mesh::Plane({80, 80}, 20), grass, {8, -0.6f, 14}, {}, &rig);
    // Points in order: up +z to the first corner, along +x to the second, then up +z again. The
    // path tween eases out over 20 s, so the legs are laid for the corners to come 3.5 s and 10.5 s
    // in: the second after the right-hand hint shows (6 s after the first turn), before the fade.
    const Vec3 points[] = {{0, 0, 0}, {0, 0, 12.8f}, {18.2f, 0, 12.8f}, {18.2f, 0, 21.8f}};
    // Each leg is one road width longer than the distance between its points, half at each end, so
    // neighbouring legs fill the corner squares. Leg1 runs from -kHalf to 12.8 + kHalf.
    Box(e, "Leg1", rig, {kSize, 0.5f, 12.8f + kSize}, {0, -0.25f, 6.4f}, road);
    Box(e, "Leg2", rig, {18.2f + kSize, 0.5f, kSize}, {9.1f, -0.25f, 12.8f}, road);
    Box(e, "Leg3", rig, {kSize, 0.5f, 9 + kSize}, {18.2f, -0.25f, 17.3f}, road);
    for (int i = 0; i < 10; ++i) {
        // Two rows of five: i % 5 gives x = -5, 2, 9, 16, 23, and the whole-number division i / 5
        // gives z = 4 or 18. So tree 7 stands at (2, 18).
        const float x = -5.f + static_cast<float>(i % 5) * 7.f, z = 4.f + static_cast<float>(i / 5) * 14.f;
        GameObject& tree = Empty(e, "Tree", &rig, {x, -0.6f, z}, static_cast<float>(i) * 37.f);
        TreeShape(e, tree);
        tree.transform().localScale = Vec3(1.f + 0.1f * static_cast<float>(i % 3));
    }

    GameObject& pathRoot = Empty(e, "Path", &root);
    CarParts car = BuildCar(e, root, parts.chosenCar, "IntroCar", kIntroOrigin + points[0], false);
    auto& follow = car.root->AddComponent<PathFollow>();
    // The points must be added in driving order.
    for (int i = 0; i < 4; ++i) follow.path.emplace_back(Empty(e, "P" + std::to_string(i), &pathRoot, kIntroOrigin + points[i]));
    follow.car1 = car.models[0];
    follow.car2 = car.models[1];
    follow.car3 = car.models[2];
    // Relies on the child name "Upgrade" from BuildCar. The result of Find is used without a
    // check, so that name must not change on one side only.
    follow.upgrade = car.root->transform().Find("Upgrade")->gameObject().GetComponent<engine::ParticleSystem>();
    for (const auto& [name, at] : {std::pair{"Left", points[1]}, std::pair{"Right", points[2]}}) {
        GameObject& marker = Empty(e, name, &rig, at);
        marker.tag = "waypoint";
        marker.AddComponent<engine::BoxCollider>(Vec3(0.6f, 1.f, 0.6f), Vec3(0, 0.5f, 0)).SetTrigger(true);
    }
    parts.intro = &follow;

    engine::Camera& cam = kit::Camera(e, "IntroCamera", {}, {}, false, 56.f, 200.f);
    cam.gameObject().transform().SetParent(&rig.transform(), false);
    cam.gameObject().transform().localPosition = {-5, 14, -6};
    // LookAt takes a world point, hence the added origin, while the position above is local to the
    // rig. The parent and position have to be set first, because the aim depends on where the
    // camera stands.
    cam.gameObject().transform().LookAt(kIntroOrigin + Vec3(9, 0, 10));
    cam.depth = 5;
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = kSkies[0];
}

}  // namespace

namespace runner_scene {
// Numbers outside the table are pulled to the nearest valid entry, so a model of 7 gives the paint
// of model 4.
engine::Color PaintOf(int car, int model) {
    car = std::clamp(car, 0, kShopCars - 1);
    model = std::clamp(model, 0, 4);
    return kPaints[static_cast<size_t>(car)][static_cast<size_t>(model)];
}
const char* ModelName(int model) { return kModelNames[std::clamp(model, 0, 4)]; }
}  // namespace runner_scene

void RegisterRunnerTemplates(engine::Engine& e) {
    auto& scenes = e.scenes();
    // One template stands for the whole set, so a second call does nothing. New templates belong
    // below this check, registered along with the rest.
    if (scenes.HasTemplate(kStraight)) return;
    scenes.RegisterTemplate(kStraight, BuildStraight);
    scenes.RegisterTemplate(kTurn, BuildTurn);
    scenes.RegisterTemplate("RunnerCoin", [](engine::Engine& en, GameObject& r) { BuildPickup(en, r, false, 1, "RunnerSparkle"); });
    scenes.RegisterTemplate("RunnerGem", [](engine::Engine& en, GameObject& r) { BuildPickup(en, r, true, 3, "RunnerGemBurst"); });
    scenes.RegisterTemplate("RunnerFlag", BuildFlag);
    scenes.RegisterTemplate("RunnerTree", BuildTree);
    scenes.RegisterTemplate("RunnerBush", BuildBush);
    scenes.RegisterTemplate("RunnerRock", BuildRock);
    scenes.RegisterTemplate("RunnerSparkle", [](engine::Engine&, GameObject& r) {
        Effect(r, {1.f, 0.88f, 0.3f, 1}, 14, 2.5f, 0.5f, 1.f);
    });
    scenes.RegisterTemplate("RunnerGemBurst", [](engine::Engine&, GameObject& r) {
        Effect(r, {0.4f, 0.9f, 1.f, 1}, 30, 3.5f, 0.7f, 1.f);
    });
    scenes.RegisterTemplate("RunnerCrash", [](engine::Engine&, GameObject& r) {
        Effect(r, {0.95f, 0.45f, 0.15f, 1}, 60, 4.f, 1.2f, 3.f);
    });
    scenes.RegisterTemplate("RunnerFade", [](engine::Engine& en, GameObject& r) {
        GameObject& canvas = kit::Canvas(en, "FadeCanvas", 50);
        canvas.transform().SetParent(&r.transform(), false);
        // The black is 85 percent opaque, so the scene stays faintly visible behind it.
        kit::Backdrop(canvas, "Black", {0, 0, 0, 0.85f});
        r.AddComponent<KRTRemoveAfterTime>().removeAfter = 3.f;
    });
}

void BuildRunnerScene(engine::Engine& e) {
    RegisterRunnerTemplates(e);
    Parts parts;
    parts.chosenCar = e.store().GetInt("CurrentPlayer", 0);
    // The stored number is later used as an index into the cars, so it must be in range before
    // anything is built with it. A missing entry reads as car 0.
    if (parts.chosenCar < 0 || parts.chosenCar >= kShopCars) {
        engine::LogWarning("CarRun: stored car " + std::to_string(parts.chosenCar) + " of \"CurrentPlayer\" is not in the shop; using car 0");
        parts.chosenCar = 0;
    }

    // ---- sky, fog and light
    auto& rs = engine::RenderSettings::Get();
    rs.fog = true;
    rs.fogMode = engine::FogMode::Linear;
    rs.fogStartDistance = 22;
    rs.fogEndDistance = 46;
    // Fog and camera background share one colour, so distant road and ground melt into the sky
    // instead of ending at an edge. With linear fog from 22 to 46, an object 34 away is half
    // covered.
    rs.fogColor = kSkies[0];
    rs.ambientLight = {0.52f, 0.54f, 0.58f, 1};
    // Three times of day; each start of the scene shows the next.
    GameObject& times = e.CreateObject("TimesOfDay");
    auto& variants = times.AddComponent<KRTSwitchObjects>();
    const std::pair<Vec3, Color> suns[] = {{{55, -40, 0}, {1.f, 0.96f, 0.88f, 1}},
                                          {{30, -70, 0}, {1.f, 0.82f, 0.62f, 1}},
                                          {{70, 20, 0}, {0.88f, 0.92f, 1.f, 1}}};
    for (const auto& [angles, colour] : suns) {
        GameObject& sun = kit::Sun(e, angles, colour, 1.05f);
        sun.transform().SetParent(&times.transform(), false);
        variants.switchObjects.emplace_back(sun);
    }

    // ---- the controller (also the source of the game's sounds)
    GameObject& gc = e.CreateObject("GameController");
    // The finish flag's "Victory" call looks for this tag.
    gc.tag = "GameController";
    auto& sfx = gc.AddComponent<engine::AudioSource>();
    sfx.playOnAwake = false;
    auto& controller = gc.AddComponent<KRTGameController>();
    parts.controller = &controller;
    gc.AddComponent<RunnerMusic>();
    GameObject& sound = e.CreateObject("Sound");
    sound.tag = "Sound";
    sound.AddComponent<engine::AudioSource>().playOnAwake = false;

    // ---- the game's world, shown at the hand-over
    GameObject& game = Empty(e, "Game", nullptr);
    parts.game = &game;
    // The rig is kept outside the Game object, so switching the game off does not switch off this
    // camera or its listener. The controller gets the rig, not the camera, so the camera keeps its
    // slanted offset as the rig moves.
    GameObject& rig = Empty(e, "CameraRig", nullptr);
    engine::Camera& cam = kit::Camera(e, "Main Camera", {}, {}, true, 42.f, 120.f);
    cam.gameObject().transform().SetParent(&rig.transform(), false);
    cam.gameObject().transform().localPosition = {-9.5f, 15.f, -9.5f};
    // Aimed while the rig is still at the origin. From (-9.5, 15, -9.5) the view runs diagonally
    // toward +x and +z.
    cam.gameObject().transform().LookAt({2.f, 0, 2.f});
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = kSkies[0];
    cam.gameObject().AddComponent<engine::AudioListener>();

    // Fog is worked out per vertex, so the ground is a grid of small cells rather than two huge
    // triangles. It follows the camera while the controller sets its texture offset to -0.4 tiles
    // per unit of camera travel; a tiling of -0.4 tiles per unit across the plane cancels that, so
    // the grass stays fixed to the world.
    constexpr float kGround = 140;
    GameObject& ground = kit::Prop(e, "Ground", Mesh::Plane({kGround, kGround}, 35),
                                   Mat("Ground", {0.62f, 0.86f, 0.50f, 1}, "grass"), {0, -0.6f, 0}, {}, &game);
    // 140 units times -0.4 gives -56 tiles across the plane. If the plane's size or the
    // controller's rate changes, this has to change with it, or the grass will slide under the
    // road.
    ground.GetComponent<engine::MeshRenderer>()->material()->SetMainTextureScale({kGround * -0.4f, kGround * -0.4f});

    GameObject& roadStart = Empty(e, "RoadStart", &game);
    // A straight run-up under the car, so the first bend comes a few seconds after the start; the
    // road is laid on from its last piece.
    GameObject* first = nullptr;
    for (int i = 0; i < kRunUpPieces; ++i) {
        // Overwritten on each pass, so after the loop `first` holds the farthest piece, which
        // becomes the controller's starting point for new road.
        first = e.scenes().Instantiate(kStraight, &roadStart);
        first->transform().localPosition = {0, 0, kSize * static_cast<float>(i)};
    }
    for (int i = 0; i < kShopCars; ++i) {
        CarParts car = BuildCar(e, game, i, i == 0 ? "Player" : "Player" + std::to_string(i), {0, 0, 0}, true);
        // All shop cars stand on the same spot, so they start hidden; the intro is given the
        // chosen one below.
        car.root->SetActive(false);
        parts.cars.push_back(car);
    }
    // The reference is taken only after the loop, because adding to the vector could move its
    // elements.
    const CarParts& chosen = parts.cars[static_cast<size_t>(parts.chosenCar)];

    controller.cameraObject = &rig;
    for (const CarParts& c : parts.cars) controller.playerObjects.emplace_back(c.root);
    controller.currentPlayer = 0;
    controller.groundObject = &ground;
    // The tree is listed twice, so an even pick from the list gives a tree half the time.
    controller.groundDetails = {"RunnerTree", "RunnerBush", "RunnerRock", "RunnerTree"};
    controller.detailsOffset = 4;
    controller.nextRoadSection = first;
    controller.defaultRoadSize = kRoadSize;
    controller.roadStraight = kStraight;
    controller.roadTurn = kTurn;
    // Of four shares in all, coins have three and gems one.
    controller.itemDrops = {{"RunnerCoin", 3}, {"RunnerGem", 1}, {"RunnerFlag", 0}};
    controller.levelUpSpeedIncrease = 0.05f;
    controller.levelUpMessages = {"LEVEL UP!", "FASTER!", "GREAT DRIVING!", "KEEP GOING!", "SPEED UP!"};
    controller.mainMenuLevelName = "MainMenuVelmorin";
    controller.soundLevelUp = Clip("countdown_beep");
    controller.soundGameOver = Clip("level_fail");
    controller.soundVictory = Clip("level_complete");
    // The chosen car's bodies go in by model number, the same order as the five sky colours
    // assigned below.
    for (GameObject* m : chosen.models) controller.carObjects.emplace_back(m);
    controller.upgradeParticles = chosen.root->transform().Find("Upgrade")->gameObject().GetComponent<engine::ParticleSystem>();
    controller.BgColors.assign(kSkies.begin(), kSkies.end());

    BuildIntro(e, parts);
    // BuildIntro sets `parts.intro`, so these hand-over fields can only be filled after it.
    parts.intro->activeCar = chosen.root;
    parts.intro->enableObjects = {engine::Ref<GameObject>(game)};

    BuildRunnerInterface(e, parts);
    // Done last, once everything under Game is built and wired. PathFollow has it in its list of
    // objects to enable.
    game.SetActive(false);
}

}  // namespace velmorin
