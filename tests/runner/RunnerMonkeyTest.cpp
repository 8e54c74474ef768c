// Random taps and keys over the runner scene (fixed seeds): no error line, no crash, and the game
// never ends up paused with nothing to press.
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "runner/RunnerFixture.h"

namespace runnertest {
namespace {

TEST(RunnerMonkey, RandomInputLeavesNoErrorAndAWayOn) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunnerWorld w;
        w.Load();
        std::mt19937 rng(seed);
        int left = 0;
        const engine::Key keys[] = {engine::Key::Space, engine::Key::Enter, engine::Key::Escape, engine::Key::Up,
                                    engine::Key::Right, engine::Key::LeftCtrl};
        for (int i = 0; i < 1500; ++i) {
            const int pick = static_cast<int>(rng() % 10);
            if (pick < 5) {
                harness::Tap(w.h, static_cast<float>(rng() % 1280), static_cast<float>(rng() % 720));
            } else if (pick < 8) {
                harness::PressKey(w.h, keys[rng() % 6]);
            } else {
                w.h.Frames(static_cast<int>(rng() % 30));
            }
            if (w.h.engine().scenes().activeSceneName() != "CarRun") {
                ++left;
                w.Load();  // back for more
            }
            if (w.h.engine().time().timeScale() == 0.f) {
                // Paused: something on screen must take a press.
                bool pressable = false;
                for (auto* b : w.h.engine().FindObjectsOfType<engine::ui::Button>())
                    pressable |= b->IsInteractable() && b->gameObject().activeInHierarchy();
                ASSERT_TRUE(pressable) << "paused with nothing to press at step " << i;
            }
        }
        EXPECT_EQ(w.h.Errors(), 0);
        EXPECT_GT(w.h.engine().time().frameCount(), 5000) << "long enough to reach the runs";
        RecordProperty("left_scene_" + std::to_string(seed), left);
    }
}

}  // namespace
}  // namespace runnertest
