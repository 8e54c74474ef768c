/*
 * Builds walking, aiming and seated people and the state machine that moves them. Small tables of
 * joint angles are turned into looping clips, with the right limbs derived from the left ones by a
 * half-cycle shift, while getting into a seat is keyed by hand as a clip that plays once. The
 * clips go into one controller, made on first request and shared by the people of a run, whose
 * transitions follow the speed, aim and getIn parameters. Building a person dresses the recipe in
 * the look's materials, then attaches an Animator with that controller and the component that
 * feeds it.
 */
#include "world/models/Person.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Statics.h"
#include "platform/engine/anim/Animator.h"
#include "world/models/ModelBuilder.h"

namespace velmorin::models {

namespace {

using engine::AnimationClip;
using engine::EulerKey;
using engine::Vec3;

// Joints are addressed by their path below the model's root, since bare names such as Knee and
// Elbow occur once on each side. Renaming or reparenting a node in the person recipe means
// changing these too.
constexpr const char* kHips = "Hips";
constexpr const char* kLegL = "Hips/Pelvis/LegL";
constexpr const char* kLegR = "Hips/Pelvis/LegR";
constexpr const char* kKneeL = "Hips/Pelvis/LegL/Knee";
constexpr const char* kKneeR = "Hips/Pelvis/LegR/Knee";
constexpr const char* kTorso = "Hips/Torso";
constexpr const char* kArmL = "Hips/Torso/ArmL";
constexpr const char* kArmR = "Hips/Torso/ArmR";
constexpr const char* kElbowL = "Hips/Torso/ArmL/Elbow";
constexpr const char* kElbowR = "Hips/Torso/ArmR/Elbow";
constexpr const char* kHead = "Hips/Head";
// Hip position keys replace the height instead of adding to it, so every clip that moves the hips
// has to start from this value.
constexpr float kHipHeight = 0.95f;

// Turns about X (positive swings a hanging limb backwards, leans the torso forwards), keyed over
// one cycle of `length` seconds at evenly spaced times.
void Swing(AnimationClip& c, const char* path, float length, const std::vector<float>& degrees,
           Vec3 other = Vec3(0.f)) {
    std::vector<EulerKey> keys;
    // Dividing by the count less one puts the last key exactly at the end: five values over 1 s
    // land at 0, 0.25, 0.5, 0.75 and 1 s. At least two values are needed, as one would divide zero
    // by zero.
    for (size_t i = 0; i < degrees.size(); ++i)
        keys.push_back({length * float(i) / float(degrees.size() - 1), {degrees[i], other.y, other.z}});
    c.RotationEuler(path, std::move(keys), engine::KeyInterpolation::Smooth);
}

void Bob(AnimationClip& c, float length, const std::vector<float>& heights) {
    std::vector<engine::VectorKey> keys;
    for (size_t i = 0; i < heights.size(); ++i)
        keys.push_back({length * float(i) / float(heights.size() - 1), {0, kHipHeight + heights[i], 0}});
    c.Position(kHips, std::move(keys), engine::KeyInterpolation::Smooth);
}

// The legs (and hips) of a gait; a cycle starts with the left foot forward.
struct Gait {
    float length;
    // Each list begins and ends on the same value so the loop closes without a jump, and has an
    // odd count so that half a cycle falls on a key. Only the left leg is given.
    std::vector<float> legL, kneeL, bob, torso;
};
const Gait kStand{2.4f, {0, 0, 0}, {3, 4, 3}, {0, -0.006f, 0}, {1, 2.5f, 1}};
// The hips rise and fall twice per cycle, once for each leg's step, while a leg swings forward and
// back once.
const Gait kWalk{1.0f, {-24, 0, 22, 0, -24}, {6, 8, 22, 48, 6}, {-0.01f, 0.012f, -0.01f, 0.012f, -0.01f}, {4, 4, 4, 4, 4}};
const Gait kRun{0.64f, {-44, 0, 38, 0, -44}, {18, 20, 60, 95, 18}, {-0.03f, 0.03f, -0.03f, 0.03f, -0.03f}, {14, 12, 14, 12, 14}};

// The other leg is half a cycle behind.
std::vector<float> HalfCycle(const std::vector<float>& v) {
    // Too short to shift; a single value would also make the modulo below divide by zero.
    if (v.size() < 3) return v;
    std::vector<float> out(v.size());
    const size_t n = v.size() - 1, half = n / 2;
    // The closing value repeats the first, so it is left out of the rotation and comes back
    // through the wrap. The walk's knees {6, 8, 22, 48, 6} have n = 4 and half = 2, giving {22,
    // 48, 6, 8, 22}, which again ends where it starts.
    for (size_t i = 0; i <= n; ++i) out[i] = v[(i + half) % n];
    return out;
}

void Legs(AnimationClip& c, const Gait& g) {
    Swing(c, kLegL, g.length, g.legL);
    Swing(c, kLegR, g.length, HalfCycle(g.legL));
    Swing(c, kKneeL, g.length, g.kneeL);
    Swing(c, kKneeR, g.length, HalfCycle(g.kneeL));
    Bob(c, g.length, g.bob);
    Swing(c, kTorso, g.length, g.torso);
}

// Free arms swing against the legs, `swing` degrees each way (a standing person's sway a little),
// elbows bent by `bend` and a little more as the arm comes forward.
void FreeArms(AnimationClip& c, const Gait& g, float swing, float bend) {
    float reach = 0;
    for (float leg : g.legL) reach = std::max(reach, std::abs(leg));
    std::vector<float> armL, elbow;
    for (size_t i = 0; i < g.legL.size(); ++i) {
        // Scaling by the widest leg angle makes the arm peak at `swing` whatever the gait:
        // walking, a leg at -24 gives an arm at 20, and a leg at 22 gives about -18.3. A standing
        // gait has reach 0, so the division is avoided and the arm sways 1.2, 3, 1.2 degrees for a
        // swing of 3.
        const float a = reach > 0 ? -g.legL[i] / reach * swing : (i == g.legL.size() / 2 ? swing : 0.4f * swing);
        armL.push_back(a);
        // Negative angles are forward, so only a forward arm adds bend: at -18.3 with a bend of 12
        // the elbow turns to about -16.6.
        elbow.push_back(-bend - 0.25f * std::max(0.f, -a));
    }
    Swing(c, kArmL, g.length, armL);
    Swing(c, kArmR, g.length, HalfCycle(armL));
    Swing(c, kElbowL, g.length, elbow);
    Swing(c, kElbowR, g.length, HalfCycle(elbow));
    // The head stays level over a leaning torso.
    Swing(c, kHead, g.length, std::vector<float>(g.legL.size(), -g.torso[0] * 0.6f));
}

// Both hands on a gun held out in front, with a small kick each cycle.
void AimingArms(AnimationClip& c, float length) {
    // The kick is timed as a share of the cycle: 0.24 s in when standing, 0.1 s in when walking.
    c.RotationEuler(kArmR, {{0, {-86, 0, 0}}, {length * 0.1f, {-92, 0, 0}}, {length * 0.35f, {-86, 0, 0}}, {length, {-86, 0, 0}}},
                    engine::KeyInterpolation::Smooth);
    c.RotationEuler(kElbowR, {{0, {-4, 0, 0}}, {length, {-4, 0, 0}}});
    c.RotationEuler(kArmL, {{0, {-72, 28, 0}}, {length, {-72, 28, 0}}});
    c.RotationEuler(kElbowL, {{0, {-38, 0, 0}}, {length, {-38, 0, 0}}});
    c.RotationEuler(kHead, {{0, {4, 0, 0}}, {length, {4, 0, 0}}});
}

std::shared_ptr<AnimationClip> GaitClip(const char* name, const Gait& g, bool aiming, float swing, float bend) {
    auto c = AnimationClip::Create(name, g.length, engine::WrapMode::Loop);
    Legs(*c, g);
    // Both choices key the same arm, elbow and head joints, so exactly one of them may run per
    // clip.
    if (aiming) AimingArms(*c, g.length);
    else FreeArms(*c, g, swing, bend);
    return c;
}

// From standing beside a seat to sitting in it with both hands forward on a wheel.
std::shared_ptr<AnimationClip> GetInClip() {
    constexpr float T = 1.1f;
    auto c = AnimationClip::Create("GetIn", T, engine::WrapMode::Once);
    using K = engine::KeyInterpolation;
    // The left leg leads, reaching its first pose at 0.35 T against 0.55 T for the right, as the
    // hips sink from 0.95 to 0.52. At the end thighs at -82 and knees at 78 leave the shins almost
    // upright.
    c->Position(kHips, {{0, {0, kHipHeight, 0}}, {0.45f * T, {0, kHipHeight - 0.05f, 0.05f}}, {T, {0, 0.52f, 0.1f}}}, K::Smooth);
    c->RotationEuler(kLegL, {{0, {0, 0, 0}}, {0.35f * T, {-50, 0, 0}}, {T, {-82, 0, 0}}}, K::Smooth);
    c->RotationEuler(kLegR, {{0, {0, 0, 0}}, {0.55f * T, {-20, 0, 0}}, {T, {-82, 0, 0}}}, K::Smooth);
    c->RotationEuler(kKneeL, {{0, {3, 0, 0}}, {0.35f * T, {60, 0, 0}}, {T, {78, 0, 0}}}, K::Smooth);
    c->RotationEuler(kKneeR, {{0, {3, 0, 0}}, {0.55f * T, {30, 0, 0}}, {T, {78, 0, 0}}}, K::Smooth);
    c->RotationEuler(kTorso, {{0, {2, 0, 0}}, {0.45f * T, {22, 0, 0}}, {T, {-6, 0, 0}}}, K::Smooth);
    c->RotationEuler(kArmL, {{0, {0, 0, 0}}, {0.45f * T, {-40, 0, 0}}, {T, {-55, 12, 0}}}, K::Smooth);
    c->RotationEuler(kArmR, {{0, {0, 0, 0}}, {0.45f * T, {-20, 0, 0}}, {T, {-55, -12, 0}}}, K::Smooth);
    c->RotationEuler(kElbowL, {{0, {-8, 0, 0}}, {T, {-35, 0, 0}}}, K::Smooth);
    c->RotationEuler(kElbowR, {{0, {-8, 0, 0}}, {T, {-35, 0, 0}}}, K::Smooth);
    c->RotationEuler(kHead, {{0, {0, 0, 0}}, {0.45f * T, {12, 0, 0}}, {T, {0, 0, 0}}}, K::Smooth);
    return c;
}

engine::AnimatorControllerPtr MakeController() {
    auto c = std::make_shared<engine::AnimatorController>("Person");
    c->AddParameter("speed", engine::AnimatorParameterType::Float);
    c->AddParameter("aim", engine::AnimatorParameterType::Bool);
    c->AddParameter("getIn", engine::AnimatorParameterType::Trigger);
    c->AddState("Idle", 0, true, GaitClip("Idle", kStand, false, 3, 8));
    c->AddState("Walk", 0, true, GaitClip("Walk", kWalk, false, 20, 12));
    c->AddState("Run", 0, true, GaitClip("Run", kRun, false, 42, 70));
    c->AddState("Shoot", 0, true, GaitClip("Shoot", kStand, true, 0, 0));
    c->AddState("ShootWalk", 0, true, GaitClip("ShootWalk", kWalk, true, 0, 0));
    c->AddState("GetIn", 0, false, GetInClip());
    c->SetDefaultState("Idle");
    // Walking starts above a slow shuffle and a run above a brisk walk; the bands overlap so a
    // speed on the line does not flip between two states every frame.
    c->AddAnyStateTransition("GetIn").If("getIn");
    c->AddTransition("Idle", "Shoot").If("aim");
    c->AddTransition("Idle", "Walk").Greater("speed", 0.4f);
    c->AddTransition("Walk", "ShootWalk").If("aim");
    c->AddTransition("Walk", "Idle").Less("speed", 0.25f);
    c->AddTransition("Walk", "Run").Greater("speed", 3.4f);
    // There is no running shot, so aiming drops a runner to ShootWalk; on lowering the gun they
    // pass through Walk before running again.
    c->AddTransition("Run", "ShootWalk").If("aim");
    c->AddTransition("Run", "Walk").Less("speed", 3.f);
    c->AddTransition("Shoot", "Idle").IfNot("aim");
    c->AddTransition("Shoot", "ShootWalk").Greater("speed", 0.4f);
    c->AddTransition("ShootWalk", "Walk").IfNot("aim");
    c->AddTransition("ShootWalk", "Shoot").Less("speed", 0.25f);
    // Both conditions must hold: the clip has finished and the person moves. Until then a seated
    // person keeps the last pose.
    c->AddTransition("GetIn", "Idle").Greater("speed", 0.4f).ExitTime(1.f);
    return c;
}

}  // namespace

engine::AnimatorControllerPtr PersonController() {
    static engine::RunStatic<engine::AnimatorControllerPtr> controller;
    // Held by reference so that the controller made below is stored for later calls.
    auto& c = controller.Get();
    if (!c) c = MakeController();
    return c;
}

engine::GameObject& BuildPerson(engine::Engine& e, engine::GameObject& parent, const shooter::FigureLook& look) {
    engine::Engine::BuildScope scope(e);
    MaterialOverrides cloth;
    for (auto [name, m] : {std::pair{"shirt", look.shirt}, std::pair{"trousers", look.trousers},
                           std::pair{"skin", look.skin}, std::pair{"boots", look.boots}})
        if (m) cloth[name] = m;
    BuiltModel built = BuildModel(e, "person", parent, {}, "Model", &cloth);
    engine::GameObject& model = *built.root;
    // The Animator sits on the model's root because the clip paths start at its child Hips.
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(PersonController());
    model.AddComponent<shooter::FigureMotion>();
    return model;
}

void UsePeopleForFigures() {
    shooter::SetFigureBuilder(
        [](engine::Engine& e, engine::GameObject& parent, const shooter::FigureLook& look) -> engine::GameObject& {
            return BuildPerson(e, parent, look);
        });
}

}  // namespace velmorin::models
