#pragma once
// Gives an offroad scene the environment the player chose on the offroad card: ground, rocks and sky.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

class materialinv : public engine::Component {
public:
    /// The shared ground material and its three sources.
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Material> Snow;
    std::shared_ptr<engine::Material> Forest;
    std::shared_ptr<engine::Material> Desert;
    /// The shared rock material and its three sources.
    std::shared_ptr<engine::Material> Rock;
    std::shared_ptr<engine::Material> SnowR;
    std::shared_ptr<engine::Material> ForestR;
    std::shared_ptr<engine::Material> DesertR;
    int Selected_Vehicles = 0;
    int Level_Index = 0;
    /// Skies: 0 snow, 1 forest, 2 desert.
    std::vector<std::shared_ptr<engine::Material>> skybox;
    /// The shader the ground material is given.
    std::string mat = "Standard";

    void Awake() override;
};

}  // namespace velmorin
