#pragma once
// Stores the identifier of this game build (set in the scene) under "GameId".
#include <string>

#include "platform/engine/Component.h"

namespace velmorin {

class GameId : public engine::Component {
public:
    std::string gameid;

    void Awake() override;
};

}  // namespace velmorin
