#pragma once
// A route marker: it switches the player from the vehicle to the on-foot part, or back, when the
// player reaches it. Markers chain through NextDestination.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class Destination : public engine::Component {
public:
    /// This marker starts an on-foot part.
    bool EnemiesOn = false;
    /// This marker ends an on-foot part.
    bool playertocar = false;
    std::vector<engine::Ref<engine::GameObject>> NewEnemy;
    std::vector<engine::Ref<engine::GameObject>> DummyEnemy;
    engine::Ref<engine::GameObject> fadeimg;
    /// A parked copy of the vehicle, shown while the driver is on foot.
    engine::Ref<engine::GameObject> Democar;
    engine::Ref<engine::GameObject> NextDestination;
    /// 0: where the on-foot character is put; 1: where the vehicle is put back.
    std::vector<engine::Ref<engine::GameObject>> positions;

    void OnTriggerEnter(engine::Collider& other) override;

    /// The marker has switched the player over (its on-foot part has begun, or ended).
    bool used() const { return used_; }

private:
    bool used_ = false;
    void LeaveVehicle(int level);
    void ReturnToVehicle(int level);
};

}  // namespace velmorin
