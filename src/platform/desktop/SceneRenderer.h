#pragma once
// The 3D pipeline: meshes drawn instanced (one draw call per mesh and pass, however many objects
// share it) and lit per pixel in linear colour: a sun with a filtered shadow map fitted to the
// camera's view, sky and ground ambient light, a little gloss on shiny materials, fog that meets a
// sky dome with a sun and drifting clouds. Below the shadow-map quality, soft blob shadows ground the
// bodies instead. The scene can be drawn multisampled and at a fraction of the window's resolution
// (an offscreen target, resolved and scaled into the window). Camera-facing billboards draw the
// particles. It draws plain descriptions (DrawItem, ...) that SceneView gathers from the engine's
// components, so it can be driven and measured on its own.
//
// Colour: inputs are sRGB-like; the shaders work on squared values and write the square root (a
// gamma of 2), which keeps light adding up as light does at the cost of a multiply and a root.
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
    /// Seconds, for what moves by itself (clouds, water).
    float time = 0;
    /// 0: clear sky, 1: heavy cloud cover.
    float cloudiness = 0.45f;
};

/// What the quality level asks of the renderer.
struct RenderQuality {
    /// Multisample count of the 3D scene (0: none); capped at what the driver offers.
    int msaa = 0;
    /// The 3D scene is drawn at this fraction of the window's size and scaled up (0.25..1).
    float renderScale = 1;
    /// Texels along each side of the sun's shadow map (0: blob shadows instead).
    int shadowMapSize = 0;
    /// Filtered lookups per shadowed pixel: 1 (a 2x2 filter) or 4 (a wider, softer edge).
    int shadowTaps = 1;
    /// Metres from the camera that the shadow map covers; shadows fade out towards it.
    float shadowDistance = 40;
    bool operator==(const RenderQuality&) const = default;
};

/// A mesh drawn into the shadow map (all of its sub-meshes).
struct ShadowCaster {
    int mesh = -1;
    engine::Mat4 model{1.f};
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
    /// Texture coordinates from the world position (textureScale is then tiles per metre), picked by
    /// the face's main axis: the ground, walls and roads tile at one size whatever the object's size.
    bool worldUv = false;
    /// 0..1 strength of the sun's highlight (paint, glass, metal, water).
    float gloss = 0;
    bool receiveShadows = true;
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
    /// Meshes drawn into the shadow map (after culling to it).
    int shadowCasters = 0;
    /// Camera passes that used the shadow map an earlier pass of the frame drew for the same view.
    int shadowMapsReused = 0;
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

    /// Shadow map size, filtering, multisampling and render scale for the frames that follow.
    void SetQuality(const RenderQuality& quality);
    const RenderQuality& quality() const;
    /// The sample count the driver gives for a multisampled scene (0 when it has none).
    int maxSamples() const;

    /// Starts a frame of `width` x `height` window pixels: with multisampling or a render scale
    /// below 1 the passes draw into an offscreen target that EndFrame resolves into the window.
    void BeginFrame(int width, int height);
    void EndFrame();

    /// Draws one camera's pass (into the frame's target, the window's framebuffer outside a frame).
    /// `casters` are drawn into the sun's shadow map when the quality has one; null: the opaque items.
    void Draw(const CameraView& camera, const Environment& env, const std::vector<DrawItem>& items,
              const std::vector<BlobShadow>& shadows, const std::vector<Billboard>& billboards,
              const std::vector<ShadowCaster>* casters = nullptr);

    /// Zeroes the counters (the game does it once per frame).
    void ResetStats() { stats_ = {}; }
    const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace desktop
