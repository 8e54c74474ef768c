#include "platform/tween/TweenSystem.h"

#include <atomic>
#include <cmath>

#include "platform/tween/EaseCurves.h"

namespace tween {

namespace {

// Tells handles of one engine's tweens from another's (a test may keep a handle past its engine).
std::atomic<uint32_t> nextSerial{1};

// A pass that reaches its duration within this much counts as complete, so float frame times that
// add up to 0.9999999 of a second still finish on the frame the duration is reached.
constexpr double kTimeEpsilon = 1e-6;

// The ends are returned as given, so a finished tween holds its end value exactly.
inline engine::Vec3 Mix3(const engine::Vec4& a, const engine::Vec4& b, float p) {
    const engine::Vec3 a3(a.x, a.y, a.z), b3(b.x, b.y, b.z);
    if (p == 1.f) return b3;
    if (p == 0.f) return a3;
    return a3 + (b3 - a3) * p;
}

inline engine::Vec4 Mix(const engine::Vec4& a, const engine::Vec4& b, float p) {
    if (p == 1.f) return b;
    if (p == 0.f) return a;
    return a + (b - a) * p;
}

engine::Quat ToQuat(const engine::Vec4& v) {
    return engine::Quat(v.w, v.x, v.y, v.z);
}
engine::Vec4 FromQuat(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

engine::Quat MixQuat(const engine::Vec4& a, const engine::Vec4& b, float p) {
    if (p == 0.f) return ToQuat(a);
    if (p == 1.f) return ToQuat(b);
    return glm::normalize(glm::slerp(ToQuat(a), ToQuat(b), p));
}

engine::Vec3 V3(const engine::Vec4& v) {
    return {v.x, v.y, v.z};
}
engine::Vec4 V4(const engine::Vec3& v) {
    return {v.x, v.y, v.z, 0.f};
}

// Rotation whose +Z points along `dir`; false when there is no direction to face.
bool FacingRotation(engine::Vec3 dir, bool yawOnly, engine::Quat& out) {
    if (yawOnly) dir.y = 0.f;
    const float len = glm::length(dir);
    if (len < 1e-6f) return false;
    dir /= len;
    engine::Vec3 up(0, 1, 0);
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = engine::Vec3(0, 0, 1);
    out = glm::quatLookAtLH(dir, up);
    return true;
}

engine::GameObject& ObjectOf(engine::Entity& e) {
    return static_cast<engine::GameObject&>(e);
}

}  // namespace

TweenSystem::TweenSystem(engine::Engine& engine) : engine::System(engine), serial_(nextSerial++) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() {
    return engine::Engine::Current().GetSystem<TweenSystem>();
}

// ---------------------------------------------------------------- pool

uint32_t TweenSystem::Allocate(engine::Entity* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        extras_.emplace_back();
        // Every record can end up free at once: room for that now, so finishing allocates nothing.
        free_.reserve(records_.capacity());
    }
    Record& r = records_[index];
    r = Record{};
    r.state = State::Running;
    Extra& x = extras_[index];
    x.prevOfTarget = x.nextOfTarget = kNone;
    x.loops = 1;
    x.pass = 0;
    x.yawOnly = false;
    x.blend = detail::Blend::Lerp;
    if (target) {
        r.hasTarget = true;
        r.target = target->Handle();
        LinkTarget(index);
    }
    active_.push_back(index);
    ++liveCount_;
    return index;
}

Tween TweenSystem::HandleOf(uint32_t index) const {
    return Tween(index, extras_[index].generation, serial_);
}

TweenSystem::Record* TweenSystem::Find(const Tween& t) {
    if (t.system_ != serial_ || t.index_ >= records_.size()) return nullptr;
    Record& r = records_[t.index_];
    if (extras_[t.index_].generation != t.generation_ || (r.state != State::Running && r.state != State::Paused))
        return nullptr;
    return &r;
}

const TweenSystem::Record* TweenSystem::Find(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->Find(t);
}

void TweenSystem::LinkTarget(uint32_t index) {
    auto [it, inserted] = byTarget_.try_emplace(Key(records_[index].target), index);
    if (!inserted) {
        extras_[it->second].prevOfTarget = index;
        extras_[index].nextOfTarget = it->second;
        it->second = index;
    }
}

void TweenSystem::UnlinkTarget(uint32_t index) {
    Record& rec = records_[index];
    if (!rec.hasTarget) return;
    Extra& r = extras_[index];
    if (r.prevOfTarget != kNone) {
        extras_[r.prevOfTarget].nextOfTarget = r.nextOfTarget;
    } else {
        auto it = byTarget_.find(Key(rec.target));
        if (it != byTarget_.end()) {
            if (r.nextOfTarget == kNone)
                byTarget_.erase(it);
            else
                it->second = r.nextOfTarget;
        }
    }
    if (r.nextOfTarget != kNone) extras_[r.nextOfTarget].prevOfTarget = r.prevOfTarget;
    r.prevOfTarget = r.nextOfTarget = kNone;
    rec.hasTarget = false;
}

void TweenSystem::Retire(uint32_t index) {
    Record& r = records_[index];
    if (r.state != State::Running && r.state != State::Paused) return;
    UnlinkTarget(index);
    r.state = State::Dead;
    Extra& x = extras_[index];
    ++x.generation;
    if (x.generation == 0) x.generation = 1;
    --liveCount_;
    dirty_ = true;
    // Let go of captured state now; a callback being run has already been moved out.
    x.onDone = nullptr;
    x.path.reset();
    x.custom.reset();
}

void TweenSystem::Compact() {
    size_t out = 0;
    for (uint32_t index : active_) {
        Record& r = records_[index];
        if (r.state == State::Dead) {
            r.state = State::Free;
            free_.push_back(index);
        } else {
            active_[out++] = index;
        }
    }
    active_.resize(out);
    dirty_ = false;
}

// ---------------------------------------------------------------- creation

Tween TweenSystem::Create(const Request& params) {
    const uint32_t index = Allocate(params.target);
    Record& r = records_[index];
    r.prop = params.prop;
    r.from = params.from;
    r.to = params.to;
    r.duration = params.seconds > 0 && std::isfinite(params.seconds) ? params.seconds : 0.f;
    r.invDuration = r.duration > 0 ? 1.0 / r.duration : 0.0;
    extras_[index].yawOnly = params.yawOnly;
    extras_[index].blend = params.blend;
    return HandleOf(index);
}

Tween TweenSystem::CreatePath(engine::GameObject& object, std::span<const engine::Vec3> points, float seconds,
                              const PathOptions& options) {
    Request params;
    params.prop = Prop::Path;
    params.target = &object;
    params.seconds = seconds;
    Tween t = Create(params);
    auto data = std::make_unique<PathData>();
    data->points.assign(points.begin(), points.end());
    data->options = options;
    extras_[t.index_].path = std::move(data);
    return t;
}

Tween TweenSystem::CreateCustom(const Request& params, detail::PackedGet get, detail::PackedSet set) {
    Tween t = Create(params);
    extras_[t.index_].custom = std::make_unique<Custom>(Custom{std::move(get), std::move(set)});
    return t;
}

// ---------------------------------------------------------------- settings and control

void TweenSystem::SetEase(const Tween& t, Ease ease) {
    if (Record* r = Find(t)) r->ease = ease;
}

void TweenSystem::SetLoops(const Tween& t, int count, LoopMode mode) {
    if (Record* r = Find(t)) {
        Extra& x = extras_[t.index_];
        x.loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopMode = mode;
        r->backwards = mode == LoopMode::PingPong && (x.pass & 1);
    }
}

void TweenSystem::SetUnscaled(const Tween& t, bool unscaled) {
    if (Record* r = Find(t)) r->unscaled = unscaled;
}

void TweenSystem::SetOnDone(const Tween& t, std::function<void()> done) {
    if (Find(t)) extras_[t.index_].onDone = std::move(done);
}

void TweenSystem::Pause(const Tween& t, bool pause) {
    if (Record* r = Find(t)) r->state = pause ? State::Paused : State::Running;
}

void TweenSystem::Kill(const Tween& t, bool complete) {
    if (!Find(t)) return;
    if (complete)
        Complete(t.index_);
    else
        Retire(t.index_);
}

bool TweenSystem::IsActive(const Tween& t) const {
    return Find(t) != nullptr;
}

bool TweenSystem::IsPaused(const Tween& t) const {
    const Record* r = Find(t);
    return r && r->state == State::Paused;
}

float TweenSystem::Elapsed(const Tween& t) const {
    const Record* r = Find(t);
    return r ? static_cast<float>(static_cast<double>(extras_[t.index_].pass) * r->duration + r->elapsed) : 0.f;
}

float TweenSystem::Duration(const Tween& t) const {
    const Record* r = Find(t);
    return r ? r->duration : 0.f;
}

std::vector<uint32_t> TweenSystem::TweensOf(const engine::Entity& target) const {
    std::vector<uint32_t> out;
    auto it = byTarget_.find(Key(target.Handle()));
    if (it == byTarget_.end()) return out;
    for (uint32_t i = it->second; i != kNone; i = extras_[i].nextOfTarget) out.push_back(i);
    return out;
}

bool TweenSystem::EndIfLive(uint32_t index, bool complete) {
    const Record& r = records_[index];
    if (r.state != State::Running && r.state != State::Paused) return false;
    if (complete)
        Complete(index);
    else
        Retire(index);
    return true;
}

int TweenSystem::KillOf(const engine::Entity& target, bool complete) {
    // Collected first: a completion callback may start or kill tweens of the same target.
    int n = 0;
    for (uint32_t index : TweensOf(target)) {
        if (EndIfLive(index, complete)) ++n;
    }
    return n;
}

int TweenSystem::PauseOf(const engine::Entity& target, bool pause) {
    int n = 0;
    auto it = byTarget_.find(Key(target.Handle()));
    if (it == byTarget_.end()) return 0;
    const State from = pause ? State::Running : State::Paused;
    for (uint32_t i = it->second; i != kNone; i = extras_[i].nextOfTarget)
        if (records_[i].state == from) {
            records_[i].state = pause ? State::Paused : State::Running;
            ++n;
        }
    return n;
}

int TweenSystem::CountOf(const engine::Entity& target) const {
    int n = 0;
    auto it = byTarget_.find(Key(target.Handle()));
    if (it == byTarget_.end()) return 0;
    for (uint32_t i = it->second; i != kNone; i = extras_[i].nextOfTarget) ++n;
    return n;
}

int TweenSystem::KillEvery(bool complete) {
    const std::vector<uint32_t> all = active_;
    int n = 0;
    for (uint32_t index : all) {
        // Each index is checked again: a completion callback may have ended others.
        if (EndIfLive(index, complete)) ++n;
    }
    return n;
}

int TweenSystem::PauseEvery(bool pause) {
    int n = 0;
    const State from = pause ? State::Running : State::Paused;
    for (uint32_t index : active_)
        if (records_[index].state == from) {
            records_[index].state = pause ? State::Paused : State::Running;
            ++n;
        }
    return n;
}

// ---------------------------------------------------------------- the frame

void TweenSystem::OnAnimate(float dt, float unscaledDt) {
    if (dirty_ && !inPass_) Compact();
    if (active_.empty()) return;
    inPass_ = true;
    // Tweens started during the pass (by a completion callback) first move next frame.
    const size_t n = active_.size();
    const bool oddDt = !(dt > 0.f && std::isfinite(dt) && unscaledDt > 0.f && std::isfinite(unscaledDt));
    const float steps[2] = {dt, unscaledDt};
    // Held in locals, so a transform write does not make the loop read them again. Game code
    // (completion callbacks, getters, setters) may start tweens and move both arrays: they are
    // looked up again after every call that can run it.
    const uint32_t* order = active_.data();
    Record* records = records_.data();
    auto reload = [&] {
        order = active_.data();
        records = records_.data();
    };
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = order[i];
        Record& r = records[index];
        if (r.state != State::Running) continue;
        const float step = steps[r.unscaled];
        // The common case inline: a started tween on a live target, in the middle of a pass.
        // Everything else (first step, pass ends, loops, completion) goes through Step. One
        // test for all of it (the flags are or-ed, not tested one by one).
        const double elapsed = r.elapsed + step;
        if (oddDt | !r.started | !r.hasTarget | (elapsed + kTimeEpsilon >= r.duration)) {
            Step(index, step);
            reload();
            continue;
        }
        engine::Entity* target = engine::HandleTable::Resolve(r.target);
        if (!target) {
            Retire(index);
            reload();
            continue;
        }
        r.elapsed = elapsed;
        const float t = static_cast<float>(elapsed * r.invDuration);
        const float p = detail::EvaluateInline(r.ease, r.backwards ? 1.f - t : t);
        if (r.prop == Prop::LocalPosition) {
            // Within a pass: the ends are held exactly by the step that ends it.
            const engine::Vec3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
            ObjectOf(*target).transform().localPosition = from + (to - from) * p;
        } else {
            Apply(index, target, p);
            reload();
        }
    }
    inPass_ = false;
    if (dirty_) Compact();
}

