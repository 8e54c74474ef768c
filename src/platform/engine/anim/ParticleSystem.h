#pragma once
// A particle effect simulated on the CPU: an emitter that runs for `duration` seconds (over and over
// when looping), emits at a rate and in bursts from a shape, and moves each particle by its velocity
// and gravity until its lifetime ends. The renderer draws particles() as billboards. Randomness
// comes from the system's own generator, seeded per play from a run-wide sequence (or from
// randomSeed), so a run repeats exactly.
//
// States: Play starts (or resumes) it; a non-looping system stops emitting after `duration` and is
// stopped once its last particle has died. Stop ends emission at once and lets the live particles
// die out (isPlaying is false from then on, IsAlive stays true until they are gone); Clear removes
// the particles. Switching the object off stops and clears it; with playOnAwake it plays again each
// time it comes back (so showing an effect object plays it).
#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/anim/AnimationSystem.h"

namespace engine {

enum class ParticleSimulationSpace {
    Local,  ///< particles move with the emitter's object
    World,  ///< particles stay where they were emitted
};
enum class ParticleShape {
    Point,       ///< from the object's position along its +Z
    Sphere,      ///< from inside a sphere of shapeRadius, outwards
    Hemisphere,  ///< the +Z half of the sphere
    Cone,        ///< from a disc of shapeRadius, spreading by shapeAngle around +Z
    Box,         ///< from inside boxSize, along +Z
};
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// A value picked uniformly between min and max for each particle.
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange(float v = 0) : min(v), max(v) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    /// Seconds into each emission cycle.
    float time = 0;
    int count = 10;
    /// How many times it fires per cycle, `interval` seconds apart.
    int cycles = 1;
    float interval = 0.01f;
};

struct Particle {
    /// In the simulation space (see SimulationToWorld).
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    Color color;
    float size = 1;
    float startSize = 1;
    float startAlpha = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    // Main settings.
    /// Seconds of one emission cycle.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5};
    /// Units per second.
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    Color startColor = Color::White();
    /// Times the world's gravity (9.81 down).
    float gravityModifier = 0;
    /// Emission stops while this many particles live.
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1;
    /// Runs on real time, so it moves while the game's time scale is 0.
    bool useUnscaledTime = false;
    // Emission.
    /// Particles per second.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    /// Degrees from +Z (cone).
    float shapeAngle = 25;
    float shapeRadius = 1;
    Vec3 boxSize{1.f};
    // Over each particle's life, linearly from 1 to these factors of its start size and alpha.
    float endSizeFactor = 1;
    float endAlphaFactor = 1;
    // Randomness.
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    /// Starts from the beginning when stopped, resumes when paused, goes on when playing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (up to maxParticles), also when not playing.
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    /// Seconds into the current emission cycle.
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Maps particle positions to the world (the object's transform for local simulation).
    Mat4 SimulationToWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    friend class AnimationSystem;
    enum class State { Stopped, Playing, Paused };
    void PlayOne();
    void StopOne(ParticleStopBehavior behavior);
    void PauseOne();
    void ClearOne();
    void Step(float dt, float unscaledDt, int64_t frame);
    void Simulate(double dt);
    void EmitOne();
    float Random();
    float Pick(const ParticleRange& r) { return r.min + (r.max - r.min) * Random(); }
    void UpdateActive();
    AnimationSystem* System();

    State state_ = State::Stopped;
    bool emitting_ = false;
    double time_ = 0;
    double emitCarry_ = 0;
    std::vector<int> burstFired_;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    int64_t playFrame_ = -1;  // a system started during a frame emits its first bursts that frame
    AnimationSystem* system_ = nullptr;
    int activeSlot_ = -1;
};

}  // namespace engine
