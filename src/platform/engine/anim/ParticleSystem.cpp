/*
 * Emits, moves and retires the particles of one effect. PlayOne starts a run by seeding the
 * generator and resetting the clock and burst counters; from then on Step feeds frame time to
 * Simulate, which first ages the existing particles and then emits new ones from the rate and the
 * bursts. Emission and life are separate: emitting_ can end while particles remain, and the system
 * stays listed with the AnimationSystem until the last one dies. State changes are followed by
 * UpdateActive, which keeps that listing right.
 */
#include "platform/engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

namespace {
constexpr int kParticleCap = 100000;  // per system, whatever a scene asks for
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

ParticleSystem::~ParticleSystem() {
    if (system_ && activeSlot_ >= 0) system_->particles_.Remove(activeSlot_);
}

// Looked up on first use. UpdateActive does nothing while system_ is null, so OnEnable, PlayOne
// and Emit call this first.
AnimationSystem* ParticleSystem::System() {
    if (!system_) system_ = &gameObject().engine().GetSystem<AnimationSystem>();
    return system_;
}

// World-space particles are already stored in world coordinates; local ones move along with the
// object.
Mat4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform().LocalToWorld() : Mat4(1.f);
}

// The largest result is 16777215/16777216, so 1 itself never comes out.
float ParticleSystem::Random() {
    // 24 random bits: the same values on every platform, unlike the library's distributions.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::UpdateActive() {
    if (!system_) return;
    // A playing system counts even with no particles, as more may come; a stopped one counts until
    // its last particle is gone. A paused one is left out, which freezes it.
    const bool busy = state_ == State::Playing || (state_ == State::Stopped && !particles_.empty());
    if (busy && isActiveAndEnabled())
        system_->particles_.Add(this, activeSlot_);
    else
        system_->particles_.Remove(activeSlot_);
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlayOne();
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>([](ParticleSystem& ps) { ps.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (!withChildren) {
        StopOne(behavior);
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>([&](ParticleSystem& ps) { ps.StopOne(behavior); }, true);
}

void ParticleSystem::Pause(bool withChildren) {
    if (!withChildren) {
        PauseOne();
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>([](ParticleSystem& ps) { ps.PauseOne(); }, true);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        ClearOne();
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>([](ParticleSystem& ps) { ps.ClearOne(); }, true);
}

void ParticleSystem::PlayOne() {
    if (!isActiveAndEnabled()) return;  // an effect that is switched off shows nothing
    AnimationSystem* sys = System();
    if (state_ == State::Playing) return;
    // Resuming keeps the clock, the generator and the burst counters, unlike the fresh start
    // below. Calling Play on a system that already plays changes nothing.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        UpdateActive();
        return;
    }
    maxParticles = std::clamp(maxParticles, 0, kParticleCap);
    // Written as a negation so that a NaN is caught too. Simulate cuts time into cycles of this
    // length.
    if (!(duration > 0.01f)) duration = 0.01f;
    rng_.seed(useAutoRandomSeed ? sys->NextSeed() : randomSeed);
    particles_.reserve(static_cast<size_t>(maxParticles));
    // One counter per burst. Simulate indexes it alongside bursts, so bursts must not gain entries
    // during a run.
    burstFired_.assign(bursts.size(), 0);
    time_ = 0;
    emitCarry_ = 0;
    emitting_ = true;
    state_ = State::Playing;
    playFrame_ = gameObject().engine().time().frameCount();
    UpdateActive();
}

// With plain StopEmitting the living particles finish their lives, and UpdateActive keeps the
// system listed for them.
void ParticleSystem::StopOne(ParticleStopBehavior behavior) {
    emitting_ = false;
    state_ = State::Stopped;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    UpdateActive();
}

void ParticleSystem::PauseOne() {
    if (state_ == State::Playing || !particles_.empty()) {
        // Particles left from a stopped run can be frozen as well. With emitting_ off, a later
        // Play lets them live out without adding new ones.
        if (state_ == State::Stopped) emitting_ = false;
        state_ = State::Paused;
    }
    UpdateActive();
}

void ParticleSystem::ClearOne() {
    particles_.clear();
    // Emission had ended and the last particles are gone, so the run is over.
    if (state_ == State::Playing && !emitting_) state_ = State::Stopped;
    UpdateActive();
}

// Works without Play: the state stays Stopped, and the new particles alone get the system listed.
void ParticleSystem::Emit(int count) {
    if (!isActiveAndEnabled() || count <= 0) return;
    System();
    maxParticles = std::clamp(maxParticles, 0, kParticleCap);
    if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(static_cast<size_t>(maxParticles));
    // With no run and no particles a new sequence starts; otherwise the current one goes on.
    if (state_ == State::Stopped && particles_.empty()) rng_.seed(useAutoRandomSeed ? system_->NextSeed() : randomSeed);
    // Whatever exceeds the limit is dropped: with 40 alive and a limit of 100, a count of 500 adds
    // 60.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
    UpdateActive();
}

void ParticleSystem::OnEnable() {
    System();
    // Room for every particle while the scene loads, not on the frame the effect first plays.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kParticleCap)));
    burstFired_.reserve(bursts.size());
    if (playOnAwake) PlayOne();
}

// Drops the particles too, so an effect that is enabled again starts empty, and only if
// playOnAwake is set.
void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    emitting_ = false;
    particles_.clear();
    UpdateActive();
}

// Position and direction are picked in the object's space, with +Z as forward. For a fixed seed
// the result depends on the number and order of Random calls, so adding or moving one changes
// existing effects.
void ParticleSystem::EmitOne() {
    Vec3 pos(0.f), dir(0, 0, 1);
    switch (shape) {
        case ParticleShape::Point: break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // An even z with an even angle around it spreads directions evenly over the sphere;
            // picking two angles would crowd the poles. The hemisphere folds the lower half up.
            const float z = 2 * Random() - 1;
            const float phi = kTwoPi * Random();
            const float r = std::sqrt(std::max(0.f, 1 - z * z));
            dir = Vec3(r * std::cos(phi), r * std::sin(phi), shape == ParticleShape::Hemisphere ? std::fabs(z) : z);
            // Volume grows with the cube of the radius, so the cube root keeps the filling even
            // instead of bunching particles at the centre.
            pos = dir * (shapeRadius * std::cbrt(Random()));
            break;
        }
        case ParticleShape::Cone: {
            const float angle = std::clamp(shapeAngle, 0.f, 90.f) * kDeg2Rad;
            // Evenly picked cosines cover the cone's cap evenly: at 60 degrees cosT runs from 1
            // down to 0.5.
            const float cosT = 1 - Random() * (1 - std::cos(angle));
            const float sinT = std::sqrt(std::max(0.f, 1 - cosT * cosT));
            const float phi = kTwoPi * Random();
            dir = Vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
            // The square root spreads starts evenly over the disc, with a quarter of them inside
            // half the radius. Sharing phi with the direction makes particles lean outwards from
            // where they start.
            const float rr = shapeRadius * std::sqrt(Random());
            pos = Vec3(std::cos(phi) * rr, std::sin(phi) * rr, 0);
            break;
        }
        // Centred on the object: a size of 2 gives -1 to 1. The direction stays +Z.
        case ParticleShape::Box: pos = (Vec3(Random(), Random(), Random()) - Vec3(0.5f)) * boxSize; break;
    }
    Particle p;
    Vec3 velocity = dir * Pick(startSpeed);
    // Converted once at birth, so moving the object later does not drag these particles along.
    if (simulationSpace == ParticleSimulationSpace::World) {
        pos = transform().TransformPoint(pos);
        velocity = transform().TransformDirection(velocity);
    }
    p.position = pos;
    p.velocity = velocity;
    // Simulate divides by the lifetime, so it must stay above 0.
    p.lifetime = std::max(0.001f, Pick(startLifetime));
    p.startSize = p.size = std::max(0.f, Pick(startSize));
    p.color = startColor;
    p.startAlpha = startColor.a;
    p.age = 0;
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt, float unscaledDt, int64_t frame) {
    if (state_ == State::Paused) return;
    double step = (useUnscaledTime ? unscaledDt : dt) * static_cast<double>(simulationSpeed);
    // On the frame Play was called no time passes, so particles emitted then, such as those of a
    // burst at time 0, are shown where they are born.
    if (frame == playFrame_) step = 0;
    // Negative time is cut to 0; the simulation does not run backwards.
    Simulate(std::max(0.0, step));
}

void ParticleSystem::Simulate(double dt) {
    // Existing particles age and move; those emitted below start this frame where they are born.
    if (!particles_.empty() && dt > 0) {
        Vec3 g(0, -kGravity * gravityModifier, 0);
        // Gravity points down in the world, so it is turned into the object's space to match the
        // stored velocities.
        if (simulationSpace == ParticleSimulationSpace::Local) g = transform().InverseTransformDirection(g);
        const float fdt = static_cast<float>(dt);
        // Going backwards makes the removal below work: the last particle, which fills the gap,
        // has already been moved this step, so none is skipped or moved twice.
        for (size_t i = particles_.size(); i-- > 0;) {
            Particle& p = particles_[i];
            p.age += fdt;
            if (p.age >= p.lifetime) {
                p = particles_.back();
                particles_.pop_back();
                continue;
            }
            p.velocity += g * fdt;
            p.position += p.velocity * fdt;
            // Share of life used, from 0 to 1. With endSizeFactor 0.5, a particle halfway through
            // has 0.75 of its start size.
            const float f = p.age / p.lifetime;
            p.size = p.startSize * (1 + (endSizeFactor - 1) * f);
            p.color.a = p.startAlpha * (1 + (endAlphaFactor - 1) * f);
        }
    }
    if (state_ == State::Playing && emitting_) {
        double from = time_;
        double to = time_ + dt;
        const double cycle = duration;
        // A long frame runs at most a few cycles; more would only be hidden by maxParticles anyway.
        for (int pass = 0; pass < 4; ++pass) {
            const double end = std::min(to, cycle);
            // The fraction of a particle is kept for later frames. At 10 per second and 0.016 s
            // steps each frame adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += static_cast<double>(std::max(0.f, rateOverTime)) * std::max(0.0, end - from);
            int n = static_cast<int>(std::floor(emitCarry_));
            emitCarry_ -= n;
            for (size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                const int cycles = std::max(1, burst.cycles);
                // Fires every repeat due by the end of this stretch: time 0.5, interval 0.2 and 3
                // cycles fall due at 0.5, 0.7 and 0.9. The tiny margin absorbs rounding, and the
                // cycle count ends the loop even when the interval is 0.
                while (burstFired_[b] < cycles &&
                       burst.time + burstFired_[b] * std::max(0.f, burst.interval) <= end + 1e-9) {
                    n += std::max(0, burst.count);
                    ++burstFired_[b];
                }
            }
            // Particles over the limit are lost, not postponed, because emitCarry_ has already
            // been reduced.
            for (int i = 0; i < n && particleCount() < maxParticles; ++i) EmitOne();
            if (to < cycle) {
                time_ = to;
                break;
            }
            // A single run ends here: emission stops, but the state stays Playing until the last
            // particle dies.
            if (!loop) {
                time_ = cycle;
                emitting_ = false;
                break;
            }
            // The rest of the step goes into the next cycle. With a duration of 1, time_ at 0.9
            // and dt 0.3, the first pass covers 0.9 to 1 and the second 0 to 0.2, with the bursts
            // ready to fire again.
            to -= cycle;
            from = 0;
            time_ = to;
            std::fill(burstFired_.begin(), burstFired_.end(), 0);
        }
    }
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
    // This is how a finished system takes itself off the list, from inside its own Step.
    UpdateActive();
}

}  // namespace engine
