/*
 * Adapts typed getters and setters to the one form the tween system stores, four floats per value.
 * Property wraps the caller's functions in lambdas that cast the target back to its type and
 * convert through Packing, then passes them to CreateProperty, which is compiled once in
 * Tween.cpp. Tween.h includes this at its end, since the template needs Tweenable and the complete
 * Tween class.
 */
#pragma once
// Inline part of Tween.h: property tweens carry their value as four floats.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"

namespace tween {

class Tween;

namespace detail {

// Slerp makes the system treat the four floats as a quaternion; Lerp mixes them one by one.
enum class Blend : unsigned char { Lerp, Slerp };

// Left undefined, so a type without a specialization fails to compile.
template <class V>
struct Packing;
template <>
struct Packing<float> {
    static engine::Vec4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const engine::Vec4& p) { return p.x; }
};
template <>
struct Packing<engine::Vec2> {
    static engine::Vec4 Pack(const engine::Vec2& v) { return {v.x, v.y, 0, 0}; }
    static engine::Vec2 Unpack(const engine::Vec4& p) { return {p.x, p.y}; }
};
template <>
struct Packing<engine::Vec3> {
    static engine::Vec4 Pack(const engine::Vec3& v) { return {v.x, v.y, v.z, 0}; }
    static engine::Vec3 Unpack(const engine::Vec4& p) { return {p.x, p.y, p.z}; }
};
template <>
struct Packing<engine::Vec4> {
    static engine::Vec4 Pack(const engine::Vec4& v) { return v; }
    static engine::Vec4 Unpack(const engine::Vec4& p) { return p; }
};
template <>
struct Packing<engine::Quat> {
    static engine::Vec4 Pack(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }
    // The constructor takes w first although it is packed last.
    static engine::Quat Unpack(const engine::Vec4& p) { return engine::Quat(p.w, p.x, p.y, p.z); }
};
template <>
struct Packing<engine::Color> {
    static engine::Vec4 Pack(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
    static engine::Color Unpack(const engine::Vec4& p) { return {p.x, p.y, p.z, p.w}; }
};

// The target is null only for value tweens bound to no owner.
using PackedGet = std::function<engine::Vec4(engine::Entity*)>;
using PackedSet = std::function<void(engine::Entity*, const engine::Vec4&)>;

Tween CreateProperty(engine::Entity* target, Blend blend, const engine::Vec4& to, float seconds,
                     PackedGet get, PackedSet set);

}  // namespace detail

template <Tweenable V, class T>
requires std::is_base_of_v<engine::Entity, T> Tween Property(T& target, std::function<V(T&)> get,
                                                             std::function<void(T&, const V&)> set,
                                                             const V& to, float seconds) {
    using P = detail::Packing<V>;
    // Both functions are required: the getter supplies the start value and the setter writes each
    // step. If either is empty, the handle returned is inert.
    if (!get || !set) return Tween{};
    // The engine only calls these while the target is alive, so the cast back is safe.
    detail::PackedGet packedGet = [g = std::move(get)](engine::Entity* e) {
        return P::Pack(g(static_cast<T&>(*e)));
    };
    // The setter is moved into the lambda, so the tween owns whatever it captured until it ends.
    detail::PackedSet packedSet = [s = std::move(set)](engine::Entity* e, const engine::Vec4& v) {
        s(static_cast<T&>(*e), P::Unpack(v));
    };
    // The blend is chosen from V at compile time, because the packed floats no longer show whether
    // they hold a Vec4 or a Quat.
    return detail::CreateProperty(
        &target, std::is_same_v<V, engine::Quat> ? detail::Blend::Slerp : detail::Blend::Lerp, P::Pack(to),
        seconds, std::move(packedGet), std::move(packedSet));
}

}  // namespace tween
