// The front end in a real window at 1280x720 and at a wide phone's 2340x1080: the main menu (after
// the daily reward is claimed and closed) and the mode cards. Each screen's buttons are drawn where
// the layout puts them, inside the window.
#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "WindowFixture.h"
#include "harness/UiDriver.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"

namespace {

namespace ui = engine::ui;

struct FrontEndPictures : desktoptest::WindowTest, ::testing::WithParamInterface<std::pair<int, int>> {
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        config.width = GetParam().first;
        config.height = GetParam().second;
        StartGame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }
    testing::AssertionResult ClickNamed(const std::string& name) {
        engine::GameObject* o = h.engine().Find(name);
        if (!o) return testing::AssertionFailure() << "no '" << name << "'";
        return harness::Click(h, harness::PathOf(*o));
    }
    bool InScene(const std::string& scene) {
        for (int i = 0; i < 60 * 20; ++i) {
            if (h.engine().scenes().activeSceneName() == scene) return true;
            Frames(1);
        }
        return false;
    }
    /// Every reachable button of the screen is inside the window and drawn (not the backdrop colour).
    void Picture(const std::string& name) {
        Seconds(1);
        const desktop::Image& img = game->lastFrame();
        desktoptest::KeepPicture(img, name + "_" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second),
                                 h.dataDir());
        EXPECT_GT(desktoptest::LumaVariance(img), 200.0) << name << " is blank";
        auto& es = ui::EventSystem::Get();
        int buttons = 0;
        for (ui::Selectable* s : es.selectables()) {
            if (!dynamic_cast<ui::Button*>(s) || !es.Reachable(*s)) continue;
            const ui::Rect r = s->rectTransform().ScreenRect();
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= img.width && r.max.y <= img.height)
                << harness::PathOf(s->gameObject()) << " leaves the window";
            ++buttons;
        }
        EXPECT_GE(buttons, 3) << name;
    }
};

TEST_P(FrontEndPictures, MainMenuAndModeCards) {
    velmorin::RegisterScenes(h.engine());
    h.engine().scenes().LoadScene(0);
    Seconds(1);
    ASSERT_TRUE(ClickNamed("OkButton"));
    ASSERT_TRUE(InScene("MainMenuVelmorin"));
    Seconds(1.5);
    Picture("daily_reward");
    ASSERT_TRUE(ClickNamed("Claim"));
    Seconds(4);  // the "reward collected" pop-up goes
    if (h.engine().Find("DailyRewardPanel")) {
        ASSERT_TRUE(ClickNamed("Close"));
    }
    Picture("main_menu");
    ASSERT_TRUE(ClickNamed("Play"));
    Seconds(0.5);
    ASSERT_TRUE(ClickNamed("Missions"));
    ASSERT_TRUE(InScene("SelectionVelmorin"));
    Picture("mode_cards");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrontEndPictures, ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

}  // namespace
