#pragma once
// The interface renderer: draws every screen canvas of the running engine over the 3D picture, in
// the event system's order (camera canvases below overlay ones, then sorting order, then the
// hierarchy: later siblings and children on top). Panels are rounded rectangles drawn with a
// distance field, images fill horizontally, vertically or radially, text comes from the glyph
// atlas. Everything is one vertex stream; a draw call is issued per clip rectangle.
//
// The control selected by keyboard or gamepad navigation is ringed in yellow.
//
// Image sprites the desktop draws (any other name is drawn as a plain box, logged once):
//   ""              a plain box of the image colour
//   "rounded"       corners rounded by 16 canvas units ("rounded:N" for N units)
//   "pill"          fully rounded ends (half the short side)
//   "circle"        a disc (an ellipse in a non-square rectangle)
//   "icon:<name>"   one of the interface's icons (engine::ui::IconNames()), square and centred,
//                   from a distance field so it is sharp at any size
//   a procedural texture name ("checker", "grass", ...)  the texture, tinted by the colour
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace desktop {

class FontLibrary;
class GlyphAtlas;

/// One rectangle to draw, in pixels (origin bottom-left). Used by the canvas walk and by code that
/// draws its own overlays (the engine-check screen, tests).
struct UiShape {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    engine::Color color{1, 1, 1, 1};
    /// Corner radius in pixels; a negative value rounds fully (half the short side).
    float radius = 0;
    /// Procedural texture layer, or -1 for none.
    int textureLayer = -1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    /// Radial fill: origin 0 bottom, 1 right, 2 top, 3 left; -1 for no radial fill.
    int radialOrigin = -1;
    bool clockwise = true;
    float fillAmount = 1;
    /// Only a band this many pixels wide along the edge (a ring); 0 fills the shape.
    float outline = 0;
    /// An icon (engine::ui::IconNames() index) drawn in the colour over the whole rectangle; -1 for none.
    int icon = -1;
};

struct UiStats {
    int canvases = 0;
    int images = 0;
    int texts = 0;
    int glyphs = 0;
    int drawCalls = 0;
    int layoutsComputed = 0;  ///< text layouts not served from the cache this frame
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Compiles the program and opens the font; needs a current GL context.
    bool Init(std::string* error, const std::string& fontPath, const std::string& boldFontPath);
    bool ready() const;

    /// Draws every screen canvas of `engine` into the bound framebuffer of this pixel size.
    void DrawCanvases(engine::Engine& engine, int width, int height);

    /// Whether the canvases as they stand will cover the whole screen of this size with an opaque
    /// box (a screen background, a loading screen), so that nothing drawn under them can show.
    /// Conservative: a box that pops, turns, fades, is clipped or is pressed does not count.
    bool CoversScreen(engine::Engine& engine, int width, int height) const;

    // Drawing outside the canvases: Begin, any number of shapes and texts, End.
    void Begin(int width, int height);
    void Shape(const UiShape& shape);
    /// Text in the box (pixels); `size` in pixels. Alignment as engine::ui::TextAnchor's order.
    void Label(std::string_view text, float x0, float y0, float x1, float y1, float size, engine::Color color,
               int anchor = 4, bool bold = false);
    void End();

    const UiStats& stats() const { return stats_; }
    FontLibrary& fonts();
    GlyphAtlas& atlas();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    UiStats stats_;
};

}  // namespace desktop
