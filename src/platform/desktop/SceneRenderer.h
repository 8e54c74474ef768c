#pragma once
// The 3D pipeline: flat-shaded lit meshes drawn instanced (one draw call per mesh and pass, however
// many objects share it), a directional light with ambient, fog, a sky gradient, soft blob shadows
// and camera-facing billboards for particles. It draws plain descriptions (DrawItem, ...) that
// SceneView gathers from the engine's components, so it can be driven and measured on its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Mesh;
}

namespace desktop {

/// One camera's pass: matrices, pixel viewport and what to clear.
struct CameraView {
    engine::Mat4 view{1.f};
    engine::Mat4 projection{1.f};
    engine::Vec3 position{0.f};
    /// Pixel rectangle of the target, origin bottom-left.
    int x = 0, y = 0, width = 1, height = 1;
    bool clearColor = true;
    bool clearDepth = true;
    /// Fill the background with the sky gradient (else the background colour, when clearing).
    bool drawSky = true;
    engine::Color background{0.2f, 0.3f, 0.45f, 1.f};
};

/// The scene's look: sky, fog, sun and ambient light.
struct Environment {
    engine::Color skyTop{0.25f, 0.47f, 0.85f, 1};
    engine::Color skyHorizon{0.75f, 0.85f, 0.95f, 1};
    engine::Color skyBottom{0.45f, 0.45f, 0.42f, 1};
    float skyExponent = 1;

    enum class FogMode { Off, Linear, Exponential, ExponentialSquared };
    FogMode fog = FogMode::Off;
    engine::Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStart = 50, fogEnd = 300, fogDensity = 0.01f;

    /// Direction the sunlight travels (world space, need not be unit length).
    engine::Vec3 lightDirection{-0.4f, -1.f, 0.5f};
    engine::Color lightColor{1, 0.96f, 0.9f, 1};
    float lightIntensity = 1;
    engine::Color ambient{0.42f, 0.45f, 0.5f, 1};
};

struct DrawItem {
    /// From SceneRenderer::PrepareMesh.
    int mesh = -1;
    /// Index range of the mesh to draw (a sub-mesh); out-of-range draws nothing.
    int subMesh = 0;
    engine::Mat4 model{1.f};
    engine::Color color{1, 1, 1, 1};
    engine::Color emission{0, 0, 0, 1};
    /// Layer of the procedural texture array (ProceduralTextureLayer), or -1 for no texture.
    int textureLayer = -1;
    engine::Vec2 textureScale{1.f};
    engine::Vec2 textureOffset{0.f};
    bool lit = true;
    /// Drawn after the opaque items, back to front, blended by the colour's alpha.
    bool transparent = false;
};

/// A soft dark ellipse on the ground under a body.
struct BlobShadow {
    engine::Vec3 center{0.f};
    /// Half size along the body's right and forward directions.
    engine::Vec2 halfSize{0.5f};
    /// Rotation about +Y, radians.
    float yaw = 0;
    /// 0..1 darkness at the centre.
    float strength = 0.55f;
};

struct Billboard {
    engine::Vec3 position{0.f};
    float size = 1;
    /// Radians about the view direction.
    float rotation = 0;
    engine::Color color{1, 1, 1, 1};
};

struct RenderStats {
    int cameras = 0;
    int itemsSubmitted = 0;
    int itemsDrawn = 0;  ///< after frustum culling
    int drawCalls = 0;
    int triangles = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the programs and uploads the textures; needs a current GL context. False, with
    /// `error` set, when a program does not build.
    bool Init(std::string* error, int textureSize = 256);
    bool ready() const;

    /// The cache slot of `mesh`, uploading its triangles the first time this mesh is seen. Slots of
    /// meshes nobody holds any more are freed by CollectUnusedMeshes.
    int PrepareMesh(const std::shared_ptr<const engine::Mesh>& mesh);
    void CollectUnusedMeshes();
    size_t meshCount() const;

    /// Draws one camera's pass into the bound framebuffer.
    void Draw(const CameraView& camera, const Environment& env, const std::vector<DrawItem>& items,
              const std::vector<BlobShadow>& shadows, const std::vector<Billboard>& billboards);

    /// Zeroes the counters (the game does it once per frame).
    void ResetStats() { stats_ = {}; }
    const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace desktop
