#pragma once
// Tweens of interface widgets: a rectangle's anchored position and scale, an image's fill amount and
// a graphic's colour. The widget component is the target, so KillTweensOf(widget) ends them.
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Tween.h"

namespace tween {

Tween AnchoredMove(engine::ui::RectTransform& rect, const engine::Vec2& to, float seconds);
/// Only the horizontal (X) or vertical (Y) anchored position; the other axis is left alone.
Tween AnchoredMoveX(engine::ui::RectTransform& rect, float x, float seconds);
Tween AnchoredMoveY(engine::ui::RectTransform& rect, float y, float seconds);
/// The rectangle's local scale.
Tween Scale(engine::ui::RectTransform& rect, const engine::Vec3& to, float seconds);
Tween Scale(engine::ui::RectTransform& rect, float uniform, float seconds);
Tween Fill(engine::ui::Image& image, float to, float seconds);
/// Colour with alpha of an image or a text.
Tween Tint(engine::ui::Graphic& graphic, const engine::Color& to, float seconds);

}  // namespace tween
