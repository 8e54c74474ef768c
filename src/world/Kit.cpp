/*
 * Builds interface and scene objects by creating a GameObject, adding components, filling in their
 * fields and returning a reference the caller can adjust further. Interface pieces are layered:
 * Rect places a rectangle through Apply, Panel, Label and Image add a component to it, and Button,
 * IconButton and Slider are assembled from those. The 3D helpers work the same way, directly on
 * the engine. Nothing here keeps state of its own; what is shared lives in the engine, as
 * materials and scene templates registered by name.
 */
#include "world/Kit.h"

#include <algorithm>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/ui/CancelButton.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ModalPanel.h"
#include "platform/tween/PanelPop.h"

namespace velmorin::kit {

namespace ui = engine::ui;

namespace {
// Turns a Place into anchors, size and offset. A stretched size is relative to the parent:
// Stretch(8) carries a size of -16, which leaves 8 units free on each side.
void Apply(ui::RectTransform& rt, const Place& p) {
    // Place defaults anchorMax to -1, which is no valid anchor, so a value of 0 or more marks a
    // stretched rectangle.
    if (p.anchorMax.x >= 0.f) {
        rt.SetAnchors(p.anchor, p.anchorMax);
    } else {
        rt.SetAnchors(p.anchor, p.anchor);
        // With a centred pivot, `pos` places the middle of the rectangle. A 100x100 rectangle at
        // kTopRight with pos {-70, -70} spans 20 to 120 units in from the corner.
        rt.SetPivot(Vec2(0.5f));
    }
    rt.SetSizeDelta(p.size);
    rt.SetAnchoredPosition(p.pos);
}
}  // namespace

GameObject& Canvas(engine::Engine& e, const std::string& name, int sortingOrder) {
    GameObject& o = e.CreateObject(name);
    auto& c = o.AddComponent<ui::Canvas>();
    c.renderMode = ui::RenderMode::ScreenSpaceOverlay;
    // Fitted, so a panel made for 1280x720 is whole on a square, portrait or ultra-wide screen.
    c.scaleMode = ui::ScaleMode::Fit;
    c.referenceResolution = {1280.f, 720.f};
    c.sortingOrder = sortingOrder;
    return o;
}

GameObject& Rect(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    Apply(ui::RectOf(o), place);
    return o;
}

GameObject& Panel(GameObject& parent, const std::string& name, const Place& place, Color color,
                  const std::string& sprite) {
    GameObject& o = Rect(parent, name, place);
    auto& img = o.AddComponent<ui::Image>();
    img.color = color;
    img.sprite = sprite;
    return o;
}

GameObject& ScreenBackground(GameObject& parent, const std::string& name, Color color) {
    return Panel(parent, name, Place::Stretch(), color, "");
}

GameObject& Backdrop(GameObject& parent, const std::string& name, Color color) {
    GameObject& backdrop = Panel(parent, name, Place::Stretch(), color, "");
    // The panel the backdrop darkens the screen for is modal: itself when it sits on the canvas,
    // else what holds it.
    GameObject& panel = parent.GetComponent<ui::Canvas>() ? backdrop : parent;
    // Several backdrops under one parent must not give it a second ModalPanel or PanelPop, so both
    // are added only the first time.
    if (!panel.GetComponent<ui::ModalPanel>()) {
        panel.AddComponent<ui::ModalPanel>();
        panel.AddComponent<tween::PanelPop>();  // pops in each time it is shown
    }
    return backdrop;
}

ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text, const Place& place,
                int fontSize, ui::TextAnchor align, Color color) {
    GameObject& o = Rect(parent, name, place);
    auto& t = o.AddComponent<ui::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = color;
    // Titles and big numbers take the bold display face; smaller text the body face.
    if (fontSize >= kDisplaySize) t.fontStyle = ui::FontStyle::Bold;
    t.raycastTarget = false;  // labels never swallow taps meant for what is under them
    return t;
}

ui::Image& Image(GameObject& parent, const std::string& name, const Place& place, Color color,
                 const std::string& sprite) {
    GameObject& o = Rect(parent, name, place);
    auto& img = o.AddComponent<ui::Image>();
    img.color = color;
    img.sprite = sprite;
    return img;
}

