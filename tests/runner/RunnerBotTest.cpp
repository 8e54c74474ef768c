// A whole run played through the player's inputs: every bend taken with a tap or Space, past every
// car swap, then one bend missed on purpose.
#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/RenderSettings.h"
#include "runner/KRTGameController.h"
#include "runner/KRTPlayer.h"
#include "runner/RunnerFixture.h"

namespace runnertest {
namespace {

using velmorin::KRTGameController;

TEST(RunnerBot, PlaysPastEveryCarSwapThenMissesABendAndIsPaidOnGameOver) {
    RunnerWorld w;
    w.LoadAndStart();
    KRTGameController& gc = w.Controller();
    const auto model = [&] {
        for (int i = 0; i < 5; ++i)
            if (gc.carObjects[static_cast<size_t>(i)]->activeSelf()) return i;
        return -1;
    };
    // The model and colour seen at each band on the way up.
    std::vector<int> models;
    int lastModel = model();
    ASSERT_TRUE(w.h.RunUntil([&] { return true; }, 0));
    for (double t = 0; t < 900 && gc.score < 8600; t += 1.0 / 60.0) {
        if (getenv("RUNNER_DEBUG")) printf("t=%.2f score=%d pos=%.1f,%.1f turns=%d ts=%.2f\n", t, gc.score, w.Car()->transform().position().x, w.Car()->transform().position().z, w.turns, w.h.engine().time().timeScale());
        ASSERT_TRUE(w.BotStep()) << "the car died at score " << gc.score << " after " << w.turns << " turns";
        if (model() != lastModel) {
            lastModel = model();
            models.push_back(lastModel);
        }
    }
    ASSERT_GE(gc.score, 8600) << "after " << w.turns << " turns";
    EXPECT_EQ(models, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4}));
    EXPECT_EQ(engine::RenderSettings::Get().fogColor, gc.BgColors[0]) << "8500 brings the first colour back";
    EXPECT_GT(w.turns, 15);
    EXPECT_EQ(w.Money(), 0) << "nothing is paid before the run ends";

    // Now the bends go by untaken: the car runs off the road at the next one.
    ASSERT_TRUE(w.h.RunUntil([&] { return !w.BotStep(false); }, 30));
    const int final = gc.score;
    EXPECT_FALSE(w.Shown("GameOverCanvas")) << "the panel waits two seconds";
    ASSERT_TRUE(w.h.RunUntil([&] { return w.Shown("GameOverCanvas"); }, 5));
    EXPECT_EQ(w.Money(), final);
    EXPECT_EQ(harness::Text(w.h, "GameOverCanvas/Base/TextScore"), "SCORE " + std::to_string(final));
    EXPECT_EQ(harness::Text(w.h, "GameOverCanvas/Base/TextHighScore"), "HIGH SCORE " + std::to_string(final));
    EXPECT_EQ(w.h.store().GetInt("CarZigZagHighScore", 0), final);
    EXPECT_EQ(analytics::Client::Current().Count("Failed_Mode_0"), 1);
    EXPECT_EQ(w.h.Errors(), 0);
}

}  // namespace
}  // namespace runnertest
