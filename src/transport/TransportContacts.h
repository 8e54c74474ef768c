#pragma once
// Small helpers shared by the transport mode's trigger components: the world kit's contact helpers
// (owner, tag tests, null-safe show / hide) and per-level list look-ups.
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "world/Contacts.h"

namespace velmorin::contacts {

/// Element `i` of a per-level list, or null when the list is too short.
template <class T>
inline T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

}  // namespace velmorin::contacts