void TweenSystem::OnSceneUnloading() {
    // A tween bound to nothing may still point into the scene that is going away.
    const std::vector<uint32_t> all = active_;
    for (uint32_t index : all)
        if (!records_[index].hasTarget) Retire(index);
}

void TweenSystem::Step(uint32_t index, float dt) {
    engine::Entity* target = nullptr;
    if (const Record& r = records_[index]; r.hasTarget) {
        // A destroyed entity gives up its handle at once, so resolving is the whole check.
        target = engine::HandleTable::Resolve(r.target);
        if (!target) {
            Retire(index);
            return;
        }
    }
    if (!records_[index].started) {
        records_[index].started = true;
        if (!Capture(index, target)) {
            Retire(index);
            return;
        }
        if (records_[index].state != State::Running) return;  // the getter ended or paused it
    }
    Record& r = records_[index];  // the pool may have moved during the capture
    if (dt > 0.f && std::isfinite(dt)) r.elapsed += dt;
    const double duration = r.duration;
    if (duration <= 0.0) {
        Complete(index);
        return;
    }
    if (r.elapsed + kTimeEpsilon >= duration) {
        // Whole passes covered by this step (more than one only for very short passes).
        const auto passes = static_cast<int64_t>(std::floor((r.elapsed + kTimeEpsilon) / duration));
        Extra& x = extras_[index];
        if (x.loops >= 0 && x.pass + passes >= x.loops) {
            Complete(index);
            return;
        }
        x.pass += passes;
        r.backwards = r.loopMode == LoopMode::PingPong && (x.pass & 1);
        r.elapsed = std::max(0.0, r.elapsed - static_cast<double>(passes) * duration);
    }
    const float t = static_cast<float>(r.elapsed * r.invDuration);
    Apply(index, target, Evaluate(r.ease, r.backwards ? 1.f - t : t));
}

