/*
 * Provides the callable form of the inline curves and converts between curves and their names
 * through one table.
 */
#include "platform/tween/Ease.h"

#include <array>

#include "platform/tween/EaseCurves.h"

namespace tween {

namespace {

// Indexed by the enum's numeric value, so the order must match Ease: index 2 is "OutQuad" in both.
constexpr std::array<std::string_view, 19> kNames = {
    "Linear",     "InQuad",       "OutQuad",   "InOutQuad", "InCubic",    "OutCubic",  "InOutCubic",
    "InSine",     "OutSine",      "InOutSine", "InBack",    "OutBack",    "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) { return detail::EvaluateInline(ease, t); }

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

bool ParseEase(std::string_view name, Ease& out) {
    // The match is exact, including case, and `out` keeps its value when nothing matches.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace tween
