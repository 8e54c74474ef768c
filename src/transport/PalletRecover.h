#pragma once
// On a cargo pallet: one that has tipped over or fallen off the yard cannot be lifted again, so after
// a few seconds lying there it is put back where it started, upright, and the job can go on.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace velmorin {

class PalletRecover : public engine::Component {
public:
    /// Degrees of tilt from upright beyond which the pallet counts as tipped over.
    float tipAngle = 50.f;
    /// Metres below its starting height at which it counts as fallen off.
    float fallDepth = 4.f;
    /// Seconds it must stay tipped or fallen before it is put back.
    float waitTime = 3.f;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 startPosition_{0.f};
    engine::Quat startRotation_{1.f, 0.f, 0.f, 0.f};
    float lost_ = 0;
};

}  // namespace velmorin
