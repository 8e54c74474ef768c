/*
 * Turns every fan by the same step on each Update, skipping empty references.
 */
#include "transport/FanRotator.h"

namespace velmorin {

void FanRotator::Update() {
    const engine::Vec3 step(x_rot, y_rot, z_rot);
    for (auto& f : fans)
        if (engine::GameObject* fan = f.Get()) fan->transform().Rotate(step);
}

}  // namespace velmorin
