/*
 * Starts tweens on interface widgets by handing Property the widget, a getter, a setter, the end
 * value and the duration. The lambdas capture nothing: each works only on the widget passed to it,
 * so all state lives in the widget and the tween. Each function returns the Tween that Property
 * made.
 */
#include "platform/tween/UiTweens.h"

namespace tween {

using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::RectTransform;

Tween AnchoredMove(RectTransform& rect, const engine::Vec2& to, float seconds) {
    return Property<engine::Vec2, RectTransform>(
        rect, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const engine::Vec2& v) { r.SetAnchoredPosition(v); }, to, seconds);
}

// The setter reads the current y at every write instead of keeping the one from the start, so an
// AnchoredMoveY running on the same rectangle isn't overwritten.
Tween AnchoredMoveX(RectTransform& rect, float x, float seconds) {
    return Property<float, RectTransform>(
        rect, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, const float& v) {
            r.SetAnchoredPosition({v, r.anchoredPosition().y});
        },
        x, seconds);
}

Tween AnchoredMoveY(RectTransform& rect, float y, float seconds) {
    return Property<float, RectTransform>(
        rect, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, const float& v) {
            r.SetAnchoredPosition({r.anchoredPosition().x, v});
        },
        y, seconds);
}

Tween Scale(RectTransform& rect, const engine::Vec3& to, float seconds) {
    return Property<engine::Vec3, RectTransform>(
        rect, [](RectTransform& r) { return r.transform().localScale; },
        [](RectTransform& r, const engine::Vec3& v) { r.transform().localScale = v; }, to, seconds);
}

// Spreads the factor over all three axes, z included: 1.2 becomes (1.2, 1.2, 1.2).
Tween Scale(RectTransform& rect, float uniform, float seconds) {
    return Scale(rect, engine::Vec3(uniform), seconds);
}

Tween Fill(Image& image, float to, float seconds) {
    return Property<float, Image>(
        image, [](Image& i) { return i.fillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); },
        to, seconds);
}

Tween Tint(Graphic& graphic, const engine::Color& to, float seconds) {
    return Property<engine::Color, Graphic>(
        graphic, [](Graphic& g) { return g.color; }, [](Graphic& g, const engine::Color& c) { g.color = c; },
        to, seconds);
}

}  // namespace tween
