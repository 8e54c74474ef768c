#pragma once
// The plain reload button: loads the running scene again at once, by its build index.
#include "platform/engine/Component.h"

namespace velmorin {

class reload final : public engine::Component {
public:
    void RestartScene();
};

}  // namespace velmorin
