/*
 * Turns the public tween calls into requests to the engine's TweenSystem, which owns all tween
 * state; a handle carries only the numbers that identify its record. Creation fills a Request and
 * goes through TweenSystem::Current(), while handle calls and the bulk functions go through
 * Running() and fall back to doing nothing, false or zero when there is no system. Start values
 * are mostly left out here, because the system reads them at the tween's first step, so settings
 * chained right after creation are in place before anything moves.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

namespace tween {

namespace {

// Handles are inert once the engine that made them is gone.
TweenSystem* Running() {
    // HasCurrent is tested first, so Current() is only asked for when an engine exists.
    return engine::Engine::HasCurrent() ? engine::Engine::Current().FindSystem<TweenSystem>() : nullptr;
}

// Leaves `from` unset: the system's Capture reads it from the object at the first step, so a tween
// starts from where the object is then, not where it was at this call.
Tween Make(TweenSystem::Prop prop, engine::GameObject& object, const engine::Vec4& to, float seconds,
           bool yawOnly = false) {
    TweenSystem::Request params;
    params.prop = prop;
    params.target = &object;
    params.to = to;
    params.seconds = seconds;
    params.yawOnly = yawOnly;
    return TweenSystem::Current().Create(params);
}

engine::Vec4 V4(const engine::Vec3& v) {
    return {v.x, v.y, v.z, 0.f};
}
// Stored as x, y, z, w; the system's ToQuat relies on this order when it rebuilds the quaternion.
engine::Vec4 Q4(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

// ---------------------------------------------------------------- handle

Tween& Tween::WithEase(Ease ease) {
    if (TweenSystem* s = Running()) s->SetEase(*this, ease);
    return *this;
}

Tween& Tween::Loops(int count, LoopMode mode) {
    if (TweenSystem* s = Running()) s->SetLoops(*this, count, mode);
    return *this;
}

Tween& Tween::Unscaled(bool unscaled) {
    if (TweenSystem* s = Running()) s->SetUnscaled(*this, unscaled);
    return *this;
}

Tween& Tween::OnDone(std::function<void()> done) {
    if (TweenSystem* s = Running()) s->SetOnDone(*this, std::move(done));
    return *this;
}

void Tween::Pause() {
    if (TweenSystem* s = Running()) s->Pause(*this, true);
}

void Tween::Resume() {
    // Resuming only flips the state of a live record; the elapsed time is kept, so the tween
    // carries on from where it was paused.
    if (TweenSystem* s = Running()) s->Pause(*this, false);
}

void Tween::Kill(bool complete) {
    // With `complete`, the final value is applied and the OnDone callback runs before this
    // returns; the record is retired first, so the handle is already inert inside the callback.
    if (TweenSystem* s = Running()) s->Kill(*this, complete);
}

bool Tween::active() const {
    const TweenSystem* s = Running();
    return s && s->IsActive(*this);
}

bool Tween::paused() const {
    const TweenSystem* s = Running();
    return s && s->IsPaused(*this);
}

float Tween::elapsed() const {
    const TweenSystem* s = Running();
    // Counts finished passes too: half a second into the third pass of a 2-second tween gives 2 *
    // 2 + 0.5 = 4.5.
    return s ? s->Elapsed(*this) : 0.f;
}

float Tween::duration() const {
    const TweenSystem* s = Running();
    return s ? s->Duration(*this) : 0.f;
}

// ---------------------------------------------------------------- creation

Tween Move(engine::GameObject& object, const engine::Vec3& to, float seconds) {
    return Make(TweenSystem::Prop::Position, object, V4(to), seconds);
}

Tween MoveLocal(engine::GameObject& object, const engine::Vec3& to, float seconds) {
    return Make(TweenSystem::Prop::LocalPosition, object, V4(to), seconds);
}

Tween Rotate(engine::GameObject& object, const engine::Quat& to, float seconds) {
    // Normalized here because the system returns the end rotation exactly as given at the end of a
    // pass, without normalizing it again.
    return Make(TweenSystem::Prop::Rotation, object, Q4(glm::normalize(to)), seconds);
}

Tween Rotate(engine::GameObject& object, const engine::Vec3& eulerDegrees, float seconds) {
    return Rotate(object, engine::EulerDegrees(eulerDegrees), seconds);
}

Tween RotateLocal(engine::GameObject& object, const engine::Quat& to, float seconds) {
    return Make(TweenSystem::Prop::LocalRotation, object, Q4(glm::normalize(to)), seconds);
}

Tween RotateLocal(engine::GameObject& object, const engine::Vec3& eulerDegrees, float seconds) {
    return RotateLocal(object, engine::EulerDegrees(eulerDegrees), seconds);
}

Tween Scale(engine::GameObject& object, const engine::Vec3& to, float seconds) {
    return Make(TweenSystem::Prop::LocalScale, object, V4(to), seconds);
}

Tween Scale(engine::GameObject& object, float uniform, float seconds) {
    return Scale(object, engine::Vec3(uniform), seconds);
}

Tween LookAt(engine::GameObject& object, const engine::Vec3& worldPoint, float seconds, bool yawOnly) {
    // `to` carries the world point only until the first step, when Capture replaces it with the
    // rotation that faces the point from the object's position at that time.
    return Make(TweenSystem::Prop::LookAt, object, V4(worldPoint), seconds, yawOnly);
}

Tween FollowPath(engine::GameObject& object, std::span<const engine::Vec3> points, float seconds,
                 const PathOptions& options) {
    // The points are copied into the tween, so the span need only stay valid during this call.
    return TweenSystem::Current().CreatePath(object, points, seconds, options);
}

Tween Float(engine::Entity* owner, float from, float to, float seconds, std::function<void(float)> set) {
    // Without a setter there is nothing to drive, so the caller gets an inert handle.
    if (!set) return Tween{};
    TweenSystem::Request params;
    params.prop = TweenSystem::Prop::Custom;
    params.target = owner;
    params.from = {from, 0, 0, 0};
    params.to = {to, 0, 0, 0};
    params.seconds = seconds;
    // The null getter tells Capture to keep the `from` given above, and also lets the tween run
    // without an owner, since a getter requires a target.
    return TweenSystem::Current().CreateCustom(
        params, nullptr, [s = std::move(set)](engine::Entity*, const engine::Vec4& v) { s(v.x); });
}

namespace detail {

// `from` is not filled in: `get` supplies it at the first step. `blend` decides whether the four
// floats are mixed one by one or as a quaternion.
Tween CreateProperty(engine::Entity* target, Blend blend, const engine::Vec4& to, float seconds,
                     PackedGet get, PackedSet set) {
    TweenSystem::Request params;
    params.prop = TweenSystem::Prop::Custom;
    params.target = target;
    params.to = to;
    params.seconds = seconds;
    params.blend = blend;
    return TweenSystem::Current().CreateCustom(params, std::move(get), std::move(set));
}

}  // namespace detail

// ---------------------------------------------------------------- by target and for all

int KillTweensOf(const engine::Entity& target, bool complete) {
    TweenSystem* s = Running();
    // Tweens of the target are collected before any is ended, so those a completion callback
    // starts are not killed by this call.
    return s ? s->KillOf(target, complete) : 0;
}

int PauseTweensOf(const engine::Entity& target) {
    TweenSystem* s = Running();
    // Counts only tweens that change state: with three tweens, one already paused, this returns 2.
    return s ? s->PauseOf(target, true) : 0;
}

int ResumeTweensOf(const engine::Entity& target) {
    TweenSystem* s = Running();
    return s ? s->PauseOf(target, false) : 0;
}

int CountTweensOf(const engine::Entity& target) {
    const TweenSystem* s = Running();
    return s ? s->CountOf(target) : 0;
}

int KillAll(bool complete) {
    TweenSystem* s = Running();
    return s ? s->KillEvery(complete) : 0;
}

int PauseAll() {
    TweenSystem* s = Running();
    return s ? s->PauseEvery(true) : 0;
}

int ResumeAll() {
    TweenSystem* s = Running();
    return s ? s->PauseEvery(false) : 0;
}

int ActiveCount() {
    const TweenSystem* s = Running();
    return s ? s->activeCount() : 0;
}

}  // namespace tween
