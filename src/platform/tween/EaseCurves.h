/*
 * Evaluates an easing curve by turning a runtime Ease into a compile-time one. EvaluateInline
 * gives Dispatch a generic lambda, Dispatch's switch calls it with the curve as a type, and
 * Clamped settles the ends before Curve computes the inside. A loop can be passed to Dispatch as a
 * whole, so the curve is chosen once and not per value. A new enumerator needs both a branch in
 * Curve and a case in Dispatch; without the case it would run as linear.
 */
#pragma once
// The easing curves as inline code, each a compile-time case, for the tween system's frame loop and
// Ease.cpp. Game code calls Evaluate (Ease.h).
#include <cmath>
#include <type_traits>

#include "platform/tween/Ease.h"

namespace tween::detail {

inline constexpr float kPi = 3.14159265358979f;
// Overshoot of the back curves (about 10 % past the target).
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted so that it meets its neighbours at height 1.
// Since d * d equals n, the first reaches exactly 1 at t = 1 / d. The later ones bottom out at
// 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes about -0.045 and the result
// is 0.765625.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Each curve inside (0, 1); the ends are handled by Clamped.
template <Ease E>
inline float Curve(float t) {
    if constexpr (E == Ease::Linear) {
        return t;
    } else if constexpr (E == Ease::InQuad) {
        return t * t;
    } else if constexpr (E == Ease::OutQuad) {
        return t * (2.f - t);
    } else if constexpr (E == Ease::InOutQuad) {
        // Both halves give 0.5 at the middle, so the curve has no jump there.
        return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    } else if constexpr (E == Ease::InCubic) {
        return t * t * t;
    } else if constexpr (E == Ease::OutCubic) {
        const float u = 1.f - t;
        return 1.f - u * u * u;
    } else if constexpr (E == Ease::InOutCubic) {
        if (t < 0.5f) return 4.f * t * t * t;
        const float u = 1.f - t;
        return 1.f - 4.f * u * u * u;
    } else if constexpr (E == Ease::InSine) {
        return 1.f - std::cos(t * kPi * 0.5f);
    } else if constexpr (E == Ease::OutSine) {
        return std::sin(t * kPi * 0.5f);
    } else if constexpr (E == Ease::InOutSine) {
        return 0.5f * (1.f - std::cos(t * kPi));
    } else if constexpr (E == Ease::InBack) {
        // Negative until t = kBack / (kBack + 1), about 0.63, which is the pull back before the
        // move.
        return t * t * ((kBack + 1.f) * t - kBack);
    } else if constexpr (E == Ease::OutBack) {
        // u runs from -1 to 0, and the result is above 1 once u passes about -0.63, that is from t
        // = 0.37 on.
        const float u = t - 1.f;
        return 1.f + u * u * ((kBack + 1.f) * u + kBack);
    } else if constexpr (E == Ease::InOutBack) {
        if (t < 0.5f) {
            const float u = 2.f * t;
            return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
        }
        const float u = 2.f * t - 2.f;
        return 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f);
    } else if constexpr (E == Ease::InElastic) {
        return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * (2.f * kPi / 3.f));
    } else if constexpr (E == Ease::OutElastic) {
        // At t = 1 this formula would give about 1.0005, and the InElastic one about -0.0005 at t
        // = 0. The exact ends come from Clamped.
        return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
    } else if constexpr (E == Ease::InOutElastic) {
        constexpr float c = 2.f * kPi / 4.5f;
        // At t = 0.5 the sine is -1 in both halves, so each gives 0.5 and they join.
        if (t < 0.5f) return -0.5f * std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c);
        return 0.5f * std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c) + 1.f;
    } else if constexpr (E == Ease::InBounce) {
        // An "in" bounce is the "out" bounce turned round in both time and value.
        return 1.f - OutBounce(1.f - t);
    } else if constexpr (E == Ease::OutBounce) {
        return OutBounce(t);
    } else {
        static_assert(E == Ease::InOutBounce);
        // Each half runs a whole bounce at half height. For t = 0.25 the result is 0.5 * (1 -
        // OutBounce(0.5)), about 0.117.
        return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
    }
}

template <Ease E>
inline float Clamped(float t) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    return Curve<E>(t);
}

// Calls F with the curve as a compile-time constant; an unknown value is linear.
template <class F>
inline auto Dispatch(Ease ease, F&& f) {
    switch (ease) {
#define VELMORIN_EASE_CASE(name) \
    case Ease::name: return f(std::integral_constant<Ease, Ease::name>{});
        VELMORIN_EASE_CASE(Linear)
        VELMORIN_EASE_CASE(InQuad)
        VELMORIN_EASE_CASE(OutQuad)
        VELMORIN_EASE_CASE(InOutQuad)
        VELMORIN_EASE_CASE(InCubic)
        VELMORIN_EASE_CASE(OutCubic)
        VELMORIN_EASE_CASE(InOutCubic)
        VELMORIN_EASE_CASE(InSine)
        VELMORIN_EASE_CASE(OutSine)
        VELMORIN_EASE_CASE(InOutSine)
        VELMORIN_EASE_CASE(InBack)
        VELMORIN_EASE_CASE(OutBack)
        VELMORIN_EASE_CASE(InOutBack)
        VELMORIN_EASE_CASE(InElastic)
        VELMORIN_EASE_CASE(OutElastic)
        VELMORIN_EASE_CASE(InOutElastic)
        VELMORIN_EASE_CASE(InBounce)
        VELMORIN_EASE_CASE(OutBounce)
        VELMORIN_EASE_CASE(InOutBounce)
#undef VELMORIN_EASE_CASE
    }
    return f(std::integral_constant<Ease, Ease::Linear>{});
}

/// Evaluate, inline.
inline float EvaluateInline(Ease ease, float t) {
    // The lambda's argument carries no data; its type holds the curve, which is how it can serve
    // as a template argument.
    return Dispatch(ease, [t](auto e) { return Clamped<decltype(e)::value>(t); });
}

}  // namespace tween::detail
