#pragma once
// The ground of an offroad level as heights: natural bumps of the level's roughness and seed,
// its hills and dips, walls rising at the edge of the square, the track laid through it at its own
// heights with a little bump left under the wheels, then dug out under the fail zones and fords.
#include <vector>

#include "platform/engine/Math.h"
#include "scenes/OffroadLevels.h"

namespace velmorin::offroadterrain {

struct Heights {
    int cells = 0;
    float cell = 1;
    /// The square's corner at height 0.
    engine::Vec3 corner{0.f};
    /// (cells + 1)^2 corner heights, row by row along +Z, each row along +X.
    std::vector<float> heights;
    /// Bilinear height at a world point (clamped to the square).
    float At(float x, float z) const;
};

/// The shaped ground of level `L`.
Heights Shape(const OffroadLevel& L);
/// The ground before it is dug out under water, mud, ravines and fords: where props, the start
/// and the goal stand (a bridge's ends on the track either side of a creek).
float Surface(const OffroadLevel& L, float x, float z);

}  // namespace velmorin::offroadterrain
