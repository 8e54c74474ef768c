/*
 * Builds image objects in code: a coloured rectangle, and on top of it a control pad with an
 * optional icon child.
 */
#include "platform/engine/ui/ImageWidget.h"

#include <algorithm>
#include <string>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

GameObject& ImageWidget(Engine& e, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        Color color) {
    GameObject& o = e.CreateObject(name, &parent);
    auto& rt = RectOf(o);
    // With both anchors on one point, the size delta is the full size.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    o.AddComponent<Image>().color = color;
    return o;
}

GameObject& PadWidget(Engine& e, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      const PadLook& look) {
    GameObject& o = ImageWidget(e, name, parent, anchor, pos, size, look.back);
    o.GetComponent<Image>()->sprite = look.shape;
    // An empty name means no icon child; the pointer itself must not be null.
    if (*look.icon) {
        // A 200 x 100 pad with a share of 0.62 gets a 62 x 62 icon.
        const float side = std::min(size.x, size.y) * look.iconShare;
        GameObject& icon = ImageWidget(e, "Icon", o, Vec2(0.5f), Vec2(0), Vec2(side), look.iconColor);
        auto* img = icon.GetComponent<Image>();
        img->sprite = std::string("icon:") + look.icon;
        img->raycastTarget = false;
    }
    return o;
}

}  // namespace engine::ui
