#pragma once
// A route of the mode screen that leaves for a scene of its own (offroad, parking jam): shows the
// loading panel and loads the scene a moment later. A scene that is not in this build is logged and
// the player stays on the mode screen.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class ModeRoute : public engine::Component {
public:
    std::string sceneName;
    /// Seconds behind the loading panel before the load.
    float delay = 3.f;
    engine::Ref<engine::GameObject> loadingPanel;

    void Go();
    void Load();
    void OnDisable() override;
};

}  // namespace velmorin
