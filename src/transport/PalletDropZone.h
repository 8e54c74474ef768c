#pragma once
// The square a forklift sets its pallet down in. Once a body tagged "pallet" rests there (its
// middle over the square, its underside on the floor, still for a moment) the lift is done: the
// task object is switched off, so its LifterLevel shows what comes next, and the markers over the
// pallet and the square go out. A pallet still held up on the forks does not count.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"

namespace velmorin {

class PalletDropZone : public engine::Component {
public:
    /// Switched off when the pallet is down (it carries the LifterLevel of the next step).
    engine::Ref<engine::GameObject> LiftTask;
    /// Switched off with it.
    std::vector<engine::Ref<engine::GameObject>> Markers;
    /// Metres (and radians) per second below which the pallet counts as still.
    float restSpeed = 0.1f;
    /// Seconds it must stay still in the square.
    float restTime = 0.5f;
    /// How far above the square's floor the pallet's underside may be and still count as set down.
    float floorTolerance = 0.08f;
    /// The pallet has been set down; the zone has done its job.
    bool delivered = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;

    /// `pallet` stands still in the square with its underside on the floor.
    bool Resting(const engine::Rigidbody& pallet) const;

private:
    void Deliver();
    std::vector<engine::Ref<engine::Rigidbody>> pallets_;
    float still_ = 0;
};

}  // namespace velmorin
