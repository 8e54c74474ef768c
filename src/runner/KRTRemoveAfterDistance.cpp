/*
 * Compares the object's x with the camera's every frame and destroys the object once it trails too
 * far.
 */
#include "runner/KRTRemoveAfterDistance.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void KRTRemoveAfterDistance::Start() {
    thisTransform = &gameObject();
    cameraObject = engine::Engine::Current().FindWithTag("MainCamera");
}

void KRTRemoveAfterDistance::Update() {
    engine::Engine& e = engine::Engine::Current();
    if (!cameraObject) {
        cameraObject = e.FindWithTag("MainCamera");
        if (!cameraObject) {
            // The search repeats each frame while no camera exists, but the warning is logged once
            // per object.
            if (!warned_) engine::LogWarning("KRTRemoveAfterDistance: no object tagged \"MainCamera\"; '" + gameObject().name + "' stays");
            warned_ = true;
            return;
        }
    }
    // With the camera at x = 50 and distance 10, the object goes below 40.
    if (transform().position().x < cameraObject->transform().position().x - distance) e.Destroy(&gameObject());
}

}  // namespace velmorin
