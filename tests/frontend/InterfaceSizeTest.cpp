// The interface size: its default follows the screen's size and density, the settings' buttons
// change it on every canvas at once, the choice is kept after a restart, and a stored value out of
// range is logged and ignored.
#include <gtest/gtest.h>

#include <string>

#include "MainMenuFixture.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceScale.h"
#include "platform/engine/ui/RectTransform.h"

using engine::ui::InterfaceScale;
using harness::Click;
using menutest::MenuWorld;

namespace {
const std::string kBox = "Canvas/SettingsPanel/Box/";

float Width(MenuWorld& w, const std::string& path) {
    return engine::ui::RectOf(*w.Find(path)).ScreenRect().width();
}
}  // namespace

TEST(InterfaceSize, TheDefaultFollowsTheScreensSizeAndDensity) {
    struct Case {
        engine::Vec2 screen;
        float dpi;
        float share;
    };
    const Case cases[] = {
        {{1280, 720}, 96, 1.f},      // the reference window on a plain monitor
        {{2340, 1080}, 400, 1.f},    // a phone: dense, full size
        {{1920, 1080}, 96, 0.88f},   // a 24-inch monitor, full screen
        {{3840, 2160}, 163, 0.75f},  // a 27-inch 4K monitor
        {{7680, 4320}, 60, 0.6f},    // a wall screen: no smaller than the least size
        {{1280, 720}, 0, 1.f},       // no density known
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(InterfaceScale::DefaultFor(c.screen, c.dpi), c.share) << c.screen.x << "x" << c.screen.y << " " << c.dpi;
}

TEST(InterfaceSize, TheSettingsButtonsResizeEveryCanvasAndTheChoiceIsKept) {
    MenuWorld w;
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/Settings"));
    EXPECT_EQ(harness::Text(w.h, kBox + "SizeValue"), "AUTO 100 %");
    const float playWidth = Width(w, "Canvas/MainMenuPanel/Play");
    auto* canvas = w.Find("Canvas")->GetComponent<engine::ui::Canvas>();
    ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(w.h, kBox + "Smaller"));
    EXPECT_EQ(harness::Text(w.h, kBox + "SizeValue"), "85 %");
    EXPECT_FLOAT_EQ(w.h.store().GetFloat(InterfaceScale::kStoreKey), 0.85f);
    w.h.Frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.85f);
    EXPECT_NEAR(Width(w, "Canvas/MainMenuPanel/Play"), playWidth * 0.85f, 0.5f);
    // Larger stops at full size; smaller at the least size.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Click(w.h, kBox + "Larger"));
    EXPECT_EQ(harness::Text(w.h, kBox + "SizeValue"), "100 %");
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Click(w.h, kBox + "Smaller"));
    EXPECT_EQ(harness::Text(w.h, kBox + "SizeValue"), "60 %");

    w.Restart(menutest::MorningTicks());
    w.LoadMenu();
    EXPECT_FLOAT_EQ(w.Find("Canvas")->GetComponent<engine::ui::Canvas>()->ScaleFactor(), 0.6f);
    // AUTO goes back to following the screen and forgets the choice.
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/Settings"));
    ASSERT_TRUE(Click(w.h, kBox + "SizeAuto"));
    EXPECT_EQ(harness::Text(w.h, kBox + "SizeValue"), "AUTO 100 %");
    EXPECT_FALSE(w.h.store().HasKey(InterfaceScale::kStoreKey));
    w.h.Frame();
    EXPECT_FLOAT_EQ(w.Find("Canvas")->GetComponent<engine::ui::Canvas>()->ScaleFactor(), 1.f);
}

TEST(InterfaceSize, AStoredSizeOutOfRangeIsLoggedAndTheScreenDecides) {
    MenuWorld w;
    w.h.store().SetFloat(InterfaceScale::kStoreKey, 7.f);
    w.Restart(menutest::MorningTicks());
    EXPECT_FALSE(InterfaceScale::Get().chosen());
    EXPECT_FLOAT_EQ(InterfaceScale::Get().value(), 1.f);
    EXPECT_EQ(w.h.Warnings("interface: stored size"), 1);
}
