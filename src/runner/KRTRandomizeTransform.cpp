/*
 * Draws rotation, scale and colour once in Start; an empty colorList leaves the materials' own
 * colours.
 */
#include "runner/KRTRandomizeTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/render/Renderer.h"

namespace velmorin {

namespace {
float Draw(const engine::Vec2& range) { return engine::Device::Range(range.x, range.y); }
}  // namespace

void KRTRandomizeTransform::Start() {
    transform().SetLocalEulerAngles({Draw(rotationRangeX), Draw(rotationRangeY), Draw(rotationRangeZ)});
    if (uniformScale) scaleRangeY = scaleRangeZ = scaleRangeX;
    transform().localScale = {Draw(scaleRangeX), Draw(scaleRangeY), Draw(scaleRangeZ)};
    if (colorList.empty()) return;
    // Drawn once before the loop, so all renderers of the object, inactive children included, get
    // the same colour; those without a material are skipped.
    const engine::Color c = colorList[static_cast<size_t>(engine::Device::Range(0, static_cast<int>(colorList.size())))];
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        if (auto m = r->material()) m->SetColor(c);
}

}  // namespace velmorin
