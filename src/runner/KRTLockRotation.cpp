/*
 * Stores the world rotation in Start and writes it back every LateUpdate, undoing turns inherited
 * from a parent.
 */
#include "runner/KRTLockRotation.h"

#include "platform/engine/GameObject.h"

namespace velmorin {

void KRTLockRotation::Start() {
    thisTransform = &gameObject();
    initialRotation = transform().rotation();
}

void KRTLockRotation::LateUpdate() { transform().SetRotation(initialRotation); }

}  // namespace velmorin
