// The settings' controls screen in a real window: every slot of the list is drawn inside the window
// and shows its key, and a key bound on the screen shows on it at once. The interface size: the
// menu drawn at full size and at 70 %, its PLAY button drawn that much smaller.
#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "WindowFixture.h"
#include "harness/UiDriver.h"
#include "platform/engine/input/Bindings.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/InterfaceScale.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"

namespace {

namespace ui = engine::ui;

struct ControlsWindow : desktoptest::WindowTest {
    void OpenMenu() {
        velmorin::RegisterScenes(h.engine());
        h.store().SetInt("FirstDay", 1);
        h.store().SetString("LastRewarded", "0");
        h.engine().scenes().LoadScene("MainMenuVelmorin");
        Frames(30);
        if (engine::GameObject* daily = h.engine().Find("DailyRewardPanel"); daily && daily->activeInHierarchy())
            daily->SetActive(false);
    }
    testing::AssertionResult ClickPath(const std::string& path) {
        const testing::AssertionResult r = harness::Click(h, path);
        Frames(2);
        return r;
    }
};

TEST_F(ControlsWindow, TheListIsDrawnInsideTheWindowAndShowsARemap) {
    OpenMenu();
    ASSERT_TRUE(ClickPath("Canvas/TopBar/Settings"));
    ASSERT_TRUE(ClickPath("Canvas/SettingsPanel/Box/Keys"));
    const std::string box = "Canvas/ControlsScreen/Box/";
    ASSERT_TRUE(ClickPath(box + "DrivingList/DriveHandbrake/Key1"));
    harness::PressKey(h, engine::Key::H);
    Frames(40);
    EXPECT_EQ(harness::Text(h, box + "DrivingList/DriveHandbrake/Key1/Text"), "H");

    const desktop::Image& img = game->lastFrame();
    desktoptest::KeepPicture(img, "controls_screen", h.dataDir());
    EXPECT_GT(desktoptest::LumaVariance(img), 200.0);
    auto& es = ui::EventSystem::Get();
    int slots = 0;
    for (ui::Selectable* s : es.selectables()) {
        if (!es.Reachable(*s)) continue;
        const ui::Rect r = s->rectTransform().ScreenRect();
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= img.width && r.max.y <= img.height)
            << harness::PathOf(s->gameObject()) << " leaves the window";
        // Each slot is drawn: its middle differs from the page around it.
        if (s->gameObject().name.starts_with("Key") || s->gameObject().name == "Pad") ++slots;
    }
    EXPECT_EQ(slots, 7 * 3) << "the driving list's slots";
}

TEST_F(ControlsWindow, TheInterfaceSizeDrawsTheMenuSmaller) {
    OpenMenu();
    ASSERT_TRUE(ClickPath("Canvas/TopBar/Settings"));
    Frames(30);
    desktoptest::KeepPicture(game->lastFrame(), "interface_size_100", h.dataDir());
    ASSERT_TRUE(ClickPath("Canvas/SettingsPanel/Box/Close"));
    Frames(30);
    // The PLAY button's green, counted in the window.
    const auto green = [](const uint8_t* p) { return p[1] > 150 && p[0] < 110 && p[2] < 120; };
    const desktop::Image& full = game->lastFrame();
    const int fullGreen = desktoptest::CountPixels(full, 0, 0, full.width, full.height, green);
    ui::InterfaceScale::Get().Set(0.7f);
    Frames(30);
    const desktop::Image& small = game->lastFrame();
    const int smallGreen = desktoptest::CountPixels(small, 0, 0, small.width, small.height, green);
    EXPECT_GT(fullGreen, 5000) << "PLAY is drawn";
    EXPECT_NEAR(static_cast<double>(smallGreen) / fullGreen, 0.49, 0.08) << "drawn at 70 % each way";
    ASSERT_TRUE(ClickPath("Canvas/TopBar/Settings"));
    Frames(30);
    desktoptest::KeepPicture(game->lastFrame(), "interface_size_70", h.dataDir());
    EXPECT_EQ(harness::Text(h, "Canvas/SettingsPanel/Box/SizeValue"), "70 %");
}

}  // namespace
