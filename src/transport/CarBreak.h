#pragma once
// A vehicle's brake lights, driven by the brake buttons through the level controller.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class CarBreak : public engine::Component {
public:
    engine::Ref<engine::GameObject> breaklights;

    void BreakOn();
    void BreakOff();
};

}  // namespace velmorin
