/*
 * Builds a person out of plain meshes hung on joints, or passes the work to a builder set earlier,
 * and then keeps it moving. BuildFigure records the joints it makes in the FigureMotion on the
 * model's root, and Swing later turns those same joints. Each unpaused Update measures ground
 * speed first, stops there for a dead enemy, and otherwise feeds that speed to the Animator or,
 * without one, to Swing. A builder has to be set before BuildFigure runs, since figures already
 * built are not touched.
 */
#include "platform/shooter/Figure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/Hooks.h"

namespace shooter {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;

namespace {

std::shared_ptr<engine::Material> Colour(const char* name, engine::Color c) {
    return engine::Materials::Define(name, "Standard", [&](engine::Material& m) { m.SetColor(c); });
}

// An empty pivot, placed in the parent's space. Turning it swings everything below it, so limbs
// bend at their ends and not at the middle of a mesh.
GameObject& Joint(engine::Engine& e, const char* name, GameObject& parent, Vec3 at) {
    GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    return o;
}

GameObject& Part(engine::Engine& e, const char* name, GameObject& parent, std::shared_ptr<const Mesh> mesh,
                 const std::shared_ptr<engine::Material>& m, Vec3 at, Vec3 euler = Vec3(0.f)) {
    GameObject& o = Joint(e, name, parent, at);
    o.transform().SetLocalEulerAngles(euler);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(m);
    return o;
}

// Sets the whole local rotation, so a joint turned here loses any y or z angle. An empty reference
// is skipped, which lets a figure leave some joints unset.
void Turn(const engine::Ref<GameObject>& o, float x) {
    if (GameObject* g = o.Get()) g->transform().SetLocalEulerAngles(Vec3(x, 0, 0));
}

}  // namespace

FigureLook FigureLook::Default() {
    // The values follow the member order of FigureLook: shirt, trousers, skin, boots. Reordering
    // the members would swap the garments without a compile error.
    return {Colour("Shooter/Jacket", {0.26f, 0.28f, 0.22f, 1}), Colour("Shooter/Trousers", {0.30f, 0.30f, 0.33f, 1}),
            Colour("Shooter/Skin", {0.80f, 0.60f, 0.46f, 1}), Colour("Shooter/Boots", {0.09f, 0.08f, 0.08f, 1})};
}

namespace {
engine::RunStatic<FigureBuilder> figureBuilder;
}

void SetFigureBuilder(FigureBuilder builder) { figureBuilder.Get() = std::move(builder); }

GameObject& BuildFigure(engine::Engine& e, GameObject& parent, const FigureLook& look) {
    if (const FigureBuilder& build = figureBuilder.Get()) {
        GameObject& model = build(e, parent, look);
        // A motion added here has none of its limb references filled in, so Swing would move
        // nothing; such a model needs an Animator to be seen walking.
        if (!model.GetComponent<FigureMotion>()) model.AddComponent<FigureMotion>();
        return model;
    }
    engine::Engine::BuildScope scope(e);
    GameObject& model = Joint(e, "Model", parent, Vec3(0.f));
    GameObject& hips = Joint(e, "Hips", model, {0, 0.95f, 0});
    auto& motion = model.AddComponent<FigureMotion>();
    // The legs hang from the pelvis and the arms from the torso, so each garment is one branch.
    GameObject& pelvis = Part(e, "Pelvis", hips, Mesh::Box({0.36f, 0.2f, 0.22f}), look.trousers, {0, 0, 0});
    for (int side : {-1, 1}) {
        const float x = 0.11f * float(side);
        GameObject& leg = Joint(e, side < 0 ? "LegL" : "LegR", pelvis, {x, -0.05f, 0});
        Part(e, "Thigh", leg, Mesh::Capsule(0.085f, 0.48f, 10), look.trousers, {0, -0.22f, 0});
        // The thigh mesh is centred halfway between hip and knee (-0.22 of -0.44), so changing the
        // leg's length means moving both.
        GameObject& knee = Joint(e, "Knee", leg, {0, -0.44f, 0});
        Part(e, "Shin", knee, Mesh::Capsule(0.075f, 0.46f, 10), look.trousers, {0, -0.2f, 0});
        // Down the chain the boot's centre is at 0.95 - 0.05 - 0.44 - 0.41 = 0.05, so a box 0.1
        // tall stands exactly on the model's origin. A change to one of these offsets has to be
        // made up in another, or the figure floats or sinks.
        Part(e, "Boot", knee, Mesh::Box({0.13f, 0.1f, 0.26f}), look.boots, {0, -0.41f, 0.05f});
        (side < 0 ? motion.legL : motion.legR) = &leg;
        (side < 0 ? motion.kneeL : motion.kneeR) = &knee;
    }
    GameObject& torso = Part(e, "Torso", hips, Mesh::Box({0.44f, 0.56f, 0.25f}), look.shirt, {0, 0.36f, 0});
    Part(e, "Belt", hips, Mesh::Box({0.45f, 0.06f, 0.26f}), look.boots, {0, 0.1f, 0});
    Part(e, "Neck", hips, Mesh::Cylinder(0.06f, 0.1f, 8), look.skin, {0, 0.68f, 0});
    Part(e, "Head", hips, Mesh::Sphere(0.13f, 12), look.skin, {0, 0.82f, 0});
    for (int side : {-1, 1}) {
        const float x = 0.29f * float(side);
        // The shoulder is relative to the torso's centre, which puts it 0.95 + 0.36 + 0.24 = 1.55
        // above the feet.
        GameObject& arm = Joint(e, side < 0 ? "ArmL" : "ArmR", torso, {x, 0.24f, 0});
        Part(e, "UpperArm", arm, Mesh::Capsule(0.065f, 0.32f, 10), look.shirt, {0, -0.14f, 0});
        GameObject& elbow = Joint(e, "Elbow", arm, {0, -0.29f, 0});
        Part(e, "Forearm", elbow, Mesh::Capsule(0.055f, 0.3f, 10), look.shirt, {0, -0.13f, 0});
        Part(e, "Hand", elbow, Mesh::Sphere(0.055f, 8), look.skin, {0, -0.29f, 0});
        (side < 0 ? motion.armL : motion.armR) = &arm;
        (side < 0 ? motion.elbowL : motion.elbowR) = &elbow;
    }
    return model;
}

void FigureMotion::Awake() {
    // These are looked up once, so the body and the enemy must already be in place above the
    // figure, and the Animator on the model itself, when it wakes.
    body_ = gameObject().GetComponentInParent<engine::Rigidbody>();
    enemy_ = gameObject().GetComponentInParent<EnemyAI>();
    animator_ = gameObject().GetComponent<engine::Animator>();
}

void FigureMotion::GetIn() {
    if (engine::Animator* a = animator_.Get()) a->SetTrigger("getIn");
}

void FigureMotion::Update() {
    engine::Animator* animator = animator_.Get();
    if (ShooterHooks::Paused()) {
        // Freezes the clip in mid-step; the rate is set afresh at the end of the next update that
        // gets that far.
        if (animator) animator->speed = 0;
        return;
    }
    const float dt = engine::GameTime().deltaTime();
    // Over the ground: the body's velocity, or the figure's own steps when something else moves it
    // (a passenger walked along a path).
    const Vec3 at = transform().position();
    if (engine::Rigidbody* rb = body_.Get()) {
        const Vec3 v = rb->velocity();
        // Height is left out, so falling or jumping does not make the legs run.
        speed_ = std::sqrt(v.x * v.x + v.z * v.z);
    } else if (measured_ && dt > 0) {
        // The first update has no earlier position, and measuring from the zero default would give
        // a huge speed. With a zero dt the last speed stands.
        const Vec3 d = at - lastPosition_;
        speed_ = std::sqrt(d.x * d.x + d.z * d.z) / dt;
    }
    lastPosition_ = at;
    measured_ = true;
    if (const EnemyAI* ai = enemy_.Get(); ai && ai->isDead()) {
        if (animator) animator->SetEnabled(false);  // it keeps the pose it fell in
        return;
    }
    if (!animator) {
        // Update returns before this for a dead enemy, so a figure without an Animator also stays
        // in its last pose.
        Swing(dt);
        return;
    }
    animator->SetFloat("speed", speed_);
    animator->SetBool("aim", aiming);
    // The steps keep pace with the ground: the clips are made for 1.4 m/s walking, 4.5 m/s running.
    if (animator->IsName("Walk") || animator->IsName("ShootWalk")) animator->speed = std::clamp(speed_ / 1.4f, 0.6f, 1.8f);
    else if (animator->IsName("Run")) animator->speed = std::clamp(speed_ / 4.5f, 0.7f, 1.6f);
    else animator->speed = 1;
}

void FigureMotion::Swing(float dt) {
    const float speed = speed_;
    // Scales every swing, reaching full size at 3 m/s. At 1.5 m/s it is 0.5, so a stride of 32
    // swings the legs 16 degrees each way; at rest it is 0 and the limbs hang still though the
    // phase runs on.
    const float walk = std::clamp(speed / 3.f, 0.f, 1.f);
    // Wrapped at one full turn, so the phase stays small and precise however long the figure
    // lives.
    phase_ = std::fmod(phase_ + dt * (2.f + speed * 1.6f), 6.2831853f);
    const float s = std::sin(phase_);
    Turn(legL, s * stride * walk);
    Turn(legR, -s * stride * walk);
    // A knee bends only in the half of the cycle when its own leg is swung forward (a negative
    // angle), and stays straight in the other half.
    Turn(kneeL, std::max(0.f, -s) * 45.f * walk);
    Turn(kneeR, std::max(0.f, s) * 45.f * walk);
    if (aiming) {
        // Both hands up on the gun, pointing where the figure faces.
        Turn(armR, -85.f);
        Turn(elbowR, -5.f);
        Turn(armL, -70.f);
        Turn(elbowL, -35.f);
    } else {
        // Each arm goes against the leg on its own side, at 0.8 of its swing.
        Turn(armL, -s * stride * 0.8f * walk);
        Turn(armR, s * stride * 0.8f * walk);
        Turn(elbowL, -10.f - 15.f * walk);
        Turn(elbowR, -10.f - 15.f * walk);
    }
}

}  // namespace shooter
