#pragma once
// What there is to draw: the live renderers, lights and cameras of the running engine, and the
// frame plan a renderer backend draws from. The plan is made at the end of each frame, only while a
// backend is installed (headless runs have none and spend nothing here): for each camera in depth
// order, its matrices, how it clears, and the sub-meshes it sees (its layers, inside its view),
// opaque ones front to back and transparent ones back to front.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/device/DeviceTypes.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Geometry.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"

namespace engine {

struct DrawItem {
    const Renderer* renderer = nullptr;
    /// renderer->drawMesh(), unwrapped.
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    /// Never null: renderers without materials draw with the world's default material.
    const Material* material = nullptr;
    Mat4 model{1.f};
    /// From the camera to the centre of the renderer's bounds.
    float distance = 0;
};

struct CameraPass {
    const Camera* camera = nullptr;
    int targetDisplay = 0;
    Rect pixelRect;
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 position{0.f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
};

struct LightInfo {
    const Light* light = nullptr;
    LightType type = LightType::Directional;
    /// Directional: the way the light travels (the light object's forward axis).
    Vec3 direction{0, 0, 1};
    Vec3 position{0.f};
    Color color;
    float intensity = 1;
    float range = 10;
    bool castShadows = false;
};

struct RenderFrame {
    Screen screen;
    int64_t frame = 0;
    /// One per live camera, in depth order.
    std::vector<CameraPass> passes;
    /// Directional lights first; the sun (if any) leads.
    std::vector<LightInfo> lights;
    SkyGradient sky;
    const RenderSettings* settings = nullptr;
    const QualityPreset* quality = nullptr;
};

/// Draws frames. The desktop build installs one that draws with OpenGL.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(const RenderFrame& frame) = 0;
};

class RenderWorld final : public System {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;

    static RenderWorld& Get();

    /// Live renderers (enabled, on active objects), in no particular order.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    /// Counts renderers coming live: a backend that keeps per-mesh resources sets up what is new
    /// when it changes, before the renderer is first in view.
    uint64_t rendererAdditions() const { return rendererAdditions_; }
    const std::vector<Light*>& lights() const { return lights_; }
    /// Live cameras in depth order (equal depths in creation order).
    const std::vector<Camera*>& cameras();
    /// See Camera::main().
    Camera* MainCamera();

    void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }

    /// Plans a frame for `screen` (the backend's own frames use the device's screen). The result is
    /// kept and reused, so planning allocates nothing once it has warmed up.
    const RenderFrame& BuildFrame(const Screen& screen);
    /// Drawn for sub-meshes without a material: a plain light grey.
    const Material& defaultMaterial() const { return *defaultMaterial_; }

    void OnFrameEnd() override;

private:
    friend class Renderer;
    friend class Light;
    friend class Camera;
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(Camera* c);
    void Remove(Camera* c);
    void PlanPass(CameraPass& pass, const Camera& camera, const Screen& screen);

    std::vector<Renderer*> renderers_;
    uint64_t rendererAdditions_ = 0;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::unique_ptr<RenderBackend> backend_;
    std::shared_ptr<Material> defaultMaterial_;
    RenderFrame frame_;
};

}  // namespace engine
