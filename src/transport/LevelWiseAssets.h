#pragma once
// Switches the shared scenery (airport, offroad area, planes, sky) to suit the level being played.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

class LevelWiseAssets : public engine::Component {
public:
    engine::Ref<engine::GameObject> Airport;
    engine::Ref<engine::GameObject> offroad;
    engine::Ref<engine::GameObject> planefail;
    engine::Ref<engine::GameObject> otherplane;
    /// Sky materials; at least two.
    std::vector<std::shared_ptr<engine::Material>> Skyboxes;

    void Start() override;
    /// Sets the scenery for one level index.
    void Apply(int level);
};

}  // namespace velmorin
