// The two level lists on the real selection scene: open, current and locked slides by progress, the
// cap rewrite, the pulse, the scroll position and the hand-over to the menu controller.
#include <gtest/gtest.h>

#include "frontend/ScrollPosition.h"
#include "frontend/SliderMenu.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/Tween.h"
#include "frontend/SelectionSceneFixture.h"

namespace velmorin::testing {
namespace {

// One row of the table: `progress` is stored under the mode's key before the scene loads, and the
// other numbers are what must hold once the list is open. For {1, 27, 21, -1, 20}, a stored 27
// opens all 21 transport slides, highlights none and leaves 20 in the store.
struct ListCase {
    int mode;
    int progress;
    int expectOpen;      // slides 0..expectOpen-1 open
    int expectCurrent;   // -1: none highlighted
    int expectStored;    // progress key afterwards
};

std::string ListOf(int mode) { return mode == 1 ? "Canvas/TransportLevels" : "Canvas/ParkingLevels"; }
// Takes the zero-based level index, while the scene objects are numbered from one: Level(1, 5)
// ends in "Level6".
std::string Level(int mode, int i) { return ListOf(mode) + "/Scroll/Content/Level" + std::to_string(i + 1); }

// Cards count from zero, so mode 1 taps Card0. A test that needs a given progress stores it before
// calling, as nothing here refreshes the list afterwards. The ASSERTs are fatal only for this
// helper: on failure it returns and the calling test goes on.
void OpenList(harness::Harness& h, int mode) {
    Load(h, "SelectionVelmorin");
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/Cards/Card" + std::to_string(mode - 1)));
    ASSERT_TRUE(Shown(h, ListOf(mode)));
}

class LevelLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(LevelLists, SlidesFollowTheProgressKey) {
    const ListCase& c = GetParam();
    harness::Harness h;
    RegisterFrontEnd(h);
    const char* key = c.mode == 1 ? "UnlockedLevels" : "UnlockedLevelsParking";
    h.store().SetInt(key, c.progress);
    OpenList(h, c.mode);
    // The key is read after the list opened, so this catches the cap rewrite: 27 becomes 20 for
    // transport and 31 becomes 24 for parking. Only the upper side is rewritten; -3 stays -3.
    EXPECT_EQ(h.store().GetInt(key), c.expectStored);

    const auto* looks = h.FindPath("Canvas/SlideLooks/Current")->GetComponent<engine::ui::Image>();
    const auto* openLook = h.FindPath("Canvas/SlideLooks/Open")->GetComponent<engine::ui::Image>();
    // The caps are the last index of each list, 20 for 21 transport levels and 24 for 25 parking
    // levels.
    const int levels = c.mode == 1 ? 21 : 25;
    for (int i = 0; i < levels; ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        const std::string level = Level(c.mode, i);
        auto* slide = h.FindPath(level + "/Slide");
        // Progress is the index of the newest open level, so the open count is one higher:
        // progress 5 opens indexes 0 to 5, which is six slides.
        const bool open = i < c.expectOpen;
        EXPECT_EQ(Shown(h, level + "/Lock"), !open);
        EXPECT_EQ(Shown(h, level + "/Slide/Open"), open);
        EXPECT_FALSE(Shown(h, level + "/Lock/WatchVideo"));
        // The number sits on whatever covers the level.
        const std::string numberPath = open ? level + "/Slide/Number" : level + "/Lock/Number";
        ASSERT_NE(h.FindPath(numberPath), nullptr);
        EXPECT_EQ(harness::Text(h, numberPath), std::to_string(i + 1));
        const auto& image = *slide->GetComponent<engine::ui::Image>();
        // With expectCurrent at -1 no index matches, so the loop then demands that no slide has
        // the current look or a tween.
        const bool current = i == c.expectCurrent;
        // The colour is compared on open slides only, against the two reference images in
        // SlideLooks, so a change of palette in the scene does not break the test.
        if (open) {
            EXPECT_EQ(image.color, current ? looks->color : openLook->color);
        }
        // Checked on locked slides too: the pulse belongs to the current slide alone, and there it
        // must be a single tween.
        EXPECT_EQ(tween::CountTweensOf(engine::ui::RectOf(*slide)), current ? 1 : 0);
    }
}

// Each row runs as its own test with a fresh harness. The rows sit on both sides of each limit: 19
// still highlights index 19, while 20, the cap, opens the same list plus one and highlights
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelLists,
    ::testing::Values(ListCase{1, 20, 21, -1, 20},   // fresh install: all open, the last never highlighted
                      ListCase{2, 24, 25, -1, 24},   // fresh install, parking
                      ListCase{1, 0, 1, 0, 0},       // first level only
                      ListCase{1, 5, 6, 5, 5},
                      ListCase{1, 19, 20, 19, 19},   // the last highlightable transport level
                      ListCase{1, 27, 21, -1, 20},   // above the cap: rewritten
                      ListCase{2, 23, 24, 23, 23},
                      ListCase{2, 31, 25, -1, 24},
                      ListCase{1, -3, 0, -1, -3}));  // negative: nothing opens

TEST(LevelLists, PulseRunsInUnscaledTimeAndDoesNotStackOnReentry) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.store().SetInt("UnlockedLevels", 5);
    OpenList(h, 1);
    auto* slide = h.FindPath(Level(1, 5) + "/Slide");
    // A time scale of zero stops scaled time, so a pulse that still moves must run on unscaled
    // time.
    h.engine().time().SetTimeScale(0.f);
    // The pulse shrinks from 1 to 0.9 in about half a second. At 0.25 s it must be strictly
    // between the two, and at 0.55 s it is close to 0.9, with 0.02 allowed for having just turned
    // back.
    h.Seconds(0.25);
    const float mid = slide->transform().localScale.x;
    EXPECT_LT(mid, 0.99f);
    EXPECT_GT(mid, 0.9f);
    h.Seconds(0.3);
    EXPECT_NEAR(slide->transform().localScale.x, 0.9f, 0.02f);
    h.engine().time().SetTimeScale(1.f);

