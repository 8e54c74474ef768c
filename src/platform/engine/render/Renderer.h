#pragma once
// Renderers: components that draw their object with materials. A renderer draws while it is enabled
// and its object is active in the hierarchy; it sits on the render world's list only then, so hidden
// objects cost the renderer nothing.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Geometry.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

class RenderWorld;

class Renderer : public Component {
public:
    /// Drawn with real shadow maps where the quality level has them.
    bool castShadows = true;
    bool receiveShadows = true;
    /// Draws a soft dark disc on the ground below the object (at every quality level).
    bool blobShadow = false;
    /// Lower orders draw first within their queue (opaque or transparent).
    int sortingOrder = 0;

    // Materials, one per sub-mesh. The shared ones are the assets themselves: changing them changes
    // every renderer that uses them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first material, or null.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of its first material, made on first use (and then also returned by
    /// sharedMaterial()): changes to it show on this renderer only. Null without materials.
    std::shared_ptr<Material> material();
    /// Own copies of every material, as material() does for the first.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    /// The drawn shape's box in the object's local space.
    virtual Bounds localBounds() const = 0;
    /// The box around the drawn shape in world space.
    Bounds bounds() const;
    /// The mesh this renderer draws (shared, so a backend can keep a weak reference beside its GPU
    /// buffers), or an empty pointer for renderers that draw otherwise.
    virtual const std::shared_ptr<const Mesh>& drawMesh() const;

    // Registration with the render world. A subclass that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;  // slots holding this renderer's own copy
    int worldIndex_ = -1;
};

/// Draws a Mesh.
class MeshRenderer final : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh;

    Bounds localBounds() const override { return mesh ? mesh->bounds() : Bounds{}; }
    const std::shared_ptr<const Mesh>& drawMesh() const override { return mesh; }
};

}  // namespace engine
