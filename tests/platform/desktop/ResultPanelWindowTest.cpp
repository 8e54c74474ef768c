// The success panel in a real window: coins fly from the panel to the wallet, the rows count up to
// their values, and nothing stray sits over the rows (the flight's start point holds no label).
#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "TransportFixture.h"
#include "XDisplay.h"
#include "harness/UiDriver.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/ui/CountUpText.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "transport/CarTransUiManager.h"
#include "transport/CarTransUiManagerLinks.h"

namespace {

namespace ui = engine::ui;
using velmorin::testing::TransportRun;

struct ResultPanelWindow : ::testing::Test {
    void SetUp() override { REQUIRE_X_DISPLAY(); }
    void TearDown() override {
        game.reset();
        run.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
    }
    std::unique_ptr<TransportRun> run;
    std::unique_ptr<desktop::DesktopGame> game;
};

bool Gold(const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 90; }

TEST_F(ResultPanelWindow, CoinsFlyToTheWalletAndTheRowsCountUp) {
    run = std::make_unique<TransportRun>(0);
    game = std::make_unique<desktop::DesktopGame>(run->h.engine());
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    ASSERT_TRUE(game->Start(cfg, &error)) << error;
    game->SetCaptureFrames(true);
    ASSERT_TRUE(run->PassIntro());
    Frames(2);
    velmorin::hudlinks::SetCarController(false);
    auto* hud = velmorin::CarTransUiManager::instance.Get().Get();
    ASSERT_NE(hud, nullptr);
    hud->levelCash = 600;
    hud->SuccessPannel();
    const std::string box = "TransportHud/CompletePanel/Box/";
    // The game's value is there at once; the player sees it counting.
    EXPECT_EQ(harness::Text(run->h, box + "CoinsCollected/Value"), "600");
    Frames(20);
    auto* count = run->h.FindPath(box + "CoinsCollected/Value")->GetComponent<ui::CountUpText>();
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->counting());
    EXPECT_GT(count->shown(), 0);
    EXPECT_LT(count->shown(), 600);
    // Half a second on, coins are in the air between the rows and the wallet, and drawn there.
    Frames(25);
    int flying = 0, drawn = 0;
    const desktop::Image& mid = game->lastFrame();
    for (engine::GameObject* c : run->h.FindPath(box + "CoinFlight")->transform().children()) {
        if (!c->activeInHierarchy()) continue;
        ++flying;
        const engine::Vec2 at = ui::RectOf(*c).ScreenRect().center();
        drawn += Gold(desktoptest::PixelAt(mid, at.x, at.y));
    }
    desktoptest::KeepPicture(mid, "success_coins_flying", run->h.dataDir());
    EXPECT_GT(flying, 3);
    EXPECT_GT(drawn, flying / 2) << "the flying coins are drawn where they are";
    Frames(150);
    EXPECT_FALSE(count->counting());
    EXPECT_EQ(count->shown(), 600);
    const desktop::Image& img = game->lastFrame();
    desktoptest::KeepPicture(img, "success_counted", run->h.dataDir());
    // Between the caption and the value of each row there is only the panel: no stray label.
    for (const char* row : {"LevelReward", "CoinsCollected", "Total"}) {
        const ui::Rect caption = ui::RectOf(*run->h.FindPath(box + row + "/Caption")).ScreenRect();
        const ui::Rect value = ui::RectOf(*run->h.FindPath(box + row + "/Value")).ScreenRect();
        const float x0 = caption.min.x + 250, x1 = value.max.x - 90;
        EXPECT_LT(desktoptest::CountPixels(img, x0, caption.min.y, x1, caption.max.y, Gold), 20) << row;
    }
}

}  // namespace