void TweenSystem::Complete(uint32_t index) {
    const bool hasTarget = records_[index].hasTarget;
    engine::Entity* target = hasTarget ? engine::HandleTable::Resolve(records_[index].target) : nullptr;
    if (hasTarget && !target) {
        Retire(index);
        return;
    }
    if (!records_[index].started) {
        records_[index].started = true;
        if (!Capture(index, target)) {
            Retire(index);
            return;
        }
        if (!IsLive(index)) return;  // the getter ended it
    }
    const Record& r = records_[index];
    // The last pass of a back-and-forth tween with an even number of passes ends where it began.
    const int loops = extras_[index].loops;
    const bool endsAtStart = r.loopMode == LoopMode::PingPong && loops > 0 && (loops % 2 == 0);
    Apply(index, target, endsAtStart ? 0.f : 1.f);
    std::function<void()> done = std::move(extras_[index].onDone);
    Retire(index);
    if (done) done();
}

bool TweenSystem::Capture(uint32_t index, engine::Entity* targetPtr) {
    Record& r = records_[index];
    Extra& x = extras_[index];
    if (r.prop == Prop::Custom) {
        if (!x.custom || !x.custom->set) return false;
        // Without a getter the start value was given at creation.
        if (x.custom->get) {
            if (!targetPtr) return false;
            // The getter is game code: it may start tweens and move the pool, so store by index.
            const engine::Vec4 from = x.custom->get(targetPtr);
            records_[index].from = from;
        }
        return true;
    }
    if (!targetPtr) return false;
    engine::Entity& target = *targetPtr;
    switch (r.prop) {
        case Prop::Position:
            r.from = V4(ObjectOf(target).transform().position());
            return true;
        case Prop::LocalPosition:
            r.from = V4(ObjectOf(target).transform().localPosition);
            return true;
        case Prop::Rotation:
            r.from = FromQuat(ObjectOf(target).transform().rotation());
            return true;
        case Prop::LocalRotation:
            r.from = FromQuat(ObjectOf(target).transform().localRotation);
            return true;
        case Prop::LocalScale:
            r.from = V4(ObjectOf(target).transform().localScale);
            return true;
        case Prop::LookAt: {
            engine::Transform& tr = ObjectOf(target).transform();
            const engine::Quat now = tr.rotation();
            r.from = FromQuat(now);
            engine::Quat face;
            r.to = FromQuat(FacingRotation(V3(r.to) - tr.position(), x.yawOnly, face) ? face : now);
            return true;
        }
        case Prop::Path: {
            if (!x.path) return false;
            engine::Transform& tr = ObjectOf(target).transform();
            PathData& p = *x.path;
            std::vector<engine::Vec3> all;
            all.reserve(p.points.size() + 1);
            all.push_back(p.options.space == Space::Local ? tr.localPosition : tr.position());
            all.insert(all.end(), p.points.begin(), p.points.end());
            p.curve.Build(all, p.options.shape, p.options.resolution);
            p.points.clear();
            p.points.shrink_to_fit();
            return true;
        }
        case Prop::Custom:
            break;
    }
    return false;
}

