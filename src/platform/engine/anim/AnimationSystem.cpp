/*
 * Hands out the shared system, gives particle systems their seeds and runs the per-frame stepping
 * of the listed players.
 */
#include "platform/engine/anim/AnimationSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/ParticleSystem.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() { return Engine::Current().GetSystem<AnimationSystem>(); }

// The multipliers are odd and each xor-shift can be undone, so distinct counter values give
// distinct seeds until the 32-bit counter wraps.
uint32_t AnimationSystem::NextSeed() {
    // Spread consecutive counters over the seed space (a 32-bit finaliser), so systems differ.
    uint32_t x = ++seedCounter_ * 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

// Particle systems go last, so what they emit starts from the transforms that the animators posed
// this frame.
void AnimationSystem::OnAnimate(float dt, float unscaledDt) {
    const int64_t frame = engine_.time().frameCount();
    if (!animations_.empty()) animations_.ForEach([&](Animation& a) { a.Step(dt, unscaledDt, frame); });
    if (!animators_.empty()) animators_.ForEach([&](Animator& a) { a.Step(dt, unscaledDt, frame); });
    if (!particles_.empty()) particles_.ForEach([&](ParticleSystem& p) { p.Step(dt, unscaledDt, frame); });
}

}  // namespace engine
