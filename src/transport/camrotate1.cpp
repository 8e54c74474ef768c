/*
 * Circles the target by facing it anew each frame before sliding sideways; without a target it
 * slides straight on.
 */
#include "transport/camrotate1.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void camrotate1::Update() {
    if (engine::GameObject* t = Target.Get()) transform().LookAt(t->transform().position());
    transform().Translate(engine::Vec3(speed * gameObject().engine().time().deltaTime(), 0.f, 0.f));
}

}  // namespace velmorin
