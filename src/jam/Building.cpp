/*
 * Picks one texture at random on start and uses it as both main texture and emission map, so the
 * glow matches the picture; an empty list or absent renderer changes nothing.
 */
#include "jam/Building.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/render/Renderer.h"

namespace velmorin {

void Building::Start() {
    if (buildingmat.empty()) return;
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    if (!r) return;
    const std::string& tex =
        buildingmat[static_cast<size_t>(engine::Device::Range(0, static_cast<int>(buildingmat.size())))];
    if (auto m = r->material()) {
        m->SetMainTexture(tex);
        m->SetTexture("_EmissionMap", tex);
    }
}

}  // namespace velmorin
