/*
 * Decides when a pallet has been set down inside the box, then ends the lift task. OnTriggerEnter
 * collects candidate bodies, FixedUpdate asks Resting about them, and still_ adds up the time for
 * which one passes. Once that reaches restTime, Deliver sets delivered, which makes both callbacks
 * return at once from then on.
 */
#include "transport/PalletDropZone.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void PalletDropZone::OnTriggerEnter(engine::Collider& other) {
    if (delivered || !contacts::Tagged(other, "pallet")) return;
    engine::Rigidbody* rb = other.attachedRigidbody();
    if (!rb) return;
    // Every part of a pallet reports its own contact; keep each body once. Leaving is judged by
    // where the pallet stands, so exits need no bookkeeping.
    for (const auto& p : pallets_)
        if (p.Get() == rb) return;
    pallets_.emplace_back(rb);
}

bool PalletDropZone::Resting(const engine::Rigidbody& pallet) const {
    const auto* zone = GetComponent<engine::BoxCollider>();
    if (!zone) return false;
    // Spin is allowed twice the figure: with restSpeed at 0.1 the limits are 0.1 m/s and 0.2
    // rad/s.
    if (glm::length(pallet.velocity()) > restSpeed || glm::length(pallet.angularVelocity()) > restSpeed * 2.f)
        return false;
    const engine::Vec3 half = zone->size() * 0.5f;
    // Measured in the zone's own space, so a rotated square can still be tested against plain half
    // sizes.
    const engine::Vec3 middle = transform().InverseTransformPoint(pallet.worldCenterOfMass()) - zone->center();
    if (std::abs(middle.x) > half.x || std::abs(middle.z) > half.z) return false;
    // Starting from the largest float means a pallet with no solid collider of its own fails the
    // floor test.
    float underside = std::numeric_limits<float>::max();
    for (const engine::Collider* c : pallet.gameObject().GetComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger() || c->attachedRigidbody() != &pallet) continue;
        engine::Vec3 mn, mx;
        c->GetBounds(mn, mx);
        if (mn != mx) underside = std::min(underside, mn.y);
    }
    const float floor = transform().TransformPoint(zone->center() - engine::Vec3(0, half.y, 0)).y;
    return underside <= floor + floorTolerance;
}

void PalletDropZone::FixedUpdate() {
    if (delivered) return;
    // Has to come first: the test below dereferences the entries that are left.
    std::erase_if(pallets_, [](const engine::Ref<engine::Rigidbody>& p) { return !p; });
    const bool resting =
        std::any_of(pallets_.begin(), pallets_.end(), [this](const auto& p) { return Resting(*p.Get()); });
    // One count serves the whole list, and a step with no pallet at rest sets it back to zero.
    // With a fixed step of 0.02 s, the default 0.5 s takes about 25 steps in a row.
    still_ = resting ? still_ + gameObject().engine().time().fixedDeltaTime() : 0.f;
    if (still_ >= restTime) Deliver();
}

void PalletDropZone::Deliver() {
    delivered = true;
    engine::Log("PalletDropZone: the pallet is down in " + gameObject().name);
    for (const auto& m : Markers) contacts::SetActive(m, false);
    contacts::SetActive(LiftTask, false);
}

}  // namespace velmorin