void TweenSystem::Apply(uint32_t index, engine::Entity* target, float p) {
    const Record& r = records_[index];
    switch (r.prop) {
        case Prop::Position:
            ObjectOf(*target).transform().SetPosition(Mix3(r.from, r.to, p));
            return;
        case Prop::LocalPosition:
            ObjectOf(*target).transform().localPosition = Mix3(r.from, r.to, p);
            return;
        case Prop::Rotation:
        case Prop::LookAt:
            ObjectOf(*target).transform().SetRotation(MixQuat(r.from, r.to, p));
            return;
        case Prop::LocalRotation:
            ObjectOf(*target).transform().localRotation = MixQuat(r.from, r.to, p);
            return;
        case Prop::LocalScale:
            ObjectOf(*target).transform().localScale = Mix3(r.from, r.to, p);
            return;
        case Prop::Path: {
            engine::Transform& tr = ObjectOf(*target).transform();
            const PathData& d = *extras_[index].path;
            const bool local = d.options.space == Space::Local;
            const engine::Vec3 pos = d.curve.At(p);
            if (local)
                tr.localPosition = pos;
            else
                tr.SetPosition(pos);
            engine::Quat face;
            // A back-and-forth pass travelling backwards faces the other way.
            if (d.options.faceTravel &&
                FacingRotation(d.curve.Direction(p) * (r.backwards ? -1.f : 1.f), d.options.yawOnly, face)) {
                if (local)
                    tr.localRotation = face;
                else
                    tr.SetRotation(face);
            }
            return;
        }
        case Prop::Custom: {
            const Custom* c = extras_[index].custom.get();
            if (!c || !c->set) return;
            if (extras_[index].blend == detail::Blend::Slerp)
                c->set(target, FromQuat(MixQuat(r.from, r.to, p)));
            else
                c->set(target, Mix(r.from, r.to, p));
            return;
        }
    }
}

}  // namespace tween
