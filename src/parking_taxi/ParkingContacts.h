#pragma once
// The parking and taxi components' contact helpers: the world kit's (which object a contact belongs
// to, tag tests that see through a vehicle's child colliders, null-safe show / hide, per-level
// lists), and holding a body still.
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"
#include "world/Contacts.h"

namespace velmorin::parkingtaxi {

using contacts::At;
using contacts::Owner;
using contacts::SetActive;
using contacts::Tagged;

/// Makes the body of `o` kinematic (or not); false when it has none.
inline bool SetKinematic(engine::GameObject* o, bool on) {
    auto* rb = o ? o->GetComponent<engine::Rigidbody>() : nullptr;
    if (!rb) return false;
    if (on) {
        rb->SetVelocity(engine::Vec3(0.f));
        rb->SetAngularVelocity(engine::Vec3(0.f));
    }
    rb->SetKinematic(on);
    return true;
}

}  // namespace velmorin::parkingtaxi
