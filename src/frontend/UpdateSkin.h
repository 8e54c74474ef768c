#pragma once
// Puts a car material back to its plain white skin when a scene starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

class UpdateSkin : public engine::Component {
public:
    std::shared_ptr<engine::Material> carmat;
    std::string mat;
    std::vector<std::shared_ptr<engine::Material>> newMat;

    void Start() override;
};

}  // namespace velmorin
