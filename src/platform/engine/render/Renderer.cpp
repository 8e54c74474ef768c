/*
 * Gives each renderer its material slots, with private copies made on demand, and puts it on or
 * takes it off the render world's list. materials_ and own_ run in parallel, so they have to
 * change together. Setting a shared material clears its own_ flag, and the next material() or
 * materials() call then clones it afresh.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/RenderWorld.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        own_[0] = false;
    }
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!own_[0]) {
        materials_[0] = materials_[0]->Clone();
        own_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] && !own_[i]) {
            materials_[i] = materials_[i]->Clone();
            own_[i] = true;
        }
    return materials_;
}

const std::shared_ptr<const Mesh>& Renderer::drawMesh() const {
    // A reference is returned, so the empty pointer has to outlive the call.
    static const std::shared_ptr<const Mesh> none;
    return none;
}

Bounds Renderer::bounds() const {
    return localBounds().Transformed(transform().LocalToWorld());
}

void Renderer::OnEnable() {
    gameObject().engine().GetSystem<RenderWorld>().Add(this);
}

void Renderer::OnDisable() {
    // FindSystem can give null, and then there is no list to leave.
    if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace engine
