#pragma once
// The Yes and No buttons of the quit confirmation panel (the component sits on the panel).
#include "platform/engine/Component.h"

namespace velmorin {

class QuitListner : public engine::Component {
public:
    void OnPress_Yes();
    void OnPress_No();
};

}  // namespace velmorin
