#pragma once
// Small helpers of every mode's trigger components: which object a contact belongs to, tag tests
// that see through a vehicle's child colliders, null-safe show / hide and per-level lists.
#include <string_view>
#include <vector>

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

/// Element `i` of a per-level list, or null when the list is too short.
template <class T>
inline T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

}  // namespace velmorin::contacts
