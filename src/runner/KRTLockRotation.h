#pragma once
// Keeps an object's world rotation as it was at start (a shadow or label that must not turn with
// its parent).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace velmorin {

class KRTLockRotation final : public engine::Component {
public:
    engine::Ref<engine::GameObject> thisTransform;
    engine::Quat initialRotation{1.f, 0.f, 0.f, 0.f};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace velmorin