    // Leaving and entering again sets the list up a second time on the same slide. If the old
    // pulse were kept beside the new one, the count would be 2.
    ASSERT_TRUE(harness::Click(h, "Canvas/TransportLevels/Back"));
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/Cards/Card0"));
    EXPECT_EQ(tween::CountTweensOf(engine::ui::RectOf(*slide)), 1);
    h.Seconds(1.0);
    EXPECT_NEAR(slide->transform().localScale.x, 1.f, 0.02f) << "a full cycle later it is back at full size";
}

TEST(LevelLists, TransportListScrollsTowardTheCurrentLevel) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.store().SetInt("UnlockedLevels", 5);
    OpenList(h, 1);
    auto* list = h.FindPath("Canvas/TransportLevels");
    // The transport target divides by 26, not by the 21 levels, so progress 5 gives about 0.192.
    // Parking below divides by its 25 levels, so 10 gives 0.4.
    EXPECT_FLOAT_EQ(list->GetComponent<ScrollPosition>()->newPos, 5.f / 26.f);
    auto* scroll = h.FindPath("Canvas/TransportLevels/Scroll")->GetComponent<engine::ui::ScrollRect>();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 5.f / 26.f, 1e-3f);
    h.Frame();
    // 640 is the middle of the 1280 wide screen, so the current slide must be centred and not
    // merely visible.
    EXPECT_NEAR(harness::ScreenCenter(h, Level(1, 5) + "/Slide").x, 640.f, 2.f) << "the current level is in view";

    // The first harness is still alive here, so every lookup for the parking list has to go
    // through h2.
    harness::Harness h2;
    RegisterFrontEnd(h2);
    h2.store().SetInt("UnlockedLevelsParking", 10);
    OpenList(h2, 2);
    auto* parking = h2.FindPath("Canvas/ParkingLevels/Scroll")->GetComponent<engine::ui::ScrollRect>();
    EXPECT_NEAR(parking->horizontalNormalizedPosition(), 10.f / 25.f, 1e-3f);
    h2.Frame();
    EXPECT_NEAR(harness::ScreenCenter(h2, Level(2, 10) + "/Slide").x, 640.f, 2.f);
    EXPECT_TRUE(harness::Click(h2, Level(2, 10) + "/Slide"));
}

TEST(LevelLists, OtherModesLeaveTheListAlone) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.store().SetInt("UnlockedLevels", 3);
    OpenList(h, 1);
    auto* menu = SliderMenu::instance.Get().Get();
    ASSERT_NE(menu, nullptr);
    // The list was opened in mode 1 with progress 3, and only then are the mode and the progress
    // changed. SetUpPref must leave both the stored 27 and the slides alone, so index 3 stays open
    // and index 4 locked.
    h.store().SetInt("Mode_Select", 3);
    h.store().SetInt("UnlockedLevels", 27);
    menu->SetUpPref();
    EXPECT_EQ(h.store().GetInt("UnlockedLevels"), 27) << "no cap rewrite outside modes 1 and 2";
    EXPECT_TRUE(Shown(h, Level(1, 4) + "/Lock"));
    EXPECT_FALSE(Shown(h, Level(1, 3) + "/Lock"));
}

TEST(LevelLists, OpenSlideHandsOverToTheMenuAndLockedOnesTakeNoTap) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.store().SetInt("UnlockedLevels", 4);
    OpenList(h, 1);
    EXPECT_FALSE(harness::Click(h, Level(1, 5) + "/Slide")) << "the lock covers it";
    // A tap that got through the lock would have stored a level, so the absent key shows that
    // nothing was chosen.
    EXPECT_FALSE(h.store().HasKey("SelectedLevelIndex"));
    ASSERT_TRUE(harness::Click(h, Level(1, 4) + "/Slide"));
    // Both the stored value and the analytics name use the zero-based index: the slide object
    // Level5 gives 4.
    EXPECT_EQ(h.store().GetInt("SelectedLevelIndex"), 4);
    EXPECT_EQ(analytics::Client::Current().Count("Select_Mode_1_Level_4"), 1);
    EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel"));
    // These two waits bracket the two-second delay before the scene change: still here after 1.9
    // s, gone after 2.1 s.
    h.Seconds(1.9);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
    h.Seconds(0.2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Player_selection");
}

TEST(LevelLists, ParkingSlideStoresItsLevel) {
    harness::Harness h;
    RegisterFrontEnd(h);
    // No progress is stored first, so this relies on the fresh install value of 24, which opens
    // every parking level including index 23.
    OpenList(h, 2);
    ASSERT_TRUE(harness::Click(h, Level(2, 23) + "/Slide"));  // the list has scrolled toward its end
    EXPECT_EQ(h.store().GetInt("SelectedLevelIndexParking"), 23);
    EXPECT_EQ(analytics::Client::Current().Count("Select_Mode_2_Level_23"), 1);
}

}  // namespace
}  // namespace velmorin::testing
