/*
 * Checks when scene changes take effect and what scene and template builders produce. A requested
 * load waits for the end of a frame, where the old scene's objects go and the new scene's builder
 * runs. The call log shared through Recorder.h shows the order of these events.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "Recorder.h"

using enginetest::CallLog;
using enginetest::Joined;
using enginetest::Recorder;

namespace {

// Asks for a scene load from its Update and notes whether the frame carried on.
struct Loader : engine::Component {
    std::string target;
    bool asked = false;
    void Update() override {
        if (asked) return;
        asked = true;
        engine::CurrentEngine().scenes().LoadScene(target);
        CallLog().push_back("asked");
    }
    void LateUpdate() override { CallLog().push_back("late update still in the old scene"); }
};

// First gets build index 0 and Second index 1, by order of registration. First holds a Loader that
// moves on to Second by itself, and Second holds a Recorder whose waking shows in the log.
void RegisterTwo(engine::Engine& e) {
    e.scenes().Register("First", [](engine::Engine& en) {
        auto& o = en.CreateObject("FirstObject");
        o.AddComponent<Loader>().target = "Second";
    });
    e.scenes().Register("Second", [](engine::Engine& en) {
        auto& r = en.CreateObject("SecondObject").AddComponent<Recorder>();
        // Set after AddComponent, yet the log reads "S.Awake", so the object wakes after the
        // builder has set it up.
        r.id = "S";
    });
}

}  // namespace

TEST(Scenes, LoadRequestedMidFrameHappensAtTheFrameEnd) {
    harness::Harness h;
    auto& e = h.engine();
    RegisterTwo(e);
    EXPECT_EQ(e.scenes().BuildIndexOf("Second"), 1);
    e.scenes().LoadScene(0);
    // This frame brings in First at its end, so the Loader gets its first Update in the next
    // frame, after the log is cleared.
    h.Frame();
    CallLog().clear();
    h.Frame();  // Loader asks in Update; LateUpdate still runs; the load comes last
    EXPECT_EQ(Joined(), "asked late update still in the old scene S.Awake S.OnEnable");
    EXPECT_EQ(e.scenes().activeSceneName(), "Second");
    EXPECT_EQ(e.Find("FirstObject"), nullptr);
}

TEST(Scenes, BackgroundLoadProgressAndActivation) {
    harness::Harness h;
    auto& e = h.engine();
    RegisterTwo(e);
    e.scenes().SetBackgroundLoadFrames(3);
    auto op = e.scenes().LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before any frame runs, so the load cannot activate by itself once its three frames have
    // passed.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0.f);
    h.Frame();
    // Loading fills the range up to 0.9, so one of three frames gives 0.9 / 3 = 0.3, not a third.
    EXPECT_NEAR(op->progress, 0.3, 1e-6);
    h.Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f) << "holds at 0.9 until activation is allowed";
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(e.scenes().activeSceneIndex(), -1);
    op->allowSceneActivation = true;
    h.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(e.scenes().activeSceneName(), "Second");
}

TEST(Scenes, UnknownScenesAndTemplatesAreLoggedAndIgnored) {
    harness::Harness h;
    auto& e = h.engine();
    RegisterTwo(e);
    EXPECT_FALSE(e.scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(e.scenes().LoadScene(7));
    EXPECT_EQ(e.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(e.scenes().Instantiate("NoSuchTemplate"), nullptr);
    h.Frame();
    EXPECT_EQ(e.scenes().loadCount(), 0);
    // One from LoadScene and one from LoadSceneAsync; the request for index 7 does not carry this
    // name.
    EXPECT_EQ(h.Errors("Nowhere"), 2);
    EXPECT_EQ(h.Errors("NoSuchTemplate"), 1);
}

TEST(Scenes, TemplatesBuildUnderAParentAndWakeTogether) {
    harness::Harness h;
    auto& e = h.engine();
    // Entries from earlier tests in the same process would otherwise show up in Joined.
    CallLog().clear();
    e.scenes().RegisterTemplate("Levels/Level1", [](engine::Engine& en, engine::GameObject& root) {
        auto& a = en.CreateObject("Road", &root).AddComponent<Recorder>();
        a.id = "Road";  // set before Awake: the whole template wakes at the end
        auto& b = en.CreateObject("Goal", &root).AddComponent<Recorder>();
        b.id = "Goal";
    });
    auto& holder = e.CreateObject("Holder");
    engine::GameObject* level = e.scenes().Instantiate("Levels/Level1", &holder);
    ASSERT_NE(level, nullptr);
    // The name is the last part of the template path with "(Clone)" added.
    EXPECT_EQ(level->name, "Level1(Clone)");
    EXPECT_EQ(level->transform().parent(), &holder.transform());
    EXPECT_NE(level->transform().Find("Goal"), nullptr);
    EXPECT_EQ(Joined(), "Road.Awake Road.OnEnable Goal.Awake Goal.OnEnable");
}
