// The runner's scripted intro on the real scene: its hints, model changes, fade and hand-over on
// their timers, the skip button, and a path without its first corner.
#include <gtest/gtest.h>

#include <map>

#include "runner/KRTGameController.h"
#include "runner/PathFollow.h"
#include "runner/RunnerFixture.h"

namespace runnertest {
namespace {

// Each test loads the real scene into a fresh RunnerWorld and steps it by frames, looking objects
// up by their scene path to see what is shown. The first test lets the intro run out by itself and
// notes when each stage is first seen. The other two leave it through the skip button, once on the
// untouched scene and once with the first corner renamed. Times come from the engine's clock, and
// kFrame gives the tolerances.
constexpr double kFrame = 1.0 / 60.0;

TEST(RunnerIntro, HintsModelsFadeAndHandOverFollowTheirTimers) {
    RunnerWorld w;
    w.Load();
    const double start = w.h.engine().time().timeAsDouble();
    std::map<std::string, double> first;  // when each thing was first seen, seconds after the start
    const auto seen = [&](const std::string& what, bool now) {
        // Only the first sighting is stored, so a stage that stays visible keeps its earliest
        // time.
        if (now && !first.count(what)) first[what] = w.h.engine().time().timeAsDouble() - start;
    };
    for (double t = 0; t < 20 && !first.count("handed over"); t += kFrame) {
        seen("left hint", w.Shown("IntroRig/IntroCanvas/LeftTap"));
        // The hint is also hidden before it first appears, so "gone" counts only after a sighting.
        seen("left hint gone", first.count("left hint") && !w.Shown("IntroRig/IntroCanvas/LeftTap"));
        seen("skip", w.Shown("IntroRig/IntroCanvas/Skip"));
        seen("model 2", w.Shown("IntroRig/IntroCar/Car1"));
        seen("model 3", w.Shown("IntroRig/IntroCar/Car2"));
        seen("right hint", w.Shown("IntroRig/IntroCanvas/RightTap"));
        seen("right hint gone", first.count("right hint") && !w.Shown("IntroRig/IntroCanvas/RightTap"));
        seen("fade", w.Shown("FadeCanvas/Fade"));
        seen("handed over", w.Shown("Game") && !w.Shown("IntroRig"));
        w.h.Frame();
    }
    ASSERT_TRUE(first.count("handed over")) << "the intro hands over by itself";
    EXPECT_NEAR(first["left hint"], 1.0, 2 * kFrame);
    EXPECT_NEAR(first["skip"], 4.0, 2 * kFrame);
    // The later stages are timed from this corner, so the loose 0.35 s here does not widen their
    // tolerances. With the corner at 3.5 s, the fade is due near 11.25 s and the hand-over near
    // 12.25 s, well inside the loop's 20 s.
    const double corner = first["left hint gone"];  // the first corner's turn has completed
    EXPECT_NEAR(corner, 3.5, 0.35);
    EXPECT_NEAR(first["model 2"] - corner, 1.0, 2 * kFrame);
    EXPECT_NEAR(first["model 3"] - corner, 4.25, 2 * kFrame);
    EXPECT_NEAR(first["right hint"] - corner, 6.0, 2 * kFrame);
    EXPECT_LT(first["right hint gone"], first["fade"]) << "the second corner hides the right hint";
    EXPECT_NEAR(first["fade"] - corner, 7.75, 3 * kFrame);  // three waits, each to a whole frame
    EXPECT_NEAR(first["handed over"] - first["fade"], 1.0, 3 * kFrame);
    EXPECT_FALSE(w.Shown("FadeCanvas/Fade")) << "the fade image goes at the hand-over";
    EXPECT_TRUE(w.Shown("StartCanvas"));
    EXPECT_EQ(w.Controller().playerObjects[0].Get(), w.h.FindPath("Game/Player")) << "the playable car takes over";
    EXPECT_TRUE(w.Shown("Game/Player"));
    EXPECT_EQ(w.h.Errors(), 0);
}

TEST(RunnerIntro, SkipHandsOverAtOnceAndNothingOfTheIntroFollows) {
    RunnerWorld w;
    w.Load();
    w.h.Seconds(3.9);
    EXPECT_FALSE(w.Shown("IntroRig/IntroCanvas/Skip")) << "hidden for the first 4 seconds";
    ASSERT_TRUE(w.SkipIntro());
    EXPECT_TRUE(w.Shown("Game/Player"));
    EXPECT_TRUE(w.Shown("StartCanvas"));
    EXPECT_FALSE(w.Shown("IntroRig"));
    EXPECT_FALSE(w.Shown("FadeCanvas/Fade")) << "no fade";
    engine::GameObject* car = w.h.FindPath("IntroRig/IntroCar");
    const engine::Vec3 stopped = car->transform().position();
    const auto models = [&] {
        std::string shown;
        // The object's own flag is read because the hidden IntroRig would make every model look
        // inactive. With only Car0 switched on, the string is "100".
        for (int m = 0; m < 3; ++m) shown += w.h.FindPath("IntroRig/IntroCar/Car" + std::to_string(m))->activeSelf() ? '1' : '0';
        return shown;
    };
    const std::string atSkip = models();
    // The skip came about 4 s in, so this runs to about 16 s, past the time when an unskipped
    // intro would have handed over.
    w.h.Seconds(12);
    EXPECT_EQ(models(), atSkip) << "no later model change";
    EXPECT_EQ(car->transform().position(), stopped) << "the path tween is paused";
    EXPECT_FALSE(w.Shown("FadeCanvas/Fade"));
    EXPECT_TRUE(w.Shown("StartCanvas")) << "and no second hand-over";
}

TEST(RunnerIntro, WithoutTheFirstCornerOnlySkipHandsOver) {
    RunnerWorld w;
    w.Load();
    w.h.FindPath("IntroRig/IntroWorld/Left")->name = "Corner";
    // About twice the length of a normal intro, so a hand-over that was merely late would still be
    // caught.
    w.h.Seconds(24);
    EXPECT_FALSE(w.h.FindPath("IntroRig/IntroCar/Car1")->activeSelf()) << "the models never change";
    EXPECT_FALSE(w.Shown("Game"));
    EXPECT_TRUE(w.Shown("IntroRig"));
    ASSERT_TRUE(w.SkipIntro());
    EXPECT_TRUE(w.Shown("Game"));
}

}  // namespace
}  // namespace runnertest
