#pragma once
// Small helpers that scene builders use so a scene reads like a layout: canvases, panels, labels,
// buttons, images and sliders with the game's look and touch-sized defaults, plus cameras, lights
// and simple props. They only create objects and set fields; behaviour lives in components.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace velmorin::kit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

/// The game's interface colours.
namespace look {
inline constexpr Color kPanel{0.07f, 0.09f, 0.15f, 1.f};       // opaque: nothing shows through a dialog
inline constexpr Color kPanelLight{0.16f, 0.20f, 0.30f, 1.f};
inline constexpr Color kDim{0.f, 0.f, 0.f, 0.7f};
inline constexpr Color kAccent{1.f, 0.70f, 0.10f, 1.f};      // main actions
inline constexpr Color kGo{0.20f, 0.74f, 0.32f, 1.f};        // play, next, claim
inline constexpr Color kStop{0.86f, 0.24f, 0.22f, 1.f};      // quit, fail
inline constexpr Color kCalm{0.22f, 0.50f, 0.90f, 1.f};      // secondary actions
inline constexpr Color kText{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kTextDark{0.10f, 0.10f, 0.12f, 1.f};
inline constexpr Color kGold{1.f, 0.84f, 0.20f, 1.f};
inline constexpr Vec2 kButton{300.f, 104.f};                 // touch-sized by default
inline constexpr Vec2 kSmallButton{120.f, 120.f};
}  // namespace look

/// Labels this size and up (titles, big numbers) and button captions use the bold display face.
inline constexpr int kDisplaySize = 44;

/// Where a rectangle sits: an anchor point in the parent (0..1 each way), an offset from it in
/// canvas units, and a size. Stretch(...) fills the parent with margins instead.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pos{0.f, 0.f};
    Vec2 size{100.f, 100.f};
    Vec2 anchorMax{-1.f, -1.f};  // set by Stretch: anchor..anchorMax stretch with the parent
    static Place At(Vec2 pos, Vec2 size) { return {{0.5f, 0.5f}, pos, size}; }
    static Place Anchored(Vec2 anchor, Vec2 pos, Vec2 size) { return {anchor, pos, size}; }
    static Place Stretch(float margin = 0.f) { return {{0.f, 0.f}, {0.f, 0.f}, {-2 * margin, -2 * margin}, {1.f, 1.f}}; }
};

// Anchors by name.
inline constexpr Vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
inline constexpr Vec2 kLeft{0.f, 0.5f}, kCenter{0.5f, 0.5f}, kRight{1.f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};

/// A screen canvas fitted from a 1280x720 reference (the whole reference area stays on screen), with
/// the given draw order.
GameObject& Canvas(engine::Engine& e, const std::string& name, int sortingOrder = 0);
/// A bare rectangle (a container) under `parent`.
GameObject& Rect(GameObject& parent, const std::string& name, const Place& place);
/// A coloured panel with rounded corners.
GameObject& Panel(GameObject& parent, const std::string& name, const Place& place, Color color = look::kPanel,
                  const std::string& sprite = "rounded:24");
/// A full-screen dimmed backdrop that also blocks taps on what lies behind it. The panel it belongs
/// to (`parent`, or the backdrop itself when `parent` is the canvas) becomes a modal panel: only
/// the modal panel shown last is drawn (engine::ui::ModalPanel).
GameObject& Backdrop(GameObject& parent, const std::string& name, Color color = look::kDim);
/// A screen's own full-screen background (not a panel over anything; it also catches stray taps).
GameObject& ScreenBackground(GameObject& parent, const std::string& name, Color color);
/// A text; see kDisplaySize for its face.
engine::ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text, const Place& place,
                        int fontSize = 36, engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter,
                        Color color = look::kText);
engine::ui::Image& Image(GameObject& parent, const std::string& name, const Place& place, Color color = look::kText,
                         const std::string& sprite = "");
/// A button with a caption child named "Text". `onClick` (optional) is its first binding.
engine::ui::Button& Button(GameObject& parent, const std::string& name, const std::string& caption,
                           const Place& place, Color color = look::kAccent, std::function<void()> onClick = {},
                           int fontSize = 38);
/// One of the interface's icons (engine::ui::IconNames()) as an image that does not catch taps.
engine::ui::Image& Icon(GameObject& parent, const std::string& name, const std::string& icon, const Place& place,
                        Color color = look::kText);
/// A button that shows an icon ("Icon"), with a caption ("Text") beside it when `caption` is set:
/// the icon on the left and the caption filling the rest.
engine::ui::Button& IconButton(GameObject& parent, const std::string& name, const std::string& icon,
                               const Place& place, Color color = look::kAccent, std::function<void()> onClick = {},
                               const std::string& caption = "", int fontSize = 38);
/// Makes `button` its screen's or panel's way back: Escape, the phone's back key and the
/// gamepad's B press it while it can be tapped (the panel opened last wins).
engine::ui::Button& WayBack(engine::ui::Button& button);
/// Registers (once) the level template of one flying coin (a gold disc) for CoinsManager.
void RegisterCoinTemplate(engine::Engine& e, const std::string& name);
/// A horizontal slider with a background, a fill and a knob.
engine::ui::Slider& Slider(GameObject& parent, const std::string& name, const Place& place, float minValue,
                           float maxValue, float value);

/// A binding that calls `op` on `comp` while it lives.
template <class T>
std::function<void()> Call(T& comp, void (T::*op)()) {
    return [ref = engine::Ref<T>(comp), op] {
        if (T* c = ref.Get()) (c->*op)();
    };
}
template <class T, class A>
std::function<void()> Call(T& comp, void (T::*op)(A), A arg) {
    return [ref = engine::Ref<T>(comp), op, arg] {
        if (T* c = ref.Get()) (c->*op)(arg);
    };
}

// 3D.
/// A named shared material (created on first use with this colour and texture).
std::shared_ptr<engine::Material> Material(const std::string& name, Color color, const std::string& texture = "",
                                           const std::string& shader = "Standard");
/// How a surface material looks beyond its colour: a procedural texture laid out in world space at
/// `metresPerTile` (0: the mesh's own coordinates), the sun's highlight (0..1), and a slide of the
/// texture per second (moving water).
struct SurfaceLook {
    std::string texture;
    float metresPerTile = 0;
    float gloss = 0;
    Vec2 flow{0.f};
};
/// A named shared material with a surface look (created on first use).
std::shared_ptr<engine::Material> Surface(const std::string& name, Color color, const SurfaceLook& look);
/// A visible prop: a mesh with a material at a pose.
GameObject& Prop(engine::Engine& e, const std::string& name, std::shared_ptr<const engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> material, Vec3 position, Vec3 eulerDegrees = {},
                 GameObject* parent = nullptr);
/// A perspective camera tagged "MainCamera" when `main` is set.
engine::Camera& Camera(engine::Engine& e, const std::string& name, Vec3 position, Vec3 eulerDegrees,
                       bool main = true, float fieldOfView = 60.f, float farClip = 1000.f);
/// The scene's sun: a directional light.
GameObject& Sun(engine::Engine& e, Vec3 eulerDegrees = {50.f, -30.f, 0.f}, Color color = {1.f, 0.96f, 0.88f, 1.f},
                float intensity = 1.1f);

}  // namespace velmorin::kit
