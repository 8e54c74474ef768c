#pragma once
// The way back to the car of one on-foot part: its return marker stays away until the part has
// begun (the driver got out at its start marker) and every one of its enemies is down, so the car
// can neither be driven over it first nor walked back to with the fight skipped.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace shooter {
class EnemyAI;
}

namespace velmorin {

class Destination;

class OnFootReturn : public engine::Component {
public:
    /// The marker where the part begins.
    engine::Ref<Destination> start;
    /// The marker that takes the driver back to the car; switched on here.
    engine::Ref<engine::GameObject> returnMarker;
    /// The part's enemies; one that is gone counts as down.
    std::vector<engine::Ref<shooter::EnemyAI>> enemies;

    bool opened() const { return opened_; }
    void Update() override;

private:
    bool opened_ = false;
};

}  // namespace velmorin
