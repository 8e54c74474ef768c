#pragma once
// Sets the scene's sky and the environment texture for the chosen time of day when the scene starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

class MaterialSelection : public engine::Component {
public:
    /// Environment materials; element 0 is changed.
    std::vector<std::shared_ptr<engine::Material>> Envoirment;
    /// Textures; element 0 is used.
    std::vector<std::string> Night;
    std::vector<std::string> Day;
    std::shared_ptr<engine::Material> skyboxday;
    std::shared_ptr<engine::Material> skyboxnight;
    std::shared_ptr<engine::Material> skyboxsnow;

    void Start() override;
};

}  // namespace velmorin
