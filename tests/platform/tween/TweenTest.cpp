/*
 * Checks the tween library against a simulated clock: a test starts tweens on objects of a harness
 * engine, advances a number of frames or seconds and then reads the values, the handles and the
 * callback counters. Harness time runs at 60 frames per second, so durations translate into frame
 * counts. Values are compared exactly where a tween has ended and with a tolerance while it is
 * under way. Counters and targets are captured by reference in setters and callbacks, so they have
 * to outlive the tweens that use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using engine::Quat;
using engine::Vec3;

namespace {

// A component with a plain float and colour to animate through Property.
struct Gauge : engine::Component {
    float level = 0;
    engine::Color tint = engine::Color::White();
};

Vec3 Pos(engine::GameObject& o) {
    return o.transform().position();
}

}  // namespace

TEST(Tween, EndValuesAreExactAtTheDuration) {
    // Values that are not exact in binary, with curves that overshoot on the way.
    const Vec3 from(0.1f, -0.7f, 3.3f), to(0.3f, 1.9f, -2.2f);
    // Serves both rotation rows: the one given Euler angles has to land on exactly the quaternion
    // that EulerDegrees makes from the same angles.
    const Quat rotTo = engine::EulerDegrees(Vec3(10, 95, -30));
    // One kind of tween with its start and its end check. The value in seconds has to repeat the
    // duration passed inside start, because the loop below derives its frame count from it.
    struct Case {
        const char* name;
        tween::Ease ease;
        float seconds;
        std::function<tween::Tween(engine::GameObject&, Gauge&)> start;
        std::function<bool(engine::GameObject&, Gauge&)> atEnd;
    };
    const std::vector<Case> cases = {
        {"move", tween::Ease::OutBack, 1.f, [&](auto& o, auto&) { return tween::Move(o, to, 1.f); },
         [&](auto& o, auto&) { return Pos(o) == to; }},
        {"move local", tween::Ease::InOutElastic, 0.7f,
         [&](auto& o, auto&) { return tween::MoveLocal(o, to, 0.7f); },
         [&](auto& o, auto&) { return o.transform().localPosition == to; }},
        {"rotate", tween::Ease::OutBounce, 0.2f,
         [&](auto& o, auto&) { return tween::Rotate(o, rotTo, 0.2f); },
         [&](auto& o, auto&) { return o.transform().rotation() == rotTo; }},
        {"rotate local euler", tween::Ease::InSine, 0.5f,
         [&](auto& o, auto&) { return tween::RotateLocal(o, Vec3(10, 95, -30), 0.5f); },
         [&](auto& o, auto&) { return o.transform().localRotation == rotTo; }},
        {"scale", tween::Ease::InBack, 1.3f, [&](auto& o, auto&) { return tween::Scale(o, to, 1.3f); },
         [&](auto& o, auto&) { return o.transform().localScale == to; }},
        {"float", tween::Ease::OutElastic, 0.9f,
         [&](auto&, auto& g) { return tween::Float(&g, 0.1f, 0.3f, 0.9f, [&g](float v) { g.level = v; }); },
         [&](auto&, auto& g) { return g.level == 0.3f; }},
        {"colour property", tween::Ease::InOutCubic, 0.4f,
         [&](auto&, auto& g) {
             return tween::Property<engine::Color, Gauge>(
                 g, [](Gauge& x) { return x.tint; }, [](Gauge& x, const engine::Color& c) { x.tint = c; },
                 engine::Color{0.1f, 0.2f, 0.3f, 0.f}, 0.4f);
         },
         [&](auto&, auto& g) {
             return g.tint == engine::Color{0.1f, 0.2f, 0.3f, 0.f};
         }},
    };
    for (const Case& c : cases) {
        harness::Harness h;
        auto& o = h.engine().CreateObject("O");
        auto& g = o.AddComponent<Gauge>();
        o.transform().localPosition = from;
        o.transform().localScale = from;
        int done = 0;
        tween::Tween t = c.start(o, g).WithEase(c.ease).OnDone([&] { ++done; });
        // Rounding keeps a product that falls slightly below a whole number from losing a frame.
        // For 0.7 s the count is 42: the tween must still be active after 41 frames and finished
        // after 42.
        const int frames = static_cast<int>(std::lround(c.seconds * 60));
        h.Frames(frames - 1);
        EXPECT_TRUE(t.active()) << c.name;
        EXPECT_FALSE(c.atEnd(o, g)) << c.name << ": at the end a frame early";
        h.Frame();
        EXPECT_TRUE(c.atEnd(o, g)) << c.name << ": not exactly at the end value";
        EXPECT_FALSE(t.active()) << c.name;
        EXPECT_EQ(done, 1) << c.name;
        // Half a second past the end shows that the finished tween neither writes its value again
        // nor repeats its callback.
        h.Seconds(0.5);
        EXPECT_TRUE(c.atEnd(o, g)) << c.name << ": moved after the end";
        EXPECT_EQ(done, 1) << c.name;
    }
}

TEST(Tween, EasingCurvesAtKnownPoints) {
    using tween::Ease;
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The rows can be checked by hand. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75
    // its mirror image 1 - 0.125. InOutBounce at 0.25 is half of InBounce at 0.5, 0.234375 / 2 =
    // 0.1171875. The Back and Elastic in-out curves are not such halves: InOutBack gives -0.0997
    // at 0.25, while half of InBack at 0.5 would be about -0.0438.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119687f},
        {Ease::InOutElastic, 0.75f, 0.9880313f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << tween::EaseName(c.ease) << " at " << c.t;

    // Every curve starts at exactly 0 and ends at exactly 1, also when asked outside [0, 1].
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        // Casting the counter relies on the enumerators running without gaps from 0 to
        // InOutBounce. A curve added after InOutBounce would escape this loop and the one in the
        // next test.
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(tween::Evaluate(e, 0.f), 0.f) << tween::EaseName(e);
        EXPECT_EQ(tween::Evaluate(e, 1.f), 1.f) << tween::EaseName(e);
        EXPECT_EQ(tween::Evaluate(e, -3.f), 0.f) << tween::EaseName(e);
        EXPECT_EQ(tween::Evaluate(e, 7.f), 1.f) << tween::EaseName(e);
        // NaN compares false with everything, so range checks such as t <= 0 and t >= 1 alone
        // would let it through into the curve.
        EXPECT_EQ(tween::Evaluate(e, NAN), 0.f) << tween::EaseName(e);
        Ease parsed;
        // Names have to survive the round trip through EaseName and ParseEase. The assertion stops
        // the test on failure, before parsed is read without a value.
        ASSERT_TRUE(tween::ParseEase(tween::EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    Ease unused;
    EXPECT_FALSE(tween::ParseEase("OutQuart", unused));
}

// Mid-pass values of running tweens follow their curve, on the way out and on the way back, for
// transform tweens and for value tweens (the frame writes them by different paths), on game time
// and on unscaled time.
TEST(Tween, RunningTweensFollowTheirCurveBothWays) {
    for (int e = 0; e <= static_cast<int>(tween::Ease::InOutBounce); ++e) {
        const auto ease = static_cast<tween::Ease>(e);
        harness::Harness h;
        auto& moved = h.engine().CreateObject("Moved");
        auto& owner = h.engine().CreateObject("Owner");
        float value = 0;
        // The move starts from the default local position, the origin, so the expected coordinates
        // below are simply the target times the curve value.
        tween::MoveLocal(moved, Vec3(8, -4, 2), 1.f).WithEase(ease).Loops(2, tween::LoopMode::PingPong);
        tween::Float(&owner, 1.f, 3.f, 1.f, [&value](float v) { value = v; })
            .WithEase(ease)
            .Loops(2, tween::LoopMode::PingPong)
            .Unscaled();
        for (int frame = 1; frame < 120; ++frame) {  // the first also takes the start values
            h.Frame();
            if (frame == 60) continue;  // the turn
            // On the way back the same curve is run in reverse instead of being eased afresh. At
            // frame 75, t is 0.25 and the curve is evaluated at 0.75; at frame 15 it is evaluated
            // at 0.25.
            const float t = static_cast<float>((frame % 60) / 60.0);
            const float p = tween::Evaluate(ease, frame < 60 ? t : 1.f - t);
            const Vec3 at = moved.transform().localPosition;
            ASSERT_NEAR(at.x, 8 * p, 1e-4f) << tween::EaseName(ease) << " frame " << frame;
            ASSERT_NEAR(at.y, -4 * p, 1e-4f) << tween::EaseName(ease) << " frame " << frame;
            // The float runs from 1 to 3, hence 1 + 2 * p. For overshooting curves p leaves [0,
            // 1], and the written values have to follow it there.
            ASSERT_NEAR(value, 1 + 2 * p, 1e-4f) << tween::EaseName(ease) << " frame " << frame;
        }
    }
}

TEST(Tween, DefaultEaseIsTheLibraryDefault) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("O");
    tween::MoveLocal(o, Vec3(10, 0, 0), 1.f);
    h.Seconds(0.5);
    EXPECT_NEAR(o.transform().localPosition.x, 10 * tween::Evaluate(tween::kDefaultEase, 0.5f), 1e-3f);
}

TEST(Tween, LoopsRestartAndPingPong) {
    using tween::LoopMode;
    struct Case {
        int loops;
        LoopMode mode;
        double at;       // seconds
        float expected;  // x of a linear 0 -> 10 move of 1 s per pass
        bool active;
        // Counts completions of the whole tween: passes that end in between do not call OnDone,
        // and an endless tween does not call it at all.
        int doneCalls;
    };
    // The whole part of the time picks the pass and the fraction the place in it. At 1.25 s
    // Restart is a quarter into its second pass, x = 2.5, while PingPong is a quarter of the way
    // back, x = 7.5. An even number of ping-pong passes ends at the start value, an odd number at
    // the target. A count of -1 runs without end: at 11.25 s it is in its twelfth pass, heading
    // back, so x = 7.5.
    const Case cases[] = {
        {3, LoopMode::Restart, 0.5, 5.f, true, 0},      {3, LoopMode::Restart, 1.25, 2.5f, true, 0},
        {3, LoopMode::Restart, 2.75, 7.5f, true, 0},    {3, LoopMode::Restart, 3.0, 10.f, false, 1},
        {2, LoopMode::PingPong, 0.25, 2.5f, true, 0},   {2, LoopMode::PingPong, 1.25, 7.5f, true, 0},
        {2, LoopMode::PingPong, 1.75, 2.5f, true, 0},   {2, LoopMode::PingPong, 2.0, 0.f, false, 1},
        {3, LoopMode::PingPong, 3.0, 10.f, false, 1},   {-1, LoopMode::PingPong, 10.25, 2.5f, true, 0},
        {-1, LoopMode::PingPong, 11.25, 7.5f, true, 0}, {-1, LoopMode::Restart, 20.5, 5.f, true, 0},
        {1, LoopMode::PingPong, 5.0, 10.f, false, 1},
    };
    for (const Case& c : cases) {
        harness::Harness h;
        auto& o = h.engine().CreateObject("O");
        int done = 0;
        tween::Tween t = tween::MoveLocal(o, Vec3(10, 0, 0), 1.f)
                             .WithEase(tween::Ease::Linear)
                             .Loops(c.loops, c.mode)
                             .OnDone([&] { ++done; });
        h.Seconds(c.at);
        const std::string what = std::to_string(c.loops) +
                                 (c.mode == LoopMode::Restart ? " restart" : " ping-pong") + " at " +
                                 std::to_string(c.at) + " s";
        // A running tween is compared with a tolerance because its time is a sum of frame steps;
        // an ended one has to hold its final value exactly.
        if (c.active)
            EXPECT_NEAR(o.transform().localPosition.x, c.expected, 1e-3f) << what;
        else
            EXPECT_EQ(o.transform().localPosition.x, c.expected) << what;
        EXPECT_EQ(t.active(), c.active) << what;
        EXPECT_EQ(done, c.doneCalls) << what;
    }
}

TEST(Tween, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesStandStill) {
    harness::Harness h;
    h.engine().time().SetTimeScale(0);
    auto& scaled = h.engine().CreateObject("Scaled");
    auto& unscaled = h.engine().CreateObject("Unscaled");
    auto& pulse = h.engine().CreateObject("Pulse");
    int scaledDone = 0, unscaledDone = 0;
    tween::MoveLocal(scaled, Vec3(5, 0, 0), 1.f).OnDone([&] { ++scaledDone; });
    tween::MoveLocal(unscaled, Vec3(5, 0, 0), 1.f).Unscaled().OnDone([&] { ++unscaledDone; });
    // The level-selection pulse: to 0.9 in 0.5 s and back, without end.
    tween::Scale(pulse, 0.9f, 0.5f)
        .Loops(-1, tween::LoopMode::PingPong)
        .Unscaled()
        .WithEase(tween::Ease::Linear);
    // The pulse goes from 1 to 0.9 in 0.5 s, so after 0.25 s it is at 0.95. After 0.75 s it is
    // there again, halfway back.
    h.Seconds(0.25);
    EXPECT_NEAR(pulse.transform().localScale.x, 0.95f, 1e-3f);
    h.Seconds(0.5);
    EXPECT_NEAR(pulse.transform().localScale.x, 0.95f, 1e-3f) << "on its way back";
    h.Seconds(2);
    EXPECT_EQ(scaled.transform().localPosition.x, 0.f);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(unscaled.transform().localPosition.x, 5.f);
    EXPECT_EQ(unscaledDone, 1);

    // Half speed for the scaled one once the clock runs again.
    h.engine().time().SetTimeScale(0.5f);
    // One real second at scale 0.5 is half a second of game time, the middle of the 1 s move. The
    // second one completes it, which also shows that the time spent at scale 0 did not count.
    h.Seconds(1);
    EXPECT_NEAR(scaled.transform().localPosition.x, 5 * tween::Evaluate(tween::kDefaultEase, 0.5f), 1e-3f);
    h.Seconds(1);
    EXPECT_EQ(scaledDone, 1);
}

TEST(Tween, CompletionCallbacksRunOnceAndMayChain) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("O");
    std::vector<std::string> calls;
    // The ramp: move down in 0.5 s, then rotate in 0.3 s, started from the first one's callback.
    tween::MoveLocal(o, Vec3(0, -1, 0), 0.5f).OnDone([&] {
        calls.push_back("moved");
        tween::RotateLocal(o, Vec3(0, 90, 0), 0.3f).OnDone([&] { calls.push_back("rotated"); });
        // The finished move is already out of the count while its own callback runs, so the one
        // tween found is the rotation just started.
        EXPECT_EQ(tween::CountTweensOf(o), 1);
    });
    h.Seconds(0.5);
    ASSERT_EQ(calls, std::vector<std::string>{"moved"});
    EXPECT_EQ(o.transform().localRotation, Quat(1, 0, 0, 0))
        << "a tween started in a callback moves next frame";
    h.Seconds(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"moved", "rotated"}));
    EXPECT_EQ(tween::CountTweensOf(o), 0);

    // Finishing by hand runs the callback once; killing afterwards does nothing more.
    int done = 0;
    tween::Tween t = tween::Scale(o, 2.f, 10.f).OnDone([&] { ++done; });
    h.Frame();
    // Killing with true jumps to the end value first: the scale is 2 after a single frame of a 10
    // s tween, and the callback runs inside this call.
    t.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.transform().localScale, Vec3(2.f));
    t.Kill(true);
    EXPECT_EQ(tween::KillTweensOf(o, true), 0);
    EXPECT_EQ(done, 1);

    // A plain kill leaves the value where it is and skips the callback.
    tween::Tween k = tween::Scale(o, 4.f, 1.f).WithEase(tween::Ease::Linear).OnDone([&] { ++done; });
    // Half of the linear scale from 2 to 4 leaves it at 3, the value that has to remain after the
    // kill.
    h.Seconds(0.5);
    k.Kill();
    h.Seconds(1);
    EXPECT_NEAR(o.transform().localScale.x, 3.f, 1e-3f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(k.active());

    // A callback that kills everything, itself included, and starts again.
    int restarted = 0;
    tween::Tween other = tween::MoveLocal(o, Vec3(9, 0, 0), 5.f);
    tween::Scale(o, 1.f, 0.1f).OnDone([&] {
        // Ends the 5 s move as well as the tween whose callback is running. The float is started
        // after this call, so it must survive it and complete within the half second below.
        tween::KillAll();
        tween::Float(&o, 0, 1, 0.1f, [&](float) {}).OnDone([&] { ++restarted; });
    });
    h.Seconds(0.5);
    EXPECT_FALSE(other.active());
    EXPECT_EQ(restarted, 1);
}

TEST(Tween, PauseResumeAndKillByTargetAndForAll) {
    harness::Harness h;
    auto& a = h.engine().CreateObject("A");
    auto& b = h.engine().CreateObject("B");
    // Both at 10 units per second; B's run is twice as long.
    auto move = [](engine::GameObject& o, float seconds = 1.f) {
        return tween::MoveLocal(o, Vec3(10 * seconds, 0, 0), seconds).WithEase(tween::Ease::Linear);
    };
    // A carries two tweens, a move and a rotation, and B one. The counts returned by the calls
    // below follow from that: 2 for A, 1 for B, 3 for all once B has been given a new move.
    tween::Tween ta = move(a);
    tween::RotateLocal(a, Vec3(0, 180, 0), 1.f);
    tween::Tween tb = move(b, 2.f);
    h.Seconds(0.25);
    EXPECT_EQ(tween::PauseTweensOf(a), 2);
    EXPECT_TRUE(ta.paused());
    // A stays at the 2.5 units of its first quarter second, while B has been moving for 0.75 s at
    // 10 units per second.
    h.Seconds(0.5);
    EXPECT_NEAR(a.transform().localPosition.x, 2.5f, 1e-3f) << "a paused target stands still";
    EXPECT_NEAR(b.transform().localPosition.x, 7.5f, 1e-3f) << "other targets go on";
    EXPECT_EQ(tween::ResumeTweensOf(a), 2);
    EXPECT_EQ(tween::ResumeTweensOf(a), 0) << "nothing left to resume";
    h.Seconds(0.25);
    EXPECT_NEAR(a.transform().localPosition.x, 5.f, 1e-3f) << "resumes where it stopped";

    EXPECT_EQ(tween::KillTweensOf(b), 1);
    EXPECT_FALSE(tb.active());
    const float bStopped = b.transform().localPosition.x;
    h.Seconds(0.2);
    EXPECT_EQ(b.transform().localPosition.x, bStopped);
    EXPECT_EQ(tween::CountTweensOf(b), 0);
    EXPECT_EQ(tween::CountTweensOf(a), 2);

    tween::Tween tb2 = move(b);
    EXPECT_EQ(tween::PauseAll(), 3);
    // A's tweens have half a second left to run, so still being active after a full second shows
    // that paused time is not counted.
    h.Seconds(1);
    EXPECT_TRUE(ta.active());
    EXPECT_EQ(tween::ResumeAll(), 3);
    EXPECT_EQ(tween::ActiveCount(), 3);
    EXPECT_EQ(tween::KillAll(), 3);
    EXPECT_EQ(tween::ActiveCount(), 0);
    h.Frame();
    // Handles of ended tweens stay inert even after their slots are reused.
    tween::Tween fresh = move(a);
    ta.Pause();
    tb2.Kill();
    EXPECT_TRUE(fresh.active());
    EXPECT_FALSE(fresh.paused());
}

TEST(Tween, DestroyedTargetsEndTheirTweensWithoutCallbacks) {
    harness::Harness h;
    auto& e = h.engine();
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&, Gauge&)> destroy;
    };
    // The ways a tween can lose its target. In the first three the object goes, and the component
    // on it too; in the last only the component goes, and the object's own tween has to carry on.
    const std::vector<Case> cases = {
        {"deferred destroy", [&](auto& o, auto&) { e.Destroy(&o); }},
        {"immediate destroy", [&](auto& o, auto&) { e.DestroyImmediate(&o); }},
        {"parent destroyed", [&](auto& o, auto&) { e.Destroy(&o.transform().parent()->gameObject()); }},
        {"component destroyed", [&](auto&, auto& g) { e.Destroy(&g); }},
    };
    for (const Case& c : cases) {
        // Held through a Ref because one row destroys the parent itself. The Ref then tests false,
        // and the cleanup at the end of the loop skips it.
        engine::Ref<engine::GameObject> parent = &e.CreateObject("Parent");
        auto& o = e.CreateObject("O", parent.Get());
        auto& g = o.AddComponent<Gauge>();
        int objectDone = 0, gaugeDone = 0;
        tween::Tween onObject = tween::Move(o, Vec3(1, 2, 3), 1.f).OnDone([&] { ++objectDone; });
        // The setter writes into the gauge through a captured reference. Naming the gauge as owner
        // is what ends the tween with it; a step after the destruction would write to a dead
        // component.
        tween::Tween onGauge =
            tween::Float(&g, 0, 1, 1.f, [&g](float v) { g.level = v; }).OnDone([&] { ++gaugeDone; });
        h.Seconds(0.3);
        c.destroy(o, g);
        // Together 1.8 s have passed, more than the 1 s durations, so a tween that had survived
        // its target would have run its callback by now.
        h.Seconds(1.5);
        EXPECT_EQ(gaugeDone, 0) << c.name;
        EXPECT_FALSE(onGauge.active()) << c.name;
        // Matches the row by its text, so renaming that row in the table also changes what is
        // expected here. Where the object lives on, its move completes normally and its handle is
        // inactive for that reason.
        const bool objectLives = std::string(c.name) == "component destroyed";
        EXPECT_EQ(objectDone, objectLives ? 1 : 0) << c.name;
        EXPECT_FALSE(onObject.active()) << c.name;
        if (parent) e.Destroy(parent.Get());
        h.Frame();
    }
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST(Tween, SceneLoadEndsTweensOfTheOldScene) {
    harness::Harness h;
    auto& e = h.engine();
    e.scenes().Register("One", [](engine::Engine& en) { en.CreateObject("Local"); });
    e.scenes().Register("Two", [](engine::Engine& en) { en.CreateObject("Other"); });
    e.scenes().LoadScene("One");
    // The frame has to come between the load and the Find below, whose result is dereferenced at
    // once.
    h.Frame();
    auto& keeper = e.CreateObject("Keeper");
    keeper.SurviveLoads();
    tween::Tween local = tween::MoveLocal(*e.Find("Local"), Vec3(1, 0, 0), 5.f);
    tween::Tween kept = tween::MoveLocal(keeper, Vec3(1, 0, 0), 5.f);
    float free = 0;
    tween::Tween unowned = tween::Float(nullptr, 0, 1, 5.f, [&free](float v) { free = v; });
    h.Frame();
    e.scenes().LoadScene("Two");
    // The tweens last 5 s and only a few frames have passed, so an inactive handle can only mean
    // that the load ended it.
    h.Frames(2);
    EXPECT_FALSE(local.active());
    EXPECT_FALSE(unowned.active()) << "a tween bound to nothing ends with its scene";
    EXPECT_TRUE(kept.active()) << "an object that survives the load keeps its tween";
}

TEST(Tween, PathPassesThroughEveryPoint) {
    // n path objects after the start, n + 1 seconds, linear in full 3D with resolution 10.
    const std::vector<std::vector<Vec3>> paths = {
        {{4, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}},  // first point at the start: adds nothing
        {{2, 1, 0}, {2, 1, 6}, {-3, 5, 6}, {-3, -2, 1}, {0, 0, 9}},
    };
    for (const auto& points : paths) {
        harness::Harness h;
        auto& o = h.engine().CreateObject("Car");
        const float seconds = static_cast<float>(points.size() + 1);
        tween::PathOptions opt;
        opt.resolution = 10;
        int done = 0;
        tween::FollowPath(o, points, seconds, opt).WithEase(tween::Ease::Linear).OnDone([&] { ++done; });

        // The expected speed is worked out independently of the library: leg lengths summed from
        // the origin, where the car starts. The second path has legs of 0 and 5 units in 3 s,
        // about 0.028 units per frame.
        float total = 0;
        Vec3 at(0.f);
        for (const Vec3& p : points) total += glm::length(p - at), at = p;
        const float step = total / seconds / 60.f;  // distance per frame
        Vec3 previous = Pos(o);
        std::vector<float> nearest;
        // Starting from the distance at the first position lets a point that coincides with the
        // start count as passed.
        for (const Vec3& p : points) nearest.push_back(glm::length(previous - p));
        for (int f = 0; f < static_cast<int>(seconds * 60) + 5; ++f) {
            h.Frame();
            const Vec3 now = Pos(o);
            // An upper bound only, since a frame that cuts across a corner covers less straight
            // distance than it does along the path.
            EXPECT_LE(glm::length(now - previous), step * 1.01f + 1e-4f) << "even speed along the path";
            previous = now;
            for (size_t i = 0; i < points.size(); ++i)
                nearest[i] = std::min(nearest[i], glm::length(now - points[i]));
        }
        // Samples lie one step apart along the path, so a point between two of them is at most
        // half a step from the nearer one. A rounded-off corner or a skipped point would exceed
        // that.
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_LE(nearest[i], step * 0.5f + 1e-4f) << "point " << i << " of " << points.size();
        EXPECT_EQ(Pos(o), points.back()) << "ends exactly on the last point";
        EXPECT_EQ(done, 1);
    }
}

TEST(Tween, PathInLocalSpaceFacingTravel) {
    harness::Harness h;
    auto& lot = h.engine().CreateObject("Lot");
    lot.transform().localPosition = Vec3(100, 0, 0);
    lot.transform().localRotation = engine::EulerDegrees(Vec3(0, 90, 0));
    auto& car = h.engine().CreateObject("Car", &lot);
    car.transform().localPosition = Vec3(0, 0.5f, 0);
    const std::vector<Vec3> points = {{0, 0.5f, 4}, {4, 0.5f, 4}};
    tween::PathOptions opt;
    opt.space = tween::Space::Local;
    opt.faceTravel = true;
    tween::FollowPath(car, points, 2.f, opt).WithEase(tween::Ease::Linear);
    // Two legs of 4 units in 2 s make 4 units per second: z = 2 after 0.5 s, and after 1.5 s 6
    // units, which is x = 2 on the second leg.
    h.Seconds(0.5);
    EXPECT_NEAR(car.transform().localPosition.z, 2.f, 1e-3f);
    EXPECT_NEAR(car.transform().localEulerAngles().y, 0.f, 1e-2f) << "faces +Z on the first leg";
    h.Seconds(1);
    EXPECT_NEAR(car.transform().localPosition.x, 2.f, 1e-3f);
    EXPECT_NEAR(car.transform().localEulerAngles().y, 90.f, 1e-2f) << "faces +X on the second leg";
    h.Seconds(1);
    EXPECT_EQ(car.transform().localPosition, points.back());
    // The parent's yaw of 90 degrees turns local +Z into world +X and local +X into world -Z.
    // Local (4, 0.5, 4) becomes (4, 0.5, -4), and the parent's offset of 100 makes it (104, 0.5,
    // -4).
    EXPECT_NEAR(glm::length(car.transform().position() - Vec3(104, 0.5f, -4)), 0.f, 1e-4f)
        << "local points follow the parent";
}

TEST(Tween, CurvedPathGoesThroughItsPoints) {
    const std::vector<Vec3> points = {{0, 0, 0}, {5, 0, 5}, {10, 2, 0}, {15, 0, 5}};
    for (int resolution : {1, 4, 10, 40}) {
        tween::PathCurve curve;
        curve.Build(points, tween::PathShape::Curved, resolution);
        // Points are looked up by their fraction of the path rather than by index, so this also
        // ties FractionAtPoint to At: both have to agree on where a point lies at coarse and fine
        // resolutions.
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(glm::length(curve.At(curve.FractionAtPoint(i)) - points[i]), 0.f, 1e-4f)
                << "resolution " << resolution << " point " << i;
        EXPECT_EQ(curve.At(1.f), points.back());
        EXPECT_EQ(curve.At(0.f), points.front());
    }
    tween::PathCurve coarse, fine;
    coarse.Build(points, tween::PathShape::Curved, 1);
    fine.Build(points, tween::PathShape::Curved, 20);
    EXPECT_GT(fine.Length(), coarse.Length())
        << "a finer curve bends, so it is longer than the straight lines";
}

TEST(Tween, LookAtTurnsToFaceAPoint) {
    harness::Harness h;
    auto& car = h.engine().CreateObject("Car");
    car.transform().localPosition = Vec3(1, 0, 1);
    // The target lies at (-10, 3, 0) from the car. With yaw only, the height of 3 is dropped,
    // which leaves the direction (-1, 0, 0).
    tween::LookAt(car, Vec3(-9, 3, 1), 0.2f, /*yawOnly=*/true);
    h.Seconds(0.2);
    const Vec3 f = car.transform().forward();
    EXPECT_NEAR(f.x, -1.f, 1e-5f);
    EXPECT_NEAR(f.y, 0.f, 1e-5f) << "stays upright";
    EXPECT_NEAR(f.z, 0.f, 1e-5f);
}

TEST(Tween, ZeroAndBadDurationsFinishOnTheFirstStep) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("O");
    int done = 0;
    // Zero, negative and NaN durations are treated alike: the first frame writes the end value and
    // runs the callback. Nothing has changed before that frame, when the callbacks are still being
    // attached.
    tween::MoveLocal(o, Vec3(3, 0, 0), 0.f).OnDone([&] { ++done; });
    tween::Scale(o, 2.f, -1.f).OnDone([&] { ++done; });
    tween::RotateLocal(o, Vec3(0, 90, 0), NAN).OnDone([&] { ++done; });
    h.Frame();
    EXPECT_EQ(done, 3);
    EXPECT_EQ(o.transform().localPosition, Vec3(3, 0, 0));
    EXPECT_EQ(o.transform().localScale, Vec3(2.f));
}
