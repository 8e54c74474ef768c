/*
 * Builds particle effects and runs the two components that steer them. Confetti and Glint create
 * child objects, while SparkBurst adds its system to the object it is given. Glints moves one
 * shared emitter from pickup to pickup and emits by hand; ConfettiWithPanel shows and hides a pair
 * of throwers along with a panel. ConfettiOnPanel wires that pair up, and the throwers stay hidden
 * until the panel is seen open.
 */
#include "world/Effects.h"

#include <algorithm>
#include <array>

#include "platform/engine/render/Camera.h"
#include "world/Build.h"

namespace velmorin::world {

GameObject& Confetti(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, Vec3 euler) {
    GameObject& confetti = Empty(e, name, parent, pos);
    confetti.transform().SetLocalEulerAngles(euler);
    static const std::array<Color, 4> colours = {
        {{1, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.95f, 0.45f, 1}}};
    // Each colour gets a system of its own; four at 40 pieces a second make 160 a second in all.
    for (const Color& c : colours) {
        auto& ps = Empty(e, "Pieces", &confetti).AddComponent<engine::ParticleSystem>();
        ps.startColor = c;
        ps.startLifetime = {1.5f, 2.5f};
        ps.startSpeed = {9.f, 14.f};
        ps.startSize = {0.25f, 0.4f};
        ps.rateOverTime = 40.f;
        // Pieces already in the air stay on their own path when the thrower moves with the camera.
        ps.simulationSpace = engine::ParticleSimulationSpace::World;
        ps.shapeAngle = 40;
        ps.gravityModifier = 0.6f;
    }
    confetti.SetActive(false);
    return confetti;
}

engine::ParticleSystem& SparkBurst(GameObject& o, Color color, int count, float speed, float life) {
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.loop = false;
    ps.duration = 0.2f;
    // With no steady rate and no loop, all the particles come from the single burst at time zero.
    ps.rateOverTime = 0;
    ps.bursts = {engine::ParticleBurst{0.f, count}};
    ps.startColor = color;
    // Speed and life are upper ends: a speed of 8 gives 4 to 8, and a life of 1 gives 0.6 to 1 s.
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startLifetime = {life * 0.6f, life};
    ps.startSize = {0.12f, 0.3f};
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.3f;
    ps.endSizeFactor = 0.2f;
    ps.endAlphaFactor = 0;
    ps.gravityModifier = 0.4f;
    return ps;
}

Glints& Glint(engine::Engine& e, GameObject& parent, const std::vector<GameObject*>& pickups, float radius,
              Color color) {
    GameObject& o = Empty(e, "Glints", &parent);
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.startColor = color;
    // Nothing is emitted by itself; Glints::Update asks for each twinkle.
    ps.rateOverTime = 0;
    // One emitter serves all the pickups, so live twinkles must stay behind when it jumps to the
    // next one.
    ps.simulationSpace = engine::ParticleSimulationSpace::World;
    ps.startLifetime = {0.35f, 0.6f};
    ps.startSpeed = {0.1f, 0.4f};
    ps.startSize = {0.35f, 0.6f};
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = radius;
    ps.endSizeFactor = 0;
    auto& g = o.AddComponent<Glints>();
    for (GameObject* p : pickups) g.pickups.emplace_back(p);
    // Room for every twinkle alive at once (each lives up to 0.6 s).
    ps.maxParticles = std::max(8, static_cast<int>(pickups.size() * g.perPickup * 0.6f) + 8);
    return g;
}

void Glints::Update() {
    auto* ps = GetComponent<engine::ParticleSystem>();
    if (!ps || pickups.empty()) return;
    // Fractions of a twinkle add up across frames. With 10 pickups and perPickup at 0.5, a frame
    // of 0.02 s adds 0.1, so one twinkle falls due about every 10 frames.
    owed_ += engine::GameTime().deltaTime() * perPickup * static_cast<float>(pickups.size());
    // At most one visit round the list per frame; a taken (hidden) pickup is passed over.
    for (size_t tries = 0; owed_ >= 1.f && tries < pickups.size(); ++tries) {
        // The early return on an empty list also keeps this from dividing by zero.
        next_ = (next_ + 1) % pickups.size();
        GameObject* p = pickups[next_].Get();
        if (!p || !p->activeInHierarchy()) continue;
        transform().SetPosition(p->transform().position());
        ps->Emit(1);
        owed_ -= 1.f;
    }
    // Caps the carry-over, so a long frame or a spell with all pickups hidden does not end in a
    // flood of twinkles.
    owed_ = std::min(owed_, 1.f);
}

void ConfettiWithPanel::LateUpdate() {
    GameObject* p = panel.Get();
    const bool open = p && p->activeInHierarchy();
    // Acts only when the panel's visibility changes, so the throwers are placed once per opening.
    if (open == shown_) return;
    shown_ = open;
    // Without a main camera the throwers still show, at the pose they last had.
    engine::Camera* cam = open ? engine::Camera::main() : nullptr;
    for (GameObject* thrower : {left.Get(), right.Get()}) {
        if (!thrower) continue;
        if (cam) {
            // Carried by the camera, so they fly across whatever view the panel opens over.
            const float side = thrower == left.Get() ? -1.f : 1.f;
            thrower->transform().SetParent(&cam->transform(), false);
            // Set after the change of parent, since these values are in the camera's axes. The two
            // mirror each other: left at x -4.5 with yaw 90, right at x 4.5 with yaw -90.
            thrower->transform().localPosition = Vec3(side * 4.5f, -4.f, 7.f);
            thrower->transform().SetLocalEulerAngles({-68.f, side * -90.f, 0.f});
        }
        thrower->SetActive(open);
    }
}

ConfettiWithPanel& ConfettiOnPanel(engine::Engine& e, GameObject& parent, GameObject& panel) {
    auto& watch = parent.AddComponent<ConfettiWithPanel>();
    watch.panel = engine::Ref<GameObject>(panel);
    // This pose is only a start; opening the panel replaces it when there is a main camera.
    watch.left = engine::Ref<GameObject>(Confetti(e, "ConfettiLeft", &parent, {}, {-90, 0, 0}));
    watch.right = engine::Ref<GameObject>(Confetti(e, "ConfettiRight", &parent, {}, {-90, 0, 0}));
    // A panel may stop the game's clock; the paper flies on.
    for (GameObject* thrower : {watch.left.Get(), watch.right.Get()})
        for (auto* ps : thrower->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->useUnscaledTime = true;
    return watch;
}

}  // namespace velmorin::world
