#pragma once
// Dressing the driver from the outfit screen's choices. A garment is a renderer and the parts below
// it cut from the same cloth (a shirt's sleeves, a pair of trousers' legs): all of them take the
// chosen material, while hands, boots and the like keep theirs.
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"

namespace velmorin::outfit {

/// Gives `garment` element `index` of `list`; false (and a log line naming `who` and `what`) when
/// there is no such element, and the garment keeps its look.
bool Wear(const engine::Ref<engine::Renderer>& garment, const std::vector<std::shared_ptr<engine::Material>>& list,
          int index, const char* who, const char* what);

/// Switches on element `index` of `list`; false (and a log line) when it is not there.
bool ShowOne(const std::vector<engine::Ref<engine::GameObject>>& list, int index, const char* who, const char* what);

}  // namespace velmorin::outfit
