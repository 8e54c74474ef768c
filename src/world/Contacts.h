#pragma once
// Small helpers of every mode's trigger components: which object a contact belongs to, tag tests
// that see through a vehicle's child colliders, and null-safe show / hide.
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace velmorin::contacts {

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

inline bool ActiveSelf(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* g = o.Get();
    return g && g->activeSelf();
}

}  // namespace velmorin::contacts
