#pragma once
// Steps the running animations, the enabled animators and the live particle systems once per frame,
// after the per-frame callbacks, timed calls and routines and before LateUpdate, so that scripts in
// LateUpdate see this frame's poses. Idle players are not visited.
#include <cstdint>

#include "platform/engine/System.h"
#include "platform/engine/ActiveList.h"

namespace engine {

class Animation;
class Animator;
class ParticleSystem;

class AnimationSystem final : public System {
public:
    explicit AnimationSystem(Engine& engine) : System(engine) {}
    static AnimationSystem& Get();

    void OnAnimate(float dt, float unscaledDt) override;

    /// Seeds for particle systems that pick their own: a fixed sequence per run, so runs repeat.
    uint32_t NextSeed();

    size_t playingAnimationCount() const { return animations_.size(); }
    size_t runningAnimatorCount() const { return animators_.size(); }
    size_t liveParticleSystemCount() const { return particles_.size(); }
    /// The particle systems with something to simulate or draw, in no particular order.
    template <class F>
    void ForEachLiveParticleSystem(F&& visit) const {
        particles_.ForEachListed(visit);
    }

private:
    friend class Animation;
    friend class Animator;
    friend class ParticleSystem;
    ActiveList<Animation> animations_;
    ActiveList<Animator> animators_;
    ActiveList<ParticleSystem> particles_;
    uint32_t seedCounter_ = 0;
};

/// Which clock a player runs on. Interface animations use real time so they move while the game's
/// time scale is 0.
enum class AnimationUpdateMode { Normal, UnscaledTime };

}  // namespace engine
