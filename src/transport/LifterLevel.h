#pragma once
// Switches an object on when the lifter level's object is switched off.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class LifterLevel : public engine::Component {
public:
    /// May be empty.
    engine::Ref<engine::GameObject> EnableObject;
    void OnDisable() override;
};

}  // namespace velmorin
