#include "world/models/VehicleLights.h"

#include <cmath>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"

namespace velmorin::models {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

engine::Color Scaled(const engine::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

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
        }
        if (slots.empty()) continue;
        // Only the lamps get copies: the paint stays the shared one the outfit screen changes.
        std::vector<std::shared_ptr<engine::Material>> mats = shared;
        for (auto [i, list] : slots) {
            mats[i] = shared[i]->Clone();
            const std::shared_ptr<engine::Material>& m = mats[i];
            const engine::Color base = m->HasProperty(engine::kEmissionColorProperty) ? m->emissionColor()
                                                                                       : engine::Color{0, 0, 0, 1};
            const engine::Color colour = m->color();
            if (list == &tail_) {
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
