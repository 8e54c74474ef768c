#pragma once
// A coloured image rectangle under `parent`, centred on one anchor point: the building block of
// on-screen control pads that packages build in code.
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace engine::ui {

GameObject& ImageWidget(Engine& e, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        Color color);

}  // namespace engine::ui
