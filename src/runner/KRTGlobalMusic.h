#pragma once
// Background music that lives on across scene loads: a second copy (the next scene's) removes itself.
#include <string>

#include "platform/engine/Component.h"

namespace velmorin {

class KRTGlobalMusic final : public engine::Component {
public:
    std::string musicTag = "Music";
    float instanceTime = 0;

    void Awake() override;
    void Start() override;
};

}  // namespace velmorin
