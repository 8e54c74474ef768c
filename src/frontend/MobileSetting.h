#pragma once
// Shows or hides one object on request (the settings panel's driving-controls page).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class MobileSetting : public engine::Component {
public:
    engine::Ref<engine::GameObject> mobile;

    void EnableMobile();
    void DisableMobile();
};

}  // namespace velmorin
