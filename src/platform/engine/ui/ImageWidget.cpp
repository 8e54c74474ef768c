#include "platform/engine/ui/ImageWidget.h"

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

GameObject& ImageWidget(Engine& e, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        Color color) {
    GameObject& o = e.CreateObject(name, &parent);
    auto& rt = RectOf(o);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    o.AddComponent<Image>().color = color;
    return o;
}

}  // namespace engine::ui
