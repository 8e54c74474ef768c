/*
 * Checks particle emission, lifetime, seeding, motion and play control by stepping an engine in
 * simulated time and reading particle counts, positions and state flags. Make creates a system
 * that waits for an explicit Play, so a test can finish its settings first and knows when the
 * clock starts. Two conditions are kept apart throughout: whether a system still emits or plays,
 * and whether it still has living particles. Counts follow from rate, bursts, lifetime and the
 * particle limit, so changing one of these in a setup shifts the expected numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "harness/Harness.h"
#include "platform/engine/anim/ParticleSystem.h"

using engine::ParticleSystem;

namespace {

// A system set up inside a build scope (as a scene builder does), not playing on awake.
ParticleSystem& Make(harness::Harness& h, const char* name, void (*setup)(ParticleSystem&),
                     engine::GameObject* parent = nullptr) {
    engine::Engine::BuildScope scope(h.engine());
    auto& ps = h.engine().CreateObject(name, parent).AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // The setup parameter is a plain function pointer, so only lambdas without captures fit;
    // values that vary by case are set on the returned system before Play.
    setup(ps);
    return ps;
}

}  // namespace

TEST(Particles, EmitAtTheRateAndInBurstsUpToTheMaximum) {
    struct Case {
        float rate;
        int maxParticles;
        double seconds;
        int expected;
    };
    // Long lifetimes, so every particle emitted is still alive.
    const Case cases[] = {{10, 1000, 1.0, 10}, {10, 1000, 2.5, 25}, {60, 1000, 0.5, 30}, {1000, 50, 1.0, 50}, {0, 1000, 1.0, 0}};
    for (const Case& c : cases) {
        harness::Harness h;
        auto& ps = Make(h, "Fx", [](ParticleSystem& p) {
            p.startLifetime = 100;
            p.duration = 10;
        });
        ps.rateOverTime = c.rate;
        ps.maxParticles = c.maxParticles;
        ps.Play();
        h.Seconds(c.seconds);
        // Emission adds up over frames, so the count may be one off at the edge; the limit checked
        // next has no such slack. A rate of 1000 for 1 s would give 1000 particles but stays at
        // 50.
        EXPECT_NEAR(ps.particleCount(), c.expected, 1) << "rate " << c.rate << " max " << c.maxParticles;
        EXPECT_LE(ps.particleCount(), c.maxParticles);
    }

    harness::Harness h;
    auto& burst = Make(h, "Burst", [](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.startLifetime = 100;
        p.duration = 2;
        p.loop = true;
        // Each burst lists time, count, cycles and interval. The second gives 5 particles at 0.5,
        // 0.6 and 0.7 s, so one 2 s loop adds 30 + 15 = 45, and the second loop brings the total
        // to 90.
        p.bursts = {{0, 30, 1, 0}, {0.5f, 5, 3, 0.1f}};
    });
    burst.Play();
    h.Frame();
    EXPECT_EQ(burst.particleCount(), 30);
    h.Seconds(0.55);
    EXPECT_EQ(burst.particleCount(), 35) << "first of three cycles at 0.5 s";
    h.Seconds(0.3);
    EXPECT_EQ(burst.particleCount(), 45);
    h.Seconds(1.2);  // 2.07 s: the next loop has begun
    EXPECT_EQ(burst.particleCount(), 75) << "the burst at 0 fires again";
    h.Seconds(0.7);  // 2.77 s
    EXPECT_EQ(burst.particleCount(), 90) << "and so do the later ones";
}

TEST(Particles, NonLoopingSystemStopsAfterDurationPlusLifetime) {
    harness::Harness h;
    auto& ps = Make(h, "Smoke", [](ParticleSystem& p) {
        p.loop = false;
        p.duration = 1;
        p.startLifetime = 0.5f;
        p.rateOverTime = 20;
    });
    ps.Play();
    h.Seconds(0.9);
    EXPECT_TRUE(ps.isEmitting());
    // Emission ended at 1 s, but particles born after 0.7 s are still within their 0.5 s lifetime.
    // The last are gone by about 1.5 s, before the check at 1.55 s.
    h.Seconds(0.3);  // 1.2 s
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "playing while the last particles live";
    EXPECT_GT(ps.particleCount(), 0);
    h.Seconds(0.35);  // 1.55 s
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(h.engine().GetSystem<engine::AnimationSystem>().liveParticleSystemCount(), 0u)
        << "a finished system is not stepped";
}

TEST(Particles, StopLetsParticlesDieOutAndClearRemovesThem) {
    auto setup = [](ParticleSystem& p) {
        p.startLifetime = 1;
        p.rateOverTime = 50;
    };
    harness::Harness h;
    auto& stop = Make(h, "Stop", setup);
    auto& clear = Make(h, "Clear", setup);
    stop.Play();
    clear.Play();
    h.Seconds(0.5);
    const int before = stop.particleCount();
    ASSERT_GT(before, 20);

    stop.Stop();
    clear.Clear();
    // After Stop a system no longer counts as playing, even with particles left; one that merely
    // reached its duration counts as playing until they are gone.
    EXPECT_FALSE(stop.isPlaying());
    EXPECT_TRUE(stop.isStopped());
    EXPECT_TRUE(stop.IsAlive());
    EXPECT_EQ(clear.particleCount(), 0);
    EXPECT_TRUE(clear.isPlaying()) << "Clear does not stop emission";
    // At 1.1 s into the run, particles born in the first 0.1 s have passed their 1 s lifetime. The
    // last were born at about 0.5 s, so the further 0.5 s empties the system.
    h.Seconds(0.6);
    EXPECT_GT(stop.particleCount(), 0);
    EXPECT_LT(stop.particleCount(), before) << "no new particles, the old ones die";
    h.Seconds(0.5);
    EXPECT_EQ(stop.particleCount(), 0);
    EXPECT_FALSE(stop.IsAlive());

    clear.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(clear.particleCount(), 0);
    EXPECT_FALSE(clear.IsAlive());
}

TEST(Particles, SameSeedSameParticlesAndEachRunRepeats) {
    auto positions = [](bool fixedSeed) {
        // A harness per call makes each call a run of its own, while the two systems inside it
        // share one engine.
        harness::Harness h;
        std::vector<std::vector<engine::Vec3>> out;
        for (int i = 0; i < 2; ++i) {
            auto& ps = Make(h, "Fx", [](ParticleSystem& p) {
                p.rateOverTime = 0;
                p.bursts = {{0, 5, 1, 0}};
                p.shape = engine::ParticleShape::Sphere;
            });
            ps.useAutoRandomSeed = !fixedSeed;
            // Both systems get 42 in either mode, yet with automatic seeding they still have to
            // differ.
            ps.randomSeed = 42;
            ps.Play();
            h.Frames(3);
            std::vector<engine::Vec3> pos;
            for (const auto& p : ps.particles()) pos.push_back(p.position);
            out.push_back(pos);
        }
        return out;
    };
    const auto autoRun1 = positions(false), autoRun2 = positions(false), fixed = positions(true);
    // Without this, empty lists would compare equal and prove nothing.
    ASSERT_EQ(autoRun1[0].size(), 5u);
    EXPECT_EQ(autoRun1, autoRun2) << "a run repeats exactly";
    EXPECT_NE(autoRun1[0], autoRun1[1]) << "two systems of a run get different seeds";
    EXPECT_EQ(fixed[0], fixed[1]) << "a fixed seed gives the same particles";
}

TEST(Particles, MotionGravityAndSimulationSpace) {
    harness::Harness h;
    auto& local = Make(h, "Local", [](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.bursts = {{0, 1, 1, 0}};
        p.shape = engine::ParticleShape::Point;
        p.startSpeed = 2;
        p.startLifetime = 10;
    });
    auto& world = Make(h, "World", [](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.bursts = {{0, 1, 1, 0}};
        p.shape = engine::ParticleShape::Point;
        p.startSpeed = 0;
        p.startLifetime = 10;
        p.gravityModifier = 1;
        p.simulationSpace = engine::ParticleSimulationSpace::World;
    });
    world.transform().localPosition = {5, 0, 0};
    local.Play();
    world.Play();
    h.Frame();  // born
    h.Seconds(1);
    ASSERT_EQ(local.particleCount(), 1);
    EXPECT_NEAR(local.particles()[0].position.z, 2.f, 1e-3) << "along +Z at the start speed";
    EXPECT_NEAR(world.particles()[0].position.x, 5.f, 1e-4) << "born at the emitter in world space";
    // The start speed is 0, so gravity alone moves this particle: half of 9.81 after 1 s, about
    // -4.9. The tolerance of 0.1 leaves room for stepping in frames.
    EXPECT_NEAR(world.particles()[0].position.y, -0.5f * 9.81f, 0.1f) << "falls under gravity";
    world.transform().localPosition = {0, 0, 0};
    local.transform().localPosition = {0, 3, 0};
    h.Frame();
    EXPECT_NEAR(world.particles()[0].position.x, 5.f, 1e-4) << "world particles stay where they are";
    // Local positions are relative to the emitter, so they need the system's matrix; w = 1 lets
    // its translation count, giving y = 0 + 3.
    const engine::Vec3 seen = local.SimulationToWorld() * engine::Vec4(local.particles()[0].position, 1);
    EXPECT_NEAR(seen.y, 3.f, 1e-3) << "local particles move with their object";
}

TEST(Particles, ShowingTheObjectPlaysWithPlayOnAwakeAndHidingClears) {
    harness::Harness h;
    auto& root = h.engine().CreateObject("powerparticles");
    ParticleSystem* parent;
    ParticleSystem* child;
    {
        engine::Engine::BuildScope scope(h.engine());
        parent = &root.AddComponent<ParticleSystem>();
        child = &h.engine().CreateObject("Sparks", &root).AddComponent<ParticleSystem>();
        parent->playOnAwake = false;
        child->playOnAwake = false;
    }
    parent->Play();
    EXPECT_TRUE(child->isPlaying()) << "Play takes the children along";
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying()) << "unless told not to";
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());

    parent->playOnAwake = true;
    parent->Play();
    h.Seconds(0.5);
    EXPECT_GT(parent->particleCount(), 0);
    root.SetActive(false);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_TRUE(parent->isStopped());
    parent->Play();
    EXPECT_FALSE(parent->isPlaying()) << "a hidden effect does not play";
    // It is playOnAwake that restarts the parent here, not the refused Play. The child was playing
    // before the object was hidden, but has playOnAwake off and stays stopped.
    root.SetActive(true);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());

    parent->Pause();
    const int held = parent->particleCount();
    h.Seconds(1);
    EXPECT_EQ(parent->particleCount(), held);
    EXPECT_TRUE(parent->isPaused());
    parent->Play();
    EXPECT_TRUE(parent->isPlaying()) << "Play resumes a paused system";
}
