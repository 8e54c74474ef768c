#pragma once
// Small helpers for the jam's contact callbacks: the object that stands for a collider (its body's
// object when it belongs to one).
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace velmorin::jam {

inline engine::GameObject& BodyObject(const engine::Collider& c) {
    if (engine::Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}

}  // namespace velmorin::jam
