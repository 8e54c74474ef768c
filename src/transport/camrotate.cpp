/*
 * Turns the object by frame time; a positive speed gives a negative yaw.
 */
#include "transport/camrotate.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void camrotate::Update() { transform().Rotate(engine::Vec3(0.f, -speed * gameObject().engine().time().deltaTime(), 0.f)); }

}  // namespace velmorin
