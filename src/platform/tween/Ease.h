#pragma once
// Easing curves: each maps the time fraction t in [0, 1] to a progress fraction, 0 at t = 0 and
// exactly 1 at t = 1. Back and elastic curves leave [0, 1] on the way (overshoot).
#include <string_view>

namespace tween {

enum class Ease : unsigned char {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curve a tween gets when its creator sets none: quick start, soft stop.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Progress at time fraction t; t is clamped to [0, 1], and the ends are exact (0 and 1).
float Evaluate(Ease ease, float t);

/// Name of a curve as it appears in scene data ("OutQuad"), and back. Unknown names give false.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace tween
