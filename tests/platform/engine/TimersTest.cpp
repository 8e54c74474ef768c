/*
 * Checks delayed and repeating calls of component methods: when they fire, how they are cancelled,
 * and what becomes of them when the component is disabled or its object destroyed. Timed's methods
 * count their own calls, and the tests advance the harness and compare the counts.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"

namespace {

struct Timed : engine::Component {
    int fired = 0, ticks = 0;
    float firedAt = -1;
    void Fire() {
        ++fired;
        firedAt = engine::GameTime().time();
    }
    void Tick() { ++ticks; }
    void SelfCancel() {
        ++ticks;
        // Cancels from inside the call that is being run, so the count stops at 3.
        if (ticks == 3) CancelInvoke(&Timed::SelfCancel);
    }
    void Chain() {
        ++fired;
        Invoke(&Timed::Chain, 0.f);  // rescheduling at zero delay waits for the next frame
    }
};

}  // namespace

TEST(Timers, DelaysRunOnScaledTime) {
    struct Case {
        float scale;
        double realSeconds;
        int expectedFired;
    };
    // A 1 s delay: 0.5 scale needs 2 real seconds, scale 0 never fires.
    const Case cases[] = {{1.f, 0.9, 0}, {1.f, 1.05, 1}, {0.5f, 1.5, 0}, {0.5f, 2.05, 1}, {0.f, 10, 0}};
    for (const Case& c : cases) {
        harness::Harness h;
        h.engine().time().SetTimeScale(c.scale);
        auto& t = h.engine().CreateObject("T").AddComponent<Timed>();
        t.Invoke(&Timed::Fire, 1.f);
        EXPECT_TRUE(t.IsInvoking(&Timed::Fire));
        h.Seconds(c.realSeconds);
        EXPECT_EQ(t.fired, c.expectedFired) << "scale " << c.scale << " after " << c.realSeconds << " s";
        // A single call stops being pending once it has fired.
        EXPECT_EQ(t.IsInvoking(&Timed::Fire), c.expectedFired == 0);
    }
}

TEST(Timers, RepeatingCancelOneAndAll) {
    harness::Harness h;
    auto& t = h.engine().CreateObject("T").AddComponent<Timed>();
    t.InvokeRepeating(&Timed::Tick, 0.5f, 0.25f);
    t.Invoke(&Timed::Fire, 5.f);
    h.Seconds(1.01);  // fires at 0.5, 0.75, 1.0
    EXPECT_EQ(t.ticks, 3);
    t.CancelInvoke(&Timed::Tick);
    EXPECT_FALSE(t.IsInvoking(&Timed::Tick));
    EXPECT_TRUE(t.IsInvoking(&Timed::Fire)) << "cancelling one operation keeps the others";
    // Uncancelled, Tick would come due at 1.25, 1.5, 1.75 and 2.0 s within this second.
    h.Seconds(1);
    EXPECT_EQ(t.ticks, 3);
    t.CancelInvoke();
    EXPECT_FALSE(t.IsInvoking());
    // Takes the clock to about 7 s, past the 5 s at which Fire was due.
    h.Seconds(5);
    EXPECT_EQ(t.fired, 0);

    auto& s = h.engine().CreateObject("S").AddComponent<Timed>();
    s.InvokeRepeating(&Timed::SelfCancel, 0.f, 0.1f);
    // At 0.1 s apart, 2 s would leave room for about 20 calls.
    h.Seconds(2);
    EXPECT_EQ(s.ticks, 3) << "a repeating call can cancel itself";
}

TEST(Timers, KeepRunningWhileDisabledAndDieWithTheObject) {
    harness::Harness h;
    auto& e = h.engine();
    auto& off = e.CreateObject("Off").AddComponent<Timed>();
    off.Invoke(&Timed::Fire, 0.5f);
    // Component and object are both switched off, and Fire still runs at 0.5 s.
    off.SetEnabled(false);
    off.gameObject().SetActive(false);
    auto& gone = e.CreateObject("Gone").AddComponent<Timed>();
    gone.InvokeRepeating(&Timed::Tick, 0.1f, 0.1f);
    h.Seconds(0.3);
    // Read while the object still exists; after Destroy the test looks at the engine's timer count
    // instead of gone.
    const int ticksBefore = gone.ticks;
    EXPECT_GT(ticksBefore, 0);
    e.Destroy(&gone.gameObject());
    h.Seconds(1);
    EXPECT_EQ(off.fired, 1);
    EXPECT_EQ(e.pendingTimerCount(), 0u) << "the destroyed object's timer is dropped";
}

TEST(Timers, ZeroDelayChainFiresOncePerFrame) {
    harness::Harness h;
    auto& t = h.engine().CreateObject("T").AddComponent<Timed>();
    t.Invoke(&Timed::Chain, 0.f);
    // Each call queues the next for the following frame, so five frames give five calls and not an
    // endless loop in the first.
    h.Frames(5);
    EXPECT_EQ(t.fired, 5);
}
