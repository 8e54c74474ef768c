#pragma once
// Loads a named scene a fixed delay after its own scene starts (splash and start-up screens).
#include <string>

#include "platform/engine/Component.h"

namespace velmorin {

class Sceneload : public engine::Component {
public:
    /// The scene to load.
    std::string Scenename;
    /// Seconds of game time after the scene starts.
    float Delay = 3.f;

    void Start() override;
    /// Loads Scenename once and drops any further pending load of this component.
    void Loadscene();
};

}  // namespace velmorin
