#pragma once
// The render backend of the desktop: takes the render world's frame plan (cameras, visible
// sub-meshes, lights, sky, fog) and draws it with the SceneRenderer. It adds what the plan leaves to
// the backend: material values, interpolated physics poses, blob shadows under renderers that ask
// for one, and the particles of live particle systems as billboards.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/SceneRenderer.h"
#include "platform/engine/render/RenderWorld.h"

namespace engine {
class Engine;
class ParticleSystem;
}

namespace desktop {

class SceneView final : public engine::RenderBackend {
public:
    SceneView(engine::Engine& engine, SceneRenderer& renderer) : engine_(engine), renderer_(renderer) {}

    /// Drawn at the end of every engine frame (RenderWorld::OnFrameEnd).
    void Render(const engine::RenderFrame& frame) override;

    /// Asked before each frame is drawn: true when the interface will cover the whole screen, so the
    /// 3D picture is not drawn at all (menus over an opaque background, loading screens).
    void SetCoveredCheck(std::function<bool()> covered) { covered_ = std::move(covered); }

    /// Frames drawn, frames left undrawn because the interface covered them, and what the last
    /// drawn one held.
    int64_t framesDrawn() const { return framesDrawn_; }
    int64_t framesCovered() const { return framesCovered_; }
    int lastShadowCount() const { return static_cast<int>(shadows_.size()); }
    int lastParticleCount() const { return particleCount_; }

private:
    struct MaterialLook {
        uint64_t version = 0;
        engine::Color color, emission;
        int layer = 0;
        engine::Vec2 scale{1.f}, offset{0.f}, flow{0.f};
        float gloss = 0;
        bool lit = true, transparent = false, worldUv = false;
    };
    const MaterialLook& Look(const engine::Material& m);
    void Convert(const engine::CameraPass& pass, bool interpolate);
    /// The mesh to draw for a curved primitive that covers `pixels` on screen: fewer segments when small.
    const std::shared_ptr<const engine::Mesh>& Detail(const std::shared_ptr<const engine::Mesh>& mesh, float pixels);
    /// Uploads the meshes (and their lighter levels of detail) of renderers that came live since the
    /// last frame, so a mesh coming into view costs the frame nothing.
    void PrepareNewRenderers();
    void GatherShadows(const engine::RenderFrame& frame);
    /// Every live renderer that casts into the sun's shadow map (the map reaches past the view).
    void GatherCasters(const engine::RenderFrame& frame, bool interpolate);
    /// Where `renderer` is drawn: between the last two physics steps for moving bodies.
    engine::Mat4 DrawnModel(const engine::Renderer& renderer, const engine::Mat4& model, bool interpolate) const;
    void GatherParticles();

    engine::Engine& engine_;
    SceneRenderer& renderer_;
    std::unordered_map<const engine::Material*, MaterialLook> looks_;
    struct Lods {
        std::shared_ptr<const engine::Mesh> half, quarter;
    };
    std::unordered_map<uint64_t, Lods> lods_;
    int loadCountSeen_ = -1;
    uint64_t additionsSeen_ = ~uint64_t(0);
    std::function<bool()> covered_;
    int64_t framesCovered_ = 0;
    float time_ = 0;
    int64_t framesDrawn_ = 0;
    int particleCount_ = 0;

    // Reused each frame.
    std::vector<DrawItem> items_;
    std::vector<BlobShadow> shadows_;
    std::vector<const engine::Renderer*> shadowCasters_;
    std::vector<ShadowCaster> casters_;
    RenderQuality quality_;
    bool shadowMaps_ = false;
    struct ParticleBatch {
        int layer;
        size_t first, count;
    };
    std::vector<Billboard> allParticles_;
    std::vector<const engine::ParticleSystem*> liveSystems_;
    std::vector<ParticleBatch> particleBatches_;
    std::vector<Billboard> passParticles_;
};

/// The scene's environment for the renderer: sky gradient, fog, the sun and the ambient light.
Environment EnvironmentOf(const engine::RenderFrame& frame);

/// True when a later pass of the frame clears every pixel of pass `index` on the same display, so
/// drawing it would show nothing.
bool PassOverdrawn(const std::vector<engine::CameraPass>& passes, size_t index);

/// What a row of the quality table asks of the renderer.
RenderQuality RenderQualityOf(const engine::QualityPreset& preset);

}  // namespace desktop
