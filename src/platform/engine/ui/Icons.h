#pragma once
// The interface's own icons, drawn from vector shapes: each icon is a signed distance function over
// its square box, so a renderer can turn it into a distance field once and draw it sharp at any size.
// An Image shows one with the sprite "icon:<name>" (see IconNames()), tinted by its colour and
// fitted, square, into the middle of its rectangle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine::ui {

/// Every icon, in a fixed order (the index is the icon's layer in a renderer's field texture).
const std::vector<std::string>& IconNames();
/// The icon's index, or -1 when there is no icon of that name.
int IconIndex(std::string_view name);
/// The icon of a sprite name "icon:<name>", or -1 (not an icon sprite, or an unknown icon).
int IconOfSprite(std::string_view sprite);

/// Signed distance to the icon's outline at `p` (box coordinates -1..1, y up; negative inside).
float IconDistance(int icon, Vec2 p);

/// The icon as a distance field of size x size bytes, top row first: 128 on the outline, more
/// inside, `range` box units from the outline saturating at 0 and 255.
std::vector<uint8_t> IconField(int icon, int size, float range = 0.18f);

}  // namespace engine::ui
