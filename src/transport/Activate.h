#pragma once
// Checkpoint chain: when this checkpoint's object goes off, the next one comes on.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class Activate : public engine::Component {
public:
    engine::Ref<engine::GameObject> checkPoint;
    /// The last checkpoint of its chain.
    bool isLast = false;
    void OnDisable() override;
};

}  // namespace velmorin