ui::Button& Button(GameObject& parent, const std::string& name, const std::string& caption, const Place& place,
                   Color color, std::function<void()> onClick, int fontSize) {
    GameObject& o = Panel(parent, name, place, color, "rounded:28");
    auto& b = o.AddComponent<ui::Button>();
    // An empty std::function throws when called, so it is never bound.
    if (onClick) b.onClick.AddListener(std::move(onClick));
    if (!caption.empty()) {
        // The caption turns dark on bright buttons, where the channels add up to more than 2.1.
        // White (3.0) gets dark text, while kAccent (1.8) keeps white.
        const Color textColor = color.r + color.g + color.b > 2.1f ? look::kTextDark : look::kText;
        // Label picks bold only from kDisplaySize up, and the default caption size of 38 is below
        // that, so bold is set here for captions of every size.
        Label(o, "Text", caption, Place::Stretch(8.f), fontSize, ui::TextAnchor::MiddleCenter, textColor).fontStyle =
            ui::FontStyle::Bold;
    }
    return b;
}

ui::Image& Icon(GameObject& parent, const std::string& name, const std::string& icon, const Place& place,
                Color color) {
    ui::Image& img = Image(parent, name, place, color, "icon:" + icon);
    img.raycastTarget = false;
    return img;
}

// Sizes the icon from the shorter side of `place`, so it needs a Place with a real size; Stretch
// carries zero or negative ones.
ui::Button& IconButton(GameObject& parent, const std::string& name, const std::string& icon, const Place& place,
                       Color color, std::function<void()> onClick, const std::string& caption, int fontSize) {
    // The empty caption stops Button from adding its own centred "Text" child, since the caption
    // made below has to leave room for the icon.
    ui::Button& b = Button(parent, name, "", place, color, std::move(onClick), fontSize);
    const Color ink = color.r + color.g + color.b > 2.1f ? look::kTextDark : look::kText;
    // A 120x120 button without a caption gets a 72-unit icon; a 300x104 one with a caption gets
    // about 54.
    const float side = std::min(place.size.x, place.size.y) * (caption.empty() ? 0.6f : 0.52f);
    if (caption.empty()) {
        Icon(b.gameObject(), "Icon", icon, Place::At({0, 0}, {side, side}), ink);
        return b;
    }
    const float inset = std::min(place.size.x, place.size.y) * 0.24f;
    // The offset is measured to the icon's centre, hence half its side on top of the inset. At
    // 300x104 the inset is about 25 and the centre lies 52 units from the left edge.
    Icon(b.gameObject(), "Icon", icon, Place::Anchored(kLeft, {inset + side / 2, 0}, {side, side}), ink);
    auto& text = Label(b.gameObject(), "Text", caption, Place::Stretch(8.f), fontSize, ui::TextAnchor::MiddleCenter, ink);
    auto& rt = ui::RectOf(text.gameObject());
    // Moves only the left edge of the stretched caption past the icon plus a gap of 6, about 85
    // units in on a 300x104 button. The text is therefore centred in the space that remains, not
    // on the whole button.
    rt.SetOffsetMin({inset + side + 6.f, 8.f});
    text.fontStyle = ui::FontStyle::Bold;
    return b;
}

// Returns the same button, so the call can wrap the expression that builds it.
ui::Button& WayBack(ui::Button& button) {
    button.gameObject().AddComponent<ui::CancelButton>().button = &button;
    return button;
}

void RegisterCoinTemplate(engine::Engine& e, const std::string& name) {
    if (e.scenes().HasTemplate(name)) return;
    // The builder captures nothing, so it can be kept after this call without holding a dangling
    // reference.
    e.scenes().RegisterTemplate(name, [](engine::Engine&, GameObject& root) {
        ui::RectOf(root).SetSizeDelta({46, 46});
        auto& img = root.AddComponent<ui::Image>();
        img.sprite = "circle";
        img.color = look::kGold;
        img.raycastTarget = false;
    });
}

