/*
 * Gives each rear wheel mount its own smoke, dust and splash emitters and drives them from the
 * car's motion. Awake finds the car and its body among the parents and creates the emitters with a
 * rate of zero. Update looks up the ground at intervals through Probe, then works out one rate per
 * effect, the same for every wheel. Smoke needs hard ground, dust loose ground and splash water,
 * so no two run at once. Emitters are made only in Awake, so rearWheels must be filled before it
 * runs.
 */
#include "world/models/WheelEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"
#include "world/Ground.h"

namespace velmorin::models {

using engine::Color;
using engine::ParticleSystem;
using engine::Vec3;

namespace {

ParticleSystem& Emitter(engine::GameObject& wheel, const char* name, Color colour, engine::ParticleRange size,
                        engine::ParticleRange life, engine::ParticleRange speed, float gravity, float grow, int most) {
    engine::GameObject& o = wheel.engine().CreateObject(name, &wheel);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = true;
    ps.loop = true;
    ps.rateOverTime = 0;  // set each frame by how hard the wheel works
    // World space leaves particles where they were born, so they trail behind the car instead of
    // riding along with the wheel.
    ps.simulationSpace = engine::ParticleSimulationSpace::World;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.25f;
    ps.startColor = colour;
    ps.startSize = size;
    ps.startLifetime = life;
    ps.startSpeed = speed;
    ps.gravityModifier = gravity;
    ps.endSizeFactor = grow;
    ps.endAlphaFactor = 0;
    ps.maxParticles = most;
    return ps;
}

// The emitter may have been destroyed since Awake, in which case the rate is dropped.
void Rate(const engine::Ref<ParticleSystem>& ps, float rate) {
    if (ParticleSystem* p = ps.Get()) p->rateOverTime = rate;
}

}  // namespace

void WheelEffects::Awake() {
    car_ = gameObject().GetComponentInParent<vehicle::VehicleController>();
    body_ = gameObject().GetComponentInParent<engine::Rigidbody>();
    for (const auto& ref : rearWheels) {
        engine::GameObject* w = ref.Get();
        // Empty mounts are skipped, so wheels_ can be shorter than rearWheels and the two must not
        // be matched by index.
        if (!w) continue;
        Wheel wheel;
        wheel.smoke = &Emitter(*w, "TyreSmoke", {0.9f, 0.9f, 0.9f, 0.75f}, {0.4f, 0.7f}, {0.9f, 1.6f},
                               {0.3f, 1.2f}, -0.04f, 4.f, 90);
        wheel.dust = &Emitter(*w, "Dust", groundColour_, {0.3f, 0.55f}, {0.8f, 1.4f}, {0.5f, 1.8f}, -0.02f, 3.5f, 70);
        wheel.splash = &Emitter(*w, "Splash", {0.85f, 0.92f, 1.f, 0.7f}, {0.12f, 0.3f}, {0.4f, 0.8f}, {2.5f, 4.5f},
                                1.f, 1.5f, 80);
        wheels_.push_back(wheel);
    }
}

// Gives one answer for the whole car. Water under any rear wheel wins; otherwise the first wheel
// whose ray finds ground decides. The colour is written only for Loose, so the caller must fill it
// beforehand.
WheelEffects::Ground WheelEffects::Probe(Color* colour) {
    // Water volumes first: most have no solid surface for the ray to meet.
    for (const auto& ref : rearWheels)
        if (const engine::GameObject* w = ref.Get(); w && world::Water::Under(w->transform().position()))
            return Ground::Water;
    for (const auto& ref : rearWheels) {
        const engine::GameObject* w = ref.Get();
        if (!w) continue;
        // From the hub down: the hub is inside the car's own box (or below it), and a ray that starts
        // inside a box is not stopped by it, so the first hit is the ground.
        engine::RaycastHit hit;
        // A miss within 1.5 units, or a hit on the car's own body, passes the question to the next
        // wheel. If no wheel finds ground the result is Hard.
        if (!engine::Physics::Get().Raycast(w->transform().position(), Vec3(0, -1, 0), hit, 1.5f, engine::kAllLayers,
                                            engine::QueryTriggers::Ignore) ||
            !hit.collider || (hit.rigidbody && hit.rigidbody == body_.Get()))
            continue;
        // The surface is what its renderer draws; a collider without one is hard ground.
        const engine::Renderer* r = hit.collider->gameObject().GetComponent<engine::Renderer>();
        const auto m = r ? r->sharedMaterial() : nullptr;
        if (!m) return Ground::Hard;
        const std::string& t = m->mainTexture();
        if (t == "water") return Ground::Water;
        if (t == "dirt" || t == "sand" || t == "gravel" || t == "snow") {
            *colour = m->color();
            return Ground::Loose;
        }
        return Ground::Hard;
    }
    return Ground::Hard;
}

void WheelEffects::Update() {
    const vehicle::VehicleController* car = car_.Get();
    const engine::Rigidbody* body = body_.Get();
    if (!car || !body || wheels_.empty()) return;
    const float dt = engine::GameTime().deltaTime();
    // The counter starts at 1, already past 0.15, so the first Update that gets here probes at
    // once.
    sinceProbe_ += dt;
    if (sinceProbe_ >= 0.15f) {
        sinceProbe_ = 0;
        Color c = groundColour_;
        ground_ = Probe(&c);
        // groundColour_ keeps the raw material colour, not the lightened one, so this comparison
        // holds and the emitters are recoloured only when the ground's colour changes.
        if (ground_ == Ground::Loose && !(c == groundColour_)) {
            // The dust takes the ground's colour, a little lighter.
            groundColour_ = c;
            // A channel of 0.6 becomes 0.77; one of 0.9 would reach 1.115 and is held at 1.
            const Color dust{std::min(1.f, c.r * 1.15f + 0.08f), std::min(1.f, c.g * 1.15f + 0.08f),
                             std::min(1.f, c.b * 1.15f + 0.08f), 0.5f};
            for (const Wheel& w : wheels_)
                if (ParticleSystem* p = w.dust.Get()) p->startColor = dust;
        }
    }
    const Vec3 v = body->velocity();
    // Vertical motion is left out, so a falling car does not count as a fast one.
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    const float sideways = std::abs(glm::dot(v, car->transform().right()));
    const float forward = std::abs(glm::dot(v, car->transform().forward()));
    // Rubber burns on hard ground: a hard stop from speed, a handbrake turn, a slide.
    smoking_ = ground_ == Ground::Hard &&
               ((car->brakeInput > 0.6f && forward > 6.f) || (car->handbrakeInput > 0.5f && speed > 4.f) || sideways > 3.5f);
    // At speed 10 this gives 42 particles a second; from speed 20 upwards it stays at 62.
    const float smoke = smoking_ ? 22.f + 2.f * std::min(speed, 20.f) : 0.f;
    const float dust = ground_ == Ground::Loose && speed > 2.5f ? 4.f * std::min(speed, 20.f) : 0.f;
    const float splash = ground_ == Ground::Water && speed > 1.f ? 6.f * std::min(speed, 15.f) : 0.f;
    for (const Wheel& w : wheels_) {
        Rate(w.smoke, smoke);
        Rate(w.dust, dust);
        Rate(w.splash, splash);
    }
}

}  // namespace velmorin::models
