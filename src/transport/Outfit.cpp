/*
 * Applies outfit choices to the driver: Wear changes the material of a garment and its matching
 * parts, and ShowOne switches on one object of a list. Both return false when the index has no
 * usable element.
 */
#include "transport/Outfit.h"

#include <string>

#include "platform/engine/Console.h"
#include "transport/TransportContacts.h"

namespace velmorin::outfit {

bool Wear(const engine::Ref<engine::Renderer>& garment, const std::vector<std::shared_ptr<engine::Material>>& list,
          int index, const char* who, const char* what) {
    engine::Renderer* r = garment.Get();
    if (!r) return false;
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) {
        engine::LogWarning(std::string(who) + ": no " + what + " material " + std::to_string(index));
        return false;
    }
    // Taken before the loop, which replaces the garment's own material; later parts must still be
    // compared with the old one.
    const std::shared_ptr<engine::Material> cloth = r->sharedMaterial();
    const std::shared_ptr<engine::Material>& chosen = list[static_cast<size_t>(index)];
    // A garment without a material changes alone, since a null cloth would otherwise match parts
    // that have none either.
    for (engine::Renderer* part : r->gameObject().GetComponentsInChildren<engine::Renderer>(true))
        if (part == r || (cloth && part->sharedMaterial() == cloth)) part->SetSharedMaterial(chosen);
    return true;
}

// The other elements stay as they are, so a caller that wants a single one visible must hide the
// rest.
bool ShowOne(const std::vector<engine::Ref<engine::GameObject>>& list, int index, const char* who, const char* what) {
    if (engine::GameObject* o = contacts::At(list, index)) {
        o->SetActive(true);
        return true;
    }
    if (!list.empty()) engine::LogWarning(std::string(who) + ": no " + what + " " + std::to_string(index));
    return false;
}

}  // namespace velmorin::outfit
