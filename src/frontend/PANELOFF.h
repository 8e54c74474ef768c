#pragma once
// Shows a message object for two seconds.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class PANELOFF : public engine::Component {
public:
    engine::Ref<engine::GameObject> message;

    void messageshow();
    void messageoff();
};

}  // namespace velmorin
