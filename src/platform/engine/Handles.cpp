/*
 * Hands out and recycles handle slots; releasing a slot steps its generation, so older ids stop
 * matching.
 */
#include "platform/engine/Handles.h"

namespace engine {

HandleId HandleTable::Allocate(Entity* target) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    auto& slots = Slots();
    // Ignores a repeated release, such as the destructor's after Kill; queuing an index twice
    // would give two entities one slot.
    if (id.index >= slots.size() || slots[id.index].generation != id.generation || id.generation == 0) return;
    Slot& s = slots[id.index];
    s.target = nullptr;
    // A wrapped counter skips 0, which empty handles carry.
    if (++s.generation == 0) s.generation = 1;
    FreeList().push_back(id.index);
}

size_t HandleTable::LiveCount() { return Slots().size() - FreeList().size(); }

}  // namespace engine
