#pragma once
// Cameras and their math.
//
// Conventions. World and view space are the engine's left-handed axes: +X right, +Y up, +Z forward.
// A camera looks along its object's forward axis (+Z of its rotation); its position and rotation are
// the object's world ones (scale is ignored). View space has the camera at the origin looking down
// +Z. The projection matrices map view space to OpenGL clip space (x, y and depth each from -1 to 1
// after the divide; near plane at -1, far plane at +1), so a GL or GL ES renderer uses them as they
// are; front faces (see MeshGeometry) then come out clockwise on screen.
// Screen points are in pixels from the bottom-left corner of the screen, with z the distance in
// front of the camera along its forward axis (view-space depth, in world units). Viewport points are
// 0 to 1 across the camera's own rectangle.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/device/DeviceTypes.h"
#include "platform/engine/render/Geometry.h"

namespace engine {

class RenderWorld;

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
public:
    /// Cameras draw in order of depth, lowest first (equal depths: creation order).
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    /// The part of the screen drawn into, 0 to 1 from the bottom-left corner.
    Rect rect{0, 0, 1, 1};
    /// Layers drawn: bit n for layer n.
    uint32_t cullingMask = 0xFFFFFFFFu;
    int targetDisplay = 0;

    /// The first camera, in depth order, that is enabled, active and tagged "MainCamera"; or null.
    static Camera* main();
    /// Every enabled and active camera, in depth order.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

    // The math, for the screen of the running device or for a given screen size.
    Rect pixelRect() const;
    Rect pixelRect(const Screen& screen) const;
    float aspect() const;
    float aspect(const Screen& screen) const;
    /// World to view space.
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 projectionMatrix(const Screen& screen) const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world, const Screen& screen) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint, const Screen& screen) const;
    /// The ray from the near plane through a screen point (z is ignored): from the camera's position
    /// outward for a perspective camera, along the forward axis for an orthographic one.
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    Ray ScreenPointToRay(const Vec3& screenPoint, const Screen& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint, const Screen& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world, const Screen& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screenPoint, const Screen& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewportPoint, const Screen& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    struct Clip {
        float nearPlane, farPlane, fov, size;
    };
    Clip SaneClip() const;
};

}  // namespace engine
