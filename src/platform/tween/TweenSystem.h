#pragma once
// The engine subsystem that owns and runs every tween of a run. Game code uses the free functions of
// Tween.h; this header is for the functions themselves, tests and benchmarks.
//
// Tweens live in a pool of records; the frame walks the list of active ones, and a map from target to
// an intrusive list of its tweens makes the by-target operations independent of the tween count.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/System.h"
#include "platform/tween/Tween.h"

namespace tween {

class TweenSystem final : public engine::System {
public:
    explicit TweenSystem(engine::Engine& engine);
    ~TweenSystem() override;

    /// The tween system of the running engine, created on first use.
    static TweenSystem& Current();

    void OnAnimate(float dt, float unscaledDt) override;
    void OnSceneUnloading() override;

    /// Active tweens (running or paused).
    int activeCount() const { return liveCount_; }

    // Used by the functions of Tween.h.
    enum class Prop : unsigned char {
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        LocalScale,
        LookAt,
        Path,
        Custom
    };
    struct Request {
        Prop prop = Prop::Custom;
        engine::Entity* target = nullptr;
        engine::Vec4 from{0.f};  // only for values without a getter
        engine::Vec4 to{0.f};
        float seconds = 0;
        bool yawOnly = false;
        detail::Blend blend = detail::Blend::Lerp;
    };
    Tween Create(const Request& params);
    Tween CreatePath(engine::GameObject& object, std::span<const engine::Vec3> points, float seconds,
                     const PathOptions& options);
    Tween CreateCustom(const Request& params, detail::PackedGet get, detail::PackedSet set);

    void SetEase(const Tween& t, Ease ease);
    void SetLoops(const Tween& t, int count, LoopMode mode);
    void SetUnscaled(const Tween& t, bool unscaled);
    void SetOnDone(const Tween& t, std::function<void()> done);
    void Pause(const Tween& t, bool pause);
    void Kill(const Tween& t, bool complete);
    bool IsActive(const Tween& t) const;
    bool IsPaused(const Tween& t) const;
    float Elapsed(const Tween& t) const;
    float Duration(const Tween& t) const;

    int KillOf(const engine::Entity& target, bool complete);
    int PauseOf(const engine::Entity& target, bool pause);
    int CountOf(const engine::Entity& target) const;
    int KillEvery(bool complete);
    int PauseEvery(bool pause);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    enum class State : unsigned char { Free, Running, Paused, Dead };

    struct PathData {
        PathCurve curve;
        std::vector<engine::Vec3> points;  // as given; the start is added when the tween starts
        PathOptions options;
    };
    struct Custom {
        detail::PackedGet get;
        detail::PackedSet set;
    };
    // What the frame reads for every tween, kept small so a pass over thousands stays in cache.
    struct Record {
        engine::HandleId target;
        double elapsed = 0;  // within the current pass
        double invDuration = 0;
        float duration = 0;
        State state = State::Free;
        Prop prop = Prop::Custom;
        Ease ease = kDefaultEase;
        LoopMode loopMode = LoopMode::Restart;
        bool hasTarget = false;
        bool started = false;
        bool unscaled = false;
        bool backwards = false;  // a back-and-forth tween on its way back (an odd pass)
        engine::Vec4 from{0.f}, to{0.f};
    };
    // The rest, beside it at the same index.
    struct Extra {
        uint32_t generation = 1;
        uint32_t prevOfTarget = kNone, nextOfTarget = kNone;
        int loops = 1;     // passes in all; -1 endless
        int64_t pass = 0;  // the pass being played
        bool yawOnly = false;
        detail::Blend blend = detail::Blend::Lerp;
        std::function<void()> onDone;
        std::unique_ptr<PathData> path;
        std::unique_ptr<Custom> custom;
    };

    static uint64_t Key(engine::HandleId id) { return (uint64_t(id.generation) << 32) | id.index; }
    Record* Find(const Tween& t);
    const Record* Find(const Tween& t) const;
    uint32_t Allocate(engine::Entity* target);
    Tween HandleOf(uint32_t index) const;
    void LinkTarget(uint32_t index);
    void UnlinkTarget(uint32_t index);
    /// Marks the record dead at once (handles read it as finished); the slot is recycled at compaction.
    /// Completes or retires a running or paused tween; false when it had already ended.
    bool EndIfLive(uint32_t index, bool complete);
    void Retire(uint32_t index);
    bool IsLive(uint32_t index) const {
        return records_[index].state == State::Running || records_[index].state == State::Paused;
    }
    void Complete(uint32_t index);
    void Step(uint32_t index, float dt);
    bool Capture(uint32_t index, engine::Entity* target);
    void Apply(uint32_t index, engine::Entity* target, float progress);
    void Compact();
    std::vector<uint32_t> TweensOf(const engine::Entity& target) const;

    uint32_t serial_;
    std::vector<Record> records_;
    std::vector<Extra> extras_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // creation order; may hold dead records until compaction
    std::unordered_map<uint64_t, uint32_t> byTarget_;  // target key -> first tween of that target
    int liveCount_ = 0;
    bool dirty_ = false;
    bool inPass_ = false;
};

}  // namespace tween