ui::Slider& Slider(GameObject& parent, const std::string& name, const Place& place, float minValue, float maxValue,
                   float value) {
    GameObject& o = Rect(parent, name, place);
    // The track takes 36% of the slider's height, while the knob below is a square of the full
    // height: 50 units high gives an 18-unit track and a 50-unit knob.
    auto& bg = Panel(o, "Background", Place::Anchored(kCenter, {0, 0}, {place.size.x, place.size.y * 0.36f}),
                     look::kPanelLight, "pill");
    auto& area = Rect(o, "Fill Area", Place::Stretch());
    auto& fill = Panel(area, "Fill", Place::Stretch(), look::kAccent, "pill");
    auto& knobArea = Rect(o, "Handle Slide Area", Place::Stretch());
    auto& knob = Panel(knobArea, "Handle", Place::At({0, 0}, {place.size.y, place.size.y}), look::kText, "circle");
    (void)bg;
    auto& s = o.AddComponent<ui::Slider>();
    s.fillRect = &ui::RectOf(fill);
    s.handleRect = &ui::RectOf(knob);
    // The slide area is the slider's own rectangle, not the "Handle Slide Area" child that holds
    // the knob.
    s.slideArea = &ui::RectOf(o);
    s.SetMinValue(minValue);
    s.SetMaxValue(maxValue);
    // Set after both limits, so the starting value meets the final range, and without notifying
    // listeners, since the player has changed nothing yet.
    s.SetValueWithoutNotify(value);
    return s;
}

std::shared_ptr<engine::Material> Material(const std::string& name, Color color, const std::string& texture,
                                           const std::string& shader) {
    // The setup lambda captures the arguments by reference, so it may only run during this call.
    return engine::Materials::Define(name, shader, [&](engine::Material& m) {
        m.SetColor(color);
        if (!texture.empty()) m.SetMainTexture(texture);
    });
}

std::shared_ptr<engine::Material> Surface(const std::string& name, Color color, const SurfaceLook& look) {
    return engine::Materials::Define(name, "Standard", [&](engine::Material& m) {
        m.SetColor(color);
        if (!look.texture.empty()) m.SetMainTexture(look.texture);
        // Zero or empty fields of the look are skipped, which leaves the material's own defaults
        // in place.
        if (look.metresPerTile > 0) m.SetFloat(engine::kWorldTileProperty, look.metresPerTile);
        if (look.gloss > 0) m.SetFloat(engine::kGlossinessProperty, look.gloss);
        if (look.flow != Vec2(0.f)) m.SetVector(engine::kTextureFlowProperty, engine::Vec4(look.flow, 0, 0));
    });
}

GameObject& Prop(engine::Engine& e, const std::string& name, std::shared_ptr<const engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> material, Vec3 position, Vec3 eulerDegrees, GameObject* parent) {
    GameObject& o = e.CreateObject(name, parent);
    // The pose is local: relative to `parent` when there is one, otherwise in world space.
    o.transform().localPosition = position;
    o.transform().SetLocalEulerAngles(eulerDegrees);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(std::move(material));
    return o;
}

engine::Camera& Camera(engine::Engine& e, const std::string& name, Vec3 position, Vec3 eulerDegrees, bool main,
                       float fieldOfView, float farClip) {
    GameObject& o = e.CreateObject(name);
    if (main) o.tag = "MainCamera";
    o.transform().localPosition = position;
    o.transform().SetLocalEulerAngles(eulerDegrees);
    auto& c = o.AddComponent<engine::Camera>();
    c.fieldOfView = fieldOfView;
    c.farClipPlane = farClip;
    return c;
}

GameObject& Sun(engine::Engine& e, Vec3 eulerDegrees, Color color, float intensity) {
    GameObject& o = e.CreateObject("Sun");
    // A directional light shines the same way everywhere, so only its rotation is set and its
    // position does not matter.
    o.transform().SetLocalEulerAngles(eulerDegrees);
    auto& l = o.AddComponent<engine::Light>();
    l.type = engine::LightType::Directional;
    l.color = color;
    l.intensity = intensity;
    return o;
}

}  // namespace velmorin::kit
