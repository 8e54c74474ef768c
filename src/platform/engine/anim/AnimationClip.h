#pragma once
// A named animation of a given length. It may hold keyframes of the local position, rotation and
// scale of the animated object or of named children below it (so a scene can slide a door or fly a
// camera in), and events that call a named operation (see NamedOps.h) on the animated object when
// playback passes their time. Clips are shared between players; build them fully before use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"

namespace engine {

class GameObject;

enum class WrapMode {
    Once,          ///< plays to the end, holds the last pose and stops
    Loop,          ///< starts over at the end
    PingPong,      ///< runs back and forth
    ClampForever,  ///< holds the last pose and keeps playing
};

enum class KeyInterpolation {
    Linear,    ///< straight between keys (rotations along the shortest arc)
    Smooth,    ///< eases out of and into each key
    Constant,  ///< holds each key's value until the next key
};

enum class TrackProperty { Position, Rotation, Scale };

struct VectorKey {
    float time;
    Vec3 value;
};
struct RotationKey {
    float time;
    Quat value;
};
/// Rotation key written as Euler degrees (Z, X, then Y, as scenes write them).
struct EulerKey {
    float time;
    Vec3 degrees;
};

struct TransformTrack {
    /// "" animates the object itself, otherwise a child path below it ("Doors/Left").
    std::string path;
    TrackProperty property = TrackProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;     // ascending
    std::vector<Vec3> vectors;    // position and scale keys
    std::vector<Quat> rotations;  // rotation keys
};

struct AnimationEvent {
    float time;
    /// A named operation of a component on the animated object.
    std::string function;
    float argument = 0;
};

/// Resolved targets of a clip's tracks on one animated object, kept by the player between frames.
struct ClipBinding {
    const void* clip = nullptr;
    const GameObject* root = nullptr;
    size_t trackCount = 0;
    std::vector<Ref<GameObject>> targets;
};

class AnimationClip {
public:
    /// A length of 0 takes the time of the last key.
    static std::shared_ptr<AnimationClip> Create(std::string name, float length = 0, WrapMode wrap = WrapMode::Once);
    AnimationClip(std::string name, float length, WrapMode wrap);

    std::string name;
    WrapMode wrapMode = WrapMode::Once;

    /// Seconds.
    float length() const;
    void SetLength(float seconds);

    // Building. Keys out of time order are sorted (with a warning).
    AnimationClip& Position(std::string path, std::vector<VectorKey> keys,
                            KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& Rotation(std::string path, std::vector<RotationKey> keys,
                            KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& RotationEuler(std::string path, std::vector<EulerKey> keys,
                                 KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& Scale(std::string path, std::vector<VectorKey> keys,
                         KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& Event(float time, std::string function, float argument = 0);

    const std::vector<TransformTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    bool empty() const { return tracks_.empty() && events_.empty(); }

    /// Clip time (0..length) of a running time under a wrap mode.
    float LocalTime(double time, WrapMode wrap) const;
    /// Puts `root` and its animated children in the pose at `seconds` of clip time. Resolves the
    /// child paths each call; players keep a binding instead.
    void SampleAnimation(GameObject& root, float seconds) const;
    /// The same with targets resolved once into `binding`.
    void Sample(GameObject& root, float seconds, ClipBinding& binding) const;
    /// Calls the events whose running time lies in (from, to] (or [from, to] with `includeFrom`),
    /// in time order. `target` is re-checked before each call, since an event may destroy it.
    void FireEvents(const Ref<GameObject>& target, double from, double to, WrapMode wrap, bool includeFrom) const;

    // Value of one track at a clip time (for tests and tools).
    static Vec3 SampleVector(const TransformTrack& track, float seconds);
    static Quat SampleRotation(const TransformTrack& track, float seconds);

private:
    TransformTrack& AddTrack(std::string path, TrackProperty property, KeyInterpolation interpolation);
    void Bind(GameObject& root, ClipBinding& binding) const;
    void ApplyTrack(const TransformTrack& track, GameObject& target, float seconds) const;

    float length_ = 0;
    bool lengthFromKeys_ = true;
    std::vector<TransformTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
