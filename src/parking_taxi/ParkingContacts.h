#pragma once
// Small helpers shared by the parking and taxi components: which object a contact belongs to, tag
// tests that see through a vehicle's child colliders, null-safe show / hide and per-level lists.
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace velmorin::parkingtaxi {

/// The object that owns a collider: its body's object when it has one, else its own object.
inline engine::GameObject& Owner(engine::Collider& c) {
    if (engine::Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}

/// The collider's own object or its body's object carries `tag`.
inline bool Tagged(engine::Collider& c, std::string_view tag) {
    return c.gameObject().CompareTag(tag) || Owner(c).CompareTag(tag);
}

inline void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

/// Element `i` of a per-level list, or null when the list is too short.
template <class T>
inline T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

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
