/*
 * Works out a canvas's scale and lays out its rectangle. EnsureLayout() passes the request up to
 * the root canvas, which calls ForceLayout() when the current snapshot of screen and settings
 * differs from the last one used. ForceLayout() sizes a root screen canvas by ScaleFactor() and
 * then tells its RectTransform of the change. inLayout_ turns away calls that arrive while this is
 * going on.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/InterfaceScale.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
Canvas* ParentCanvas(const Canvas& c) {
    for (Transform* t = c.transform().parent(); t; t = t->parent())
        if (auto* p = t->gameObject().GetComponent<Canvas>()) return p;
    return nullptr;
}
}  // namespace

float Canvas::ScaleFactor() const {
    float s = scaleFactor;
    if (scaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        const Vec2 screen = gameObject().engine().GetSystem<Input>().screenSize();
        const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
        // Blending logarithms lets opposite ratios cancel: a screen twice as wide and half as high
        // as the reference gives 1 and -1, and a match of 0.5 makes the scale 2^0 = 1.
        const float lw = std::log2(screen.x / referenceResolution.x);
        const float lh = std::log2(screen.y / referenceResolution.y);
        s = std::exp2(lw + (lh - lw) * m);
    } else if (scaleMode == ScaleMode::Fit && referenceResolution.x > 0 && referenceResolution.y > 0) {
        const Vec2 screen = gameObject().engine().GetSystem<Input>().screenSize();
        s = std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    // The player's interface size (or the screen's default) on every fitted screen canvas: all of
    // the game's own. The other scalers keep their plain rule (the ad network's overlay is its own).
    if (scaleMode == ScaleMode::Fit && IsScreenSpace() && isRootCanvas())
        s *= gameObject().engine().GetSystem<InterfaceScale>().value();
    // A screen of size zero ends up here as 0 or NaN; falling back to 1 keeps the division in
    // ForceLayout() valid.
    return std::isfinite(s) && s > 1e-4f ? s : 1.f;
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

int Canvas::SortingOrder() const {
    const Canvas* c = this;
    // Climbs to the nearest canvas that overrides sorting, or else to the root, whose order then
    // counts.
    while (!c->overrideSorting)
        if (const Canvas* p = ParentCanvas(*c))
            c = p;
        else
            break;
    return c->sortingOrder;
}

Canvas::Snapshot Canvas::Current() const {
    const Input& in = gameObject().engine().GetSystem<Input>();
    return {in.screenWidth(), in.screenHeight(), renderMode, scaleMode, referenceResolution, matchWidthOrHeight,
            scaleFactor, gameObject().engine().GetSystem<InterfaceScale>().value()};
}

void Canvas::EnsureLayout() {
    if (inLayout_) return;
    if (Canvas* p = ParentCanvas(*this)) {
        Canvas* root = p;
        while (Canvas* up = ParentCanvas(*root)) root = up;
        root->EnsureLayout();
        return;
    }
    if (laidOutOnce_ && Current() == laidOut_) return;
    ForceLayout();
}

void Canvas::ForceLayout() {
    if (inLayout_) return;
    inLayout_ = true;
    // Stored first, so the screen size used below is the one later compared.
    laidOut_ = Current();
    laidOutOnce_ = true;
    RectTransform& rt = RectOf(gameObject());
    rt.Absorb();
    if (IsScreenSpace() && isRootCanvas()) {
        const float s = ScaleFactor();
        const Vec2 screen(static_cast<float>(laidOut_.w), static_cast<float>(laidOut_.h));
        rt.anchorMin_ = rt.anchorMax_ = Vec2(0.f);
        rt.pivot_ = Vec2(0.5f);
        // Size times scale covers the screen: 1920 by 1080 at scale 1.5 gives 1280 by 720 units,
        // centred on pixel (960, 540).
        rt.sizeDelta_ = screen / s;
        rt.anchoredPos_ = screen * 0.5f;
        transform().localScale = Vec3(s, s, 1.f);
        transform().localRotation = Quat(1.f, 0.f, 0.f, 0.f);
    }
    rt.Changed(true);
    inLayout_ = false;
}

void Canvas::Awake() {
    RectOf(gameObject());
    ForceLayout();
}

void Canvas::OnEnable() { gameObject().engine().GetSystem<EventSystem>().Register(this); }

void Canvas::OnDisable() {
    if (auto* es = gameObject().engine().FindSystem<EventSystem>()) es->Unregister(this);
}

}  // namespace engine::ui
