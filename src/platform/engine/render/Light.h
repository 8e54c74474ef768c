#pragma once
// Lights. The sun of a scene is a directional light shining along its object's forward axis; the
// ambient colour is a scene setting (RenderSettings).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class RenderWorld;

enum class LightType { Directional, Point };

class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    /// Point lights: the distance at which the light has faded out, in metres.
    float range = 10;
    bool castShadows = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
};

}  // namespace engine
