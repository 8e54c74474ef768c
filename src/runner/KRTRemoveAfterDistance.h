#pragma once
// Removes a road piece (or anything else left behind) once it lies more than `distance` behind the
// camera along x. The road only ever runs toward +x or +z, so everything behind drops away in time.
#include "platform/engine/Component.h"

namespace velmorin {

class KRTRemoveAfterDistance final : public engine::Component {
public:
    engine::Ref<engine::GameObject> thisTransform;
    /// The object tagged "MainCamera", found at start (and again while there is none).
    engine::Ref<engine::GameObject> cameraObject;
    float distance = 10;

    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
};

}  // namespace velmorin
