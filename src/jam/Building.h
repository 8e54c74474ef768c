#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace velmorin {

/// A building around the lot: picks one of its textures at random when it starts.
class Building : public engine::Component {
public:
    std::vector<std::string> buildingmat;
    void Start() override;
};

}  // namespace velmorin
