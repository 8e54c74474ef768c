#pragma once
// Tweens: values that move from where they are to a target over a duration, with an easing curve,
// loops and a completion callback. They advance in the engine's animation phase (after Update, timed
// calls and routines), on game time or, when asked, on unscaled time (they then keep running while the
// time scale is 0).
//
// Every tween acts on a target object or component, held by a weak reference: a tween whose target is
// destroyed ends at its next step without touching it, and its completion callback does not run.
//
//   tween::MoveLocal(door, open, 0.8f).WithEase(tween::Ease::OutBack).OnDone([this] { Opened(); });
//   tween::Scale(slide, 0.9f, 0.5f).Loops(-1, tween::LoopMode::PingPong).Unscaled();
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PathCurve.h"

namespace tween {

enum class LoopMode : unsigned char {
    Restart,   // every pass runs from the start value to the end value
    PingPong,  // passes alternate: to the end value, back to the start value, ...
};

enum class Space : unsigned char { World, Local };

/// How a path tween walks its points.
struct PathOptions {
    Space space = Space::World;
    PathShape shape = PathShape::Linear;
    /// Pieces per segment for a curved path; a straight path is exact at any resolution.
    int resolution = 10;
    /// Turn the object to face its direction of travel (in the path's space).
    bool faceTravel = false;
    /// When facing: turn about the vertical axis only, so the object stays upright.
    bool yawOnly = true;
};

/// Handle of one tween. Copies name the same tween; a handle of a finished or killed tween is inert
/// (every call on it does nothing), as is a default-constructed one.
class Tween {
public:
    Tween() = default;

    /// Easing curve (the library default, kDefaultEase, when not set).
    Tween& WithEase(Ease ease);
    /// Number of passes (1 = play once, -1 = endless) and how a pass follows the one before.
    Tween& Loops(int count, LoopMode mode = LoopMode::Restart);
    /// Run on unscaled time (true) or game time (false, the default).
    Tween& Unscaled(bool unscaled = true);
    /// Runs once, after the last pass has put the final value in place. Endless tweens never call
    /// it; a killed tween, or one whose target was destroyed, does not call it either.
    Tween& OnDone(std::function<void()> done);

    void Pause();
    void Resume();
    /// Ends the tween where it is; with `complete`, first puts the final value in place and runs the
    /// completion callback.
    void Kill(bool complete = false);

    /// Not yet finished and not killed (paused tweens are active).
    bool active() const;
    bool paused() const;
    /// Seconds played so far over all passes.
    float elapsed() const;
    /// Seconds of one pass.
    float duration() const;
    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(uint32_t index, uint32_t generation, uint32_t system)
        : index_(index), generation_(generation), system_(system) {}
    uint32_t index_ = 0, generation_ = 0, system_ = 0;
};

// ---- Transform tweens (the target is the object; all durations in seconds)

Tween Move(engine::GameObject& object, const engine::Vec3& to, float seconds);
Tween MoveLocal(engine::GameObject& object, const engine::Vec3& to, float seconds);
/// Rotations take the shortest arc from where the object is turned to `to`.
Tween Rotate(engine::GameObject& object, const engine::Quat& to, float seconds);
/// Euler angles in degrees, as scenes write them.
Tween Rotate(engine::GameObject& object, const engine::Vec3& eulerDegrees, float seconds);
Tween RotateLocal(engine::GameObject& object, const engine::Quat& to, float seconds);
Tween RotateLocal(engine::GameObject& object, const engine::Vec3& eulerDegrees, float seconds);
/// Local scale.
Tween Scale(engine::GameObject& object, const engine::Vec3& to, float seconds);
Tween Scale(engine::GameObject& object, float uniform, float seconds);
/// Turns the object to face a world point (its +Z towards the point). `yawOnly` keeps it upright.
Tween LookAt(engine::GameObject& object, const engine::Vec3& worldPoint, float seconds, bool yawOnly = false);
/// Moves the object from where it is through `points`, in order, at an even speed over `seconds`.
/// A first point equal to the current position simply adds nothing to the length.
Tween FollowPath(engine::GameObject& object, std::span<const engine::Vec3> points, float seconds,
                 const PathOptions& options = {});

// ---- Value tweens

/// A float from `from` to `to`, handed to `set` at each step. With an `owner` the tween ends when the
/// owner is destroyed; without one it ends at the next scene load at the latest.
Tween Float(engine::Entity* owner, float from, float to, float seconds, std::function<void(float)> set);

/// Values a property tween can animate.
template <class V>
concept Tweenable =
    std::is_same_v<V, float> || std::is_same_v<V, engine::Vec2> || std::is_same_v<V, engine::Vec3> ||
    std::is_same_v<V, engine::Vec4> || std::is_same_v<V, engine::Quat> || std::is_same_v<V, engine::Color>;

/// A property of any object or component: read by `get` when the tween starts, written by `set` at
/// each step. Colours and vectors move component-wise, rotations along the shortest arc.
template <Tweenable V, class T>
requires std::is_base_of_v<engine::Entity, T> Tween Property(T& target, std::function<V(T&)> get,
                                                             std::function<void(T&, const V&)> set,
                                                             const V& to, float seconds);

// ---- By target and for all. Each returns how many tweens it affected.

int KillTweensOf(const engine::Entity& target, bool complete = false);
int PauseTweensOf(const engine::Entity& target);
int ResumeTweensOf(const engine::Entity& target);
/// Active tweens of this target (paused ones count).
int CountTweensOf(const engine::Entity& target);
int KillAll(bool complete = false);
int PauseAll();
int ResumeAll();
/// Active tweens of the running engine.
int ActiveCount();

}  // namespace tween

#include "platform/tween/TweenDetail.h"
