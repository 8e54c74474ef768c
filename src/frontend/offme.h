#pragma once
// Hides its own object one second after each time it is shown.
#include "platform/engine/Component.h"

namespace velmorin {

class offme : public engine::Component {
public:
    void OnEnable() override;
    void offnow();
};

}  // namespace velmorin
