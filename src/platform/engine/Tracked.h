#pragma once
// A transform's local position, rotation or scale: it reads as the plain value (glm functions and
// operators take it as one) and tells its transform when it is written, so a system that mirrors
// transforms (the physics scenery) looks only at the ones that moved instead of polling them all.
//
// Seen: `=` and the compound operators (`t.localPosition += v`). Not seen: a write to one part
// (`t.localPosition.y = 2`) or through a reference to the value (`Vec3& p = t.localPosition`);
// assign the whole value instead (`t.localPosition = Vec3(p.x, 2, p.z)`). The physics still finds
// such a write by its slow check, up to half a second late, and logs a warning. A copy is a plain
// value bound to no transform.
namespace engine {

class Transform;
namespace detail {
inline void NoteTransformWrite(Transform* t);  // GameObject.h
}

template <class T>
class Tracked : public T {
public:
    Tracked() = default;
    Tracked(const T& v) : T(v) {}          // NOLINT: a plain value converts
    Tracked(const Tracked& o) : T(o) {}    // a copy belongs to no transform
    Tracked& operator=(const Tracked& o) { return Set(o); }
    Tracked& operator=(const T& v) { return Set(v); }
    template <class U>
    Tracked& operator+=(const U& v) {
        T n = *this;
        n += v;
        return Set(n);
    }
    template <class U>
    Tracked& operator-=(const U& v) {
        T n = *this;
        n -= v;
        return Set(n);
    }
    template <class U>
    Tracked& operator*=(const U& v) {
        T n = *this;
        n *= v;
        return Set(n);
    }
    template <class U>
    Tracked& operator/=(const U& v) {
        T n = *this;
        n /= v;
        return Set(n);
    }

    const T& value() const { return *this; }

private:
    friend class Transform;
    Tracked& Set(const T& v) {
        static_cast<T&>(*this) = v;
        if (owner_) detail::NoteTransformWrite(owner_);
        return *this;
    }
    // Set only while someone watches the transform, so a write to an unwatched one reads no
    // memory beyond the value itself.
    Transform* owner_ = nullptr;
};

}  // namespace engine
