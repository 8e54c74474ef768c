/*
 * Checks how routines progress as the harness moves time forward: waits on scaled and real time,
 * on frames and on a condition, nesting, and what ends a routine. Runner's routines append to
 * steps as they get past each wait, so the tests compare that list, or its length, after stepping
 * the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"

namespace {

struct Runner : engine::Component {
    std::vector<std::string> steps;
    bool flag = false;

    engine::Routine Scaled() {
        steps.push_back("begin");
        co_await engine::WaitSeconds(1);
        steps.push_back("after 1s");
    }
    engine::Routine Real() {
        co_await engine::WaitRealSeconds(1);
        steps.push_back("after 1 real s");
    }
    engine::Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await engine::NextFrame{};
            steps.push_back("frame " + std::to_string(engine::GameTime().frameCount()));
        }
    }
    engine::Routine Until() {
        // The lambda captures this and not a copy of flag, so it sees the value at the moment the
        // condition is evaluated.
        co_await engine::WaitUntil([this] { return flag; });
        steps.push_back("flag");
    }
    engine::Routine Child() {
        steps.push_back("child");
        co_await engine::WaitSeconds(0.5);
        steps.push_back("child done");
    }
    engine::Routine Parent() {
        co_await Child();
        steps.push_back("parent done");
    }
    // Has no exit of its own, so it runs until it is stopped from outside. After the first tick at
    // the start it adds one per frame, which makes steps.size() a frame counter.
    engine::Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await engine::NextFrame{};
        }
    }
};

}  // namespace

TEST(Routines, WaitsAgainstTimeScale) {
    struct Case {
        float scale;
        double realSeconds;
        bool scaledDone;
        bool realDone;
    };
    // At scale 0.5, 1.05 real seconds are 0.525 scaled seconds, short of the 1 s wait, while 2.05
    // are 1.025. At scale 0 the scaled wait stays open and the real one still ends.
    const Case cases[] = {{1.f, 1.05, true, true}, {0.5f, 1.05, false, true}, {0.5f, 2.05, true, true},
                          {0.f, 5, false, true}};
    for (const Case& c : cases) {
        harness::Harness h;
        h.engine().time().SetTimeScale(c.scale);
        auto& r = h.engine().CreateObject("R").AddComponent<Runner>();
        r.StartRoutine(r.Scaled());
        EXPECT_EQ(r.steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
        r.StartRoutine(r.Real());
        h.Seconds(c.realSeconds);
        auto has = [&](const char* s) { return std::find(r.steps.begin(), r.steps.end(), s) != r.steps.end(); };
        EXPECT_EQ(has("after 1s"), c.scaledDone) << "scale " << c.scale;
        EXPECT_EQ(has("after 1 real s"), c.realDone) << "scale " << c.scale;
    }
}

TEST(Routines, NextFrameConditionAndNesting) {
    harness::Harness h;
    auto& r = h.engine().CreateObject("R").AddComponent<Runner>();
    h.Frame();  // frame 1
    r.StartRoutine(r.Frames());
    // The routine suspends as soon as it is started after frame 1, so its three resumptions fall
    // in frames 2, 3 and 4.
    h.Frames(3);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"frame 2", "frame 3", "frame 4"}));

    r.steps.clear();
    r.flag = true;  // already true: still waits one frame
    r.StartRoutine(r.Until());
    EXPECT_TRUE(r.steps.empty());
    h.Frame();
    EXPECT_EQ(r.steps, std::vector<std::string>{"flag"});

    r.steps.clear();
    const auto id = r.StartRoutine(r.Parent());
    EXPECT_TRUE(r.IsRoutineRunning(id));
    // Long enough for the child's 0.5 s wait; the parent then resumes and finishes within the same
    // stretch.
    h.Seconds(0.6);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"child", "child done", "parent done"}));
    EXPECT_FALSE(r.IsRoutineRunning(id));
    EXPECT_EQ(h.engine().runningRoutineCount(), 0u);
}

TEST(Routines, StopOnDeactivationDestroyAndRequest) {
    harness::Harness h;
    auto& e = h.engine();
    auto& a = e.CreateObject("A").AddComponent<Runner>();
    auto& b = e.CreateObject("B").AddComponent<Runner>();
    auto& c = e.CreateObject("C").AddComponent<Runner>();
    auto& d = e.CreateObject("D").AddComponent<Runner>();
    a.StartRoutine(a.Forever());
    b.StartRoutine(b.Forever());
    const auto cid = c.StartRoutine(c.Forever());
    d.StartRoutine(d.Forever());
    d.SetEnabled(false);  // disabling the component alone keeps its routines going
    h.Frames(2);
    a.gameObject().SetActive(false);
    e.Destroy(&b.gameObject());
    c.StopRoutine(cid);
    // Taken after the stops, so later growth means a routine is still running. b is left out
    // because its object has been given to Destroy and the reference may no longer be valid.
    const size_t aSteps = a.steps.size(), cSteps = c.steps.size(), dSteps = d.steps.size();
    h.Frames(3);
    EXPECT_EQ(a.steps.size(), aSteps);
    EXPECT_EQ(c.steps.size(), cSteps);
    EXPECT_EQ(d.steps.size(), dSteps + 3);
    a.gameObject().SetActive(true);
    h.Frames(2);
    EXPECT_EQ(a.steps.size(), aSteps) << "stopped routines do not come back with the object";
    // The one left belongs to d.
    EXPECT_EQ(e.runningRoutineCount(), 1u);

    auto& off = e.CreateObject("Off").AddComponent<Runner>();
    off.gameObject().SetActive(false);
    // A start on an inactive object is refused: the id is 0 and one warning is logged.
    EXPECT_EQ(off.StartRoutine(off.Forever()), 0u);
    EXPECT_EQ(h.Warnings("inactive"), 1);
}
