#pragma once
// Starts the game's driving music when the runner scene starts, through the game's sound manager
// (the menu starts its own music again on the way back).
#include "platform/engine/Component.h"

namespace velmorin {

class RunnerMusic final : public engine::Component {
public:
    /// Which of the sound manager's game tracks plays.
    int track = 0;

    void Start() override;
};

}  // namespace velmorin
