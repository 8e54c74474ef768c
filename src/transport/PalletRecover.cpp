/*
 * Remembers the pallet's starting pose and restores it once the pallet has been tipped or fallen
 * for waitTime without a break.
 */
#include "transport/PalletRecover.h"

#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Rigidbody.h"

namespace velmorin {

void PalletRecover::Start() {
    startPosition_ = transform().position();
    startRotation_ = transform().rotation();
}

void PalletRecover::FixedUpdate() {
    const engine::Vec3 up = transform().rotation() * engine::Vec3(0, 1, 0);
    // up.y is the cosine of the tilt and shrinks as the pallet leans: at 50 degrees the limit is
    // about 0.643.
    const bool tipped = up.y < std::cos(tipAngle * engine::kDeg2Rad);
    const bool fallen = transform().position().y < startPosition_.y - fallDepth;
    lost_ = tipped || fallen ? lost_ + gameObject().engine().time().fixedDeltaTime() : 0.f;
    if (lost_ < waitTime) return;
    lost_ = 0;
    engine::Log("PalletRecover: " + gameObject().name + " is put back where it started");
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        // Both speeds are cleared so the pallet does not carry its fall into the restored pose.
        rb->SetVelocity(engine::Vec3(0.f));
        rb->SetAngularVelocity(engine::Vec3(0.f));
        rb->SetPosition(startPosition_);
        rb->SetRotation(startRotation_);
    } else {
        transform().SetPosition(startPosition_);
        transform().SetRotation(startRotation_);
    }
}

}  // namespace velmorin
