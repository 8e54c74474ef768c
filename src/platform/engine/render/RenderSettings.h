#pragma once
// The look of the scene as a whole: sky, fog and ambient light. Scenes set these while they are
// built (or when their objects are created); every scene load puts them back to the defaults below
// before the next scene is built, so a scene without a sky of its own never shows the last one's.
// The sky materials themselves are assets (Materials) and keep their values across loads.
#include <memory>

#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/render/Material.h"

namespace engine {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// The sky as the renderer draws it: a vertical gradient (top at the zenith, horizon, bottom below).
struct SkyGradient {
    Color top, horizon, bottom;
    /// Sharpness of the blend from the horizon to the top and bottom (1: even).
    float exponent = 1;
    bool operator==(const SkyGradient&) const = default;
};

class RenderSettings final : public System {
public:
    explicit RenderSettings(Engine& engine);

    /// The settings of the running engine.
    static RenderSettings& Get();

    /// A sky material ("Skybox/Gradient", or any material with a _Color for a plain sky); null draws
    /// the gradient below.
    std::shared_ptr<Material> skybox;
    SkyGradient skyGradient;

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    /// Exponential modes.
    float fogDensity = 0.01f;
    /// Linear mode: no fog up to the start distance, full fog from the end distance on.
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    Color ambientLight{0.36f, 0.38f, 0.42f, 1.f};
    float ambientIntensity = 1;
    /// The light that is the sun; empty: the brightest directional light.
    Ref<Light> sun;

    /// The sky to draw now: the skybox material's colours, else the gradient.
    SkyGradient Sky() const;
    /// How much of an object's colour the fog replaces at `distance` (0: none, 1: all fog colour), by
    /// the mode; 0 while fog is off.
    float FogAmount(float distance) const;

    static SkyGradient DefaultSky();
    void ResetToDefaults();
    void OnSceneUnloading() override { ResetToDefaults(); }
};

}  // namespace engine
