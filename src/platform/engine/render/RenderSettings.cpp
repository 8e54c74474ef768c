/*
 * Holds the scene-wide look and works out from it the sky colours and the fog strength. The
 * constructor and each scene unload go through the same reset, so both start from equal values.
 * Sky() and FogAmount() compute from the current fields on each call and cache nothing, so a
 * changed field counts from the next call.
 */
#include "platform/engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Light.h"

namespace engine {

RenderSettings::RenderSettings(Engine& engine) : System(engine) {
    ResetToDefaults();
}

RenderSettings& RenderSettings::Get() {
    return Engine::Current().GetSystem<RenderSettings>();
}

SkyGradient RenderSettings::DefaultSky() {
    return {{0.25f, 0.47f, 0.85f, 1.f}, {0.75f, 0.85f, 0.95f, 1.f}, {0.45f, 0.45f, 0.42f, 1.f}, 1.f};
}

void RenderSettings::ResetToDefaults() {
    // Keep in step with the member initialisers above.
    skybox.reset();
    skyGradient = DefaultSky();
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientLight = {0.36f, 0.38f, 0.42f, 1.f};
    ambientIntensity = 1;
    sun.Reset();
}

SkyGradient RenderSettings::Sky() const {
    if (!skybox) return skyGradient;
    const Material& m = *skybox;
    // Either top or horizon marks a gradient material; properties it lacks keep the value from
    // skyGradient. Bottom or exponent alone do not count, and such a material falls through to the
    // plain colour test.
    if (m.HasProperty(kSkyTopProperty) || m.HasProperty(kSkyHorizonProperty)) {
        SkyGradient g = skyGradient;
        if (m.HasProperty(kSkyTopProperty)) g.top = m.GetColor(kSkyTopProperty);
        if (m.HasProperty(kSkyHorizonProperty)) g.horizon = m.GetColor(kSkyHorizonProperty);
        if (m.HasProperty(kSkyBottomProperty)) g.bottom = m.GetColor(kSkyBottomProperty);
        if (m.HasProperty(kSkyExponentProperty)) g.exponent = m.GetFloat(kSkyExponentProperty);
        return g;
    }
    if (m.HasProperty(kColorProperty)) {
        const Color c = m.GetColor(kColorProperty);
        return {c, c, c, 1.f};
    }
    return skyGradient;
}

float RenderSettings::FogAmount(float distance) const {
    if (!fog) return 0;
    distance = std::max(distance, 0.f);
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Avoids dividing by zero or a negative span: fog becomes a hard step at the end
            // distance. Otherwise, with 0 and 300, distance 75 gives 0.25.
            if (span <= 0) return distance >= fogEndDistance ? 1.f : 0.f;
            return std::clamp((distance - fogStartDistance) / span, 0.f, 1.f);
        }
        case FogMode::Exponential:
            return 1.f - std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            // With density 0.01, distance 100 gives d = 1 and a fog amount of about 0.63.
            const float d = fogDensity * distance;
            return 1.f - std::exp(-d * d);
        }
    }
    return 0;
}

}  // namespace engine
