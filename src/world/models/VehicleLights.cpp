#include "world/models/VehicleLights.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"

namespace velmorin::models {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

engine::Color Scaled(const engine::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

/// A soft warm glow (one steady billboard) at `at` on `parent`, hidden until the lamps shine.
engine::GameObject& Glow(engine::GameObject& parent, engine::Vec3 at) {
    engine::GameObject& o = parent.engine().CreateObject("HeadlightGlow", &parent);
    o.transform().localPosition = at;
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    // A still particle every half second that lives a second: two overlap, the glow never blinks out.
    ps.rateOverTime = 0.f;
    ps.duration = 0.5f;
    ps.bursts = {engine::ParticleBurst{0.f, 1}};
    ps.maxParticles = 3;
    ps.startLifetime = {1.05f};
    ps.startSpeed = {0.f};
    ps.startSize = {0.9f};
    ps.shape = engine::ParticleShape::Point;
    ps.startColor = {1.f, 0.95f, 0.75f, 0.55f};
    o.SetActive(false);
    return o;
}

}  // namespace

void VehicleLights::Awake() {
    car_ = gameObject().GetComponentInParent<vehicle::VehicleController>();
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        // Which slots hold lamps, by the recipe's material names, before the copies are made.
        std::vector<std::pair<size_t, std::vector<Lamp>*>> slots;
        const auto& shared = r->sharedMaterials();
        for (size_t i = 0; i < shared.size(); ++i) {
            if (!shared[i]) continue;
            const std::string& n = shared[i]->name();
            if (EndsWith(n, "/taillight")) slots.push_back({i, &tail_});
            else if (EndsWith(n, "/lightred")) slots.push_back({i, &red_});
            else if (EndsWith(n, "/lightblue")) slots.push_back({i, &blue_});
            else if (EndsWith(n, "/headlight")) slots.push_back({i, &head_});
        }
        if (slots.empty()) continue;
        for (auto [i, list] : slots) {
            if (list != &head_ || !r->drawMesh()) continue;
            // A glow a little before the middle of the lamps on each side of the car.
            const engine::MeshGeometry g = r->drawMesh()->BuildGeometry();
            if (i >= g.submeshes.size()) continue;
            engine::Vec3 sum[2] = {engine::Vec3(0.f), engine::Vec3(0.f)};
            engine::Vec3 front[2] = {engine::Vec3(-1e9f), engine::Vec3(-1e9f)};
            int n[2] = {0, 0};
            const engine::SubMesh& sm = g.submeshes[i];
            for (uint32_t k = 0; k < sm.indexCount; ++k) {
                const engine::Vec3 p = g.positions[g.indices[sm.firstIndex + k]];
                const int side = p.x < 0 ? 0 : 1;
                sum[side] += p;
                front[side].z = std::max(front[side].z, p.z);
                ++n[side];
            }
            for (int side = 0; side < 2; ++side)
                if (n[side] > 0) {
                    engine::Vec3 at = sum[side] / float(n[side]);
                    at.z = front[side].z + 0.12f;
                    glows_.emplace_back(Glow(r->gameObject(), at));
                }
        }
        // Only the lamps get copies: the paint stays the shared one the outfit screen changes.
        std::vector<std::shared_ptr<engine::Material>> mats = shared;
        for (auto [i, list] : slots) {
            mats[i] = shared[i]->Clone();
            const std::shared_ptr<engine::Material>& m = mats[i];
            const engine::Color base = m->HasProperty(engine::kEmissionColorProperty) ? m->emissionColor()
                                                                                       : engine::Color{0, 0, 0, 1};
            const engine::Color colour = m->color();
            if (list == &head_) {
                // The recipe's look by day; bright and warm when switched on.
                list->push_back({m, colour, {1.f, 1.f, 0.95f, 1}, base, {1.6f, 1.55f, 1.3f, 1}});
            } else if (list == &tail_) {
                // Dim when the brakes are off, a strong red glow when they are on.
                list->push_back({m, colour, colour, Scaled(base, 0.6f),
                                 {colour.r * 1.6f, colour.g * 0.5f + 0.02f, colour.b * 0.5f + 0.02f, 1}});
            } else {
                // A dark lens between flashes.
                list->push_back({m, Scaled(colour, 0.3f), colour, Scaled(colour, 0.02f), Scaled(colour, 1.8f)});
            }
        }
        r->SetSharedMaterials(std::move(mats));
    }
}

void VehicleLights::Show(std::vector<Lamp>& lamps, bool on) {
    for (Lamp& l : lamps) {
        l.material->SetColor(on ? l.colourOn : l.colourOff);
        l.material->SetEmissionColor(on ? l.on : l.off);
    }
}

void VehicleLights::Update() {
    bool braking = false;
    if (const vehicle::VehicleController* c = car_.Get()) {
        const float v = c->forwardSpeed();  // km/h
        braking = c->brakeInput > 0.05f || c->handbrakeInput > 0.5f || (std::abs(v) > 2.f && c->throttleInput * v < -0.05f);
    }
    if (braking != braking_ || !started_) Show(tail_, braking);
    braking_ = braking;
    if (headlights != headLit_ || !started_) {
        Show(head_, headlights);
        for (const auto& g : glows_)
            if (engine::GameObject* o = g.Get()) o->SetActive(headlights);
    }
    headLit_ = headlights;

    // 0: both dark, 1: red lit, 2: blue lit.
    int beacon = 0;
    if (flashing && (!red_.empty() || !blue_.empty())) {
        phase_ = std::fmod(phase_ + engine::GameTime().deltaTime() * flashRate, 2.f);
        beacon = phase_ < 1.f ? 1 : 2;
    }
    if (beacon != beacon_ || !started_) {
        Show(red_, beacon == 1);
        Show(blue_, beacon == 2);
    }
    beacon_ = beacon;
    started_ = true;
}

}  // namespace velmorin::models
