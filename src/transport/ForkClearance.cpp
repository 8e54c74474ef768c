#include "transport/ForkClearance.h"

#include <algorithm>

#include "platform/engine/physics/Collider.h"

namespace velmorin {

void ForkClearance::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("loading") || !fork) return;
    raising = true;
}

void ForkClearance::FixedUpdate() {
    if (!raising) return;
    ForkController* fc = fork.Get();
    engine::GameObject* carriage = fc ? fc->fork.Get() : nullptr;
    if (!carriage) {
        raising = false;
        return;
    }
    // The button's own flag does the lifting, so the forks move exactly as the player's would.
    if (carriage->transform().localPosition.y >= std::min(clearHeight, fc->maxY.y)) {
        fc->LiftUpStop();
        raising = false;
    } else {
        fc->LiftUp();
    }
}

}  // namespace velmorin
