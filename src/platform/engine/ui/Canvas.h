#pragma once
// The root of an interface: everything below a canvas is laid out in its rectangle and drawn by it.
//
// A screen canvas (overlay or camera) covers the whole screen. Its size in canvas units is the
// screen size divided by the scale factor, so a layout made for the reference resolution scales to
// any screen:
//   ConstantPixelSize    scale = scaleFactor
//   ScaleWithScreenSize  scale = 2 ^ lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight)
//                        (0 = follow the width, 1 = follow the height, 0.5 = between)
//   Fit                  scale = min(w / refW, h / refH): the whole reference layout stays on
//                        screen at any shape of window (wider or taller screens get more room)
// Fitted root screen canvases (every canvas of the game's own) multiply that by the interface size
// (InterfaceScale.h).
// The canvas object's transform is placed at the screen centre with that scale, so positions below
// it come out in screen pixels. Keep screen canvases as root objects.
//
// Order on screen (and for pointer hits): overlay canvases above camera canvases, then higher
// sortingOrder above lower, then within a canvas later siblings above earlier ones and children
// above their parents. A nested canvas with overrideSorting uses its own sortingOrder.
// World-space canvases are placed by their own transform and drawn in the 3D scene; they take no
// pointer input.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Fit };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera that draws a camera-space canvas, at planeDistance in front of it.
    Ref<GameObject> worldCamera;
    float planeDistance = 100.f;
    int sortingOrder = 0;
    /// For a nested canvas: sort with its own sortingOrder instead of its root's.
    bool overrideSorting = false;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.f, 720.f};
    float matchWidthOrHeight = 0.5f;
    /// Scale of ConstantPixelSize.
    float scaleFactor = 1.f;

    /// The scale in use: pixels per canvas unit.
    float ScaleFactor() const;
    bool isRootCanvas() const;
    /// Order key for drawing and hits: higher draws on top.
    int SortingOrder() const;
    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

    /// Brings the layout up to date with the screen size and the scaler settings. Cheap when
    /// nothing changed.
    void EnsureLayout();
    /// Lays out the whole canvas now.
    void ForceLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Snapshot {
        int w = 0, h = 0;
        RenderMode mode = RenderMode::WorldSpace;
        ScaleMode scale = ScaleMode::ConstantPixelSize;
        Vec2 ref{0.f};
        float match = -1.f, factor = -1.f, share = -1.f;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Current() const;

    Snapshot laidOut_{};
    bool laidOutOnce_ = false;
    bool inLayout_ = false;
    int registration_ = -1;
    friend class EventSystem;
};

}  // namespace engine::ui
