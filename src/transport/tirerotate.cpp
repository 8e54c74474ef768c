/*
 * Scales the turn by frame time, so the spin does not depend on the frame rate.
 */
#include "transport/tirerotate.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void tirerotate::Update() {
    transform().Rotate(engine::Vec3(Tirespeed * gameObject().engine().time().deltaTime(), 0.f, 0.f));
}

}  // namespace velmorin
