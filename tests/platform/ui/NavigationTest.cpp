/*
 * Drives the interface without a pointer: direction keys move a selection between controls, Submit
 * clicks the selected one, Cancel presses a way back and Tab walks in reading order. The event
 * system holds the selection; keys and pad change it, and the tests read it back after a frame has
 * run. Controls that are off, hidden or covered are passed over. With nothing selected, the first
 * key only makes a selection.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/engine/ui/CancelButton.h"

using namespace uitest;
using engine::Key;

namespace {

// Three columns by two rows of buttons, 300 apart across and 200 apart down.
struct GridWorld : UiWorld {
    // Column first, then row, with row 0 at the top: cell[2][1] is centred at (300, -100).
    ui::Button* cell[3][2] = {};
    // The buttons are given the addresses of these counters, so a GridWorld has to stay where it
    // was built while they can be clicked.
    int clicks[3][2] = {};
    GridWorld() {
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y)
                cell[x][y] = &MakeButton("B" + std::to_string(x) + std::to_string(y), nullptr,
                                         {-300.f + 300.f * x, 100.f - 200.f * y}, {200, 80}, &clicks[x][y]);
    }
    ui::Selectable* sel() { return es().selected(); }
};

}  // namespace

TEST(UiNavigation, ArrowsMoveToTheNearestControlAndSubmitClicksIt) {
    GridWorld w;
    w.es().SetSelectedGameObject(&w.cell[0][0]->gameObject());
    EXPECT_EQ(w.cell[0][0]->state(), ui::SelectionState::Selected);
    struct Step {
        Key key;
        int x, y;
    };
    // The second Down and the second Right expect the same cell again: at the edge of the grid the
    // selection neither wraps nor gets lost. D and W act like the arrows.
    const Step steps[] = {{Key::Right, 1, 0}, {Key::Down, 1, 1}, {Key::Down, 1, 1}, {Key::D, 2, 1},
                          {Key::Right, 2, 1}, {Key::W, 2, 0},    {Key::Left, 1, 0}};
    for (const Step& s : steps) {
        harness::PressKey(w.h, s.key);
        EXPECT_EQ(w.sel(), w.cell[s.x][s.y]) << "after " << engine::KeyName(s.key);
    }
    EXPECT_TRUE(harness::PressButton(w.h, "Submit"));
    EXPECT_EQ(w.clicks[1][0], 1);
    w.in.QueueGamepadButton(engine::GamepadButton::DpadDown, true);
    w.h.Frame();
    w.in.QueueGamepadButton(engine::GamepadButton::DpadDown, false);
    // The move came a frame earlier, so A must click the cell that was just selected.
    w.in.QueueGamepadButton(engine::GamepadButton::A, true);
    w.h.Frame();
    EXPECT_EQ(w.sel(), w.cell[1][1]);
    EXPECT_EQ(w.clicks[1][1], 1) << "pad A submits";

    w.cell[1][1]->interactable = false;
    harness::PressKey(w.h, Key::Enter);
    EXPECT_EQ(w.clicks[1][1], 1) << "a control that is off does not submit";
}

TEST(UiNavigation, HeldDirectionRepeatsAfterADelay) {
    UiWorld w;
    ui::Button* row[8];
    for (int i = 0; i < 8; ++i) row[i] = &w.MakeButton("R" + std::to_string(i), nullptr, {-560.f + 160.f * i, 0}, {100, 60});
    w.es().SetSelected(row[0]);
    w.in.QueueKey(Key::Right, true);
    w.h.Frame();
    EXPECT_EQ(w.es().selected(), row[1]) << "the first step comes at once";
    // With frames of a sixtieth of a second, 28 make 0.467 s and 31 make 0.517 s, so the first
    // repeat falls between them. Eight more reach 0.65 s, past the repeat at 0.6 and short of the
    // one at 0.7.
    w.h.Frames(28);  // just under half a second
    EXPECT_EQ(w.es().selected(), row[1]);
    w.h.Frames(3);
    EXPECT_EQ(w.es().selected(), row[2]) << "then the repeat starts";
    w.h.Frames(8);
    EXPECT_EQ(w.es().selected(), row[3]) << "and runs every 0.1 s";
    w.in.QueueKey(Key::Right, false);
    // Long enough for several repeats, had letting go of the key not ended them.
    w.h.Frames(30);
    EXPECT_EQ(w.es().selected(), row[3]);
}

TEST(UiNavigation, SkipsWhatThePlayerCannotReach) {
    GridWorld w;
    w.es().SetSelected(w.cell[0][0]);
    // A pop-up over the middle column: its buttons are out of reach behind it.
    w.Box("Popup", nullptr, {0, 0}, {250, 600});
    // The pop-up spans -125..125, over the middle buttons at -100..100 but clear of the outer
    // ones, which begin 200 from the centre. Right therefore jumps a column.
    harness::PressKey(w.h, Key::Right);
    EXPECT_EQ(w.es().selected(), w.cell[2][0]);
    w.cell[2][1]->interactable = false;
    // The control straight below is off and the middle one is covered, which leaves the far end of
    // the lower row.
    harness::PressKey(w.h, Key::Down);
    EXPECT_EQ(w.es().selected(), w.cell[0][1]) << "the only control below that is on and in reach";
    w.cell[0][0]->gameObject().SetActive(false);
    harness::PressKey(w.h, Key::Up);
    EXPECT_EQ(w.es().selected(), w.cell[2][0]) << "hidden controls are skipped";
    harness::PressKey(w.h, Key::Up);
    EXPECT_EQ(w.es().selected(), w.cell[2][0]) << "nothing further up: the selection stays";
}

TEST(UiNavigation, TheFirstKeySelectsWhatIsOnTopAndAPanelOverTheSelectionTakesIt) {
    GridWorld w;
    // Nothing selected: the first key shows the selection (top left in reading order), presses nothing.
    harness::PressKey(w.h, Key::Enter);
    EXPECT_EQ(w.sel(), w.cell[0][0]);
    EXPECT_EQ(w.clicks[0][0], 0);
    harness::PressKey(w.h, Key::Right);
    EXPECT_EQ(w.sel(), w.cell[1][0]);
    EXPECT_TRUE(harness::Click(w.h, "Canvas/B00"));
    EXPECT_EQ(w.sel(), w.cell[1][0]) << "pointer presses leave the selection alone";

    // A dialog over the grid: the next key moves the selection into it, and the grid behind it
    // cannot be reached.
    GameObject& dialog = w.Box("Dialog", nullptr, {0, 0}, {1280, 720});
    int yes = 0, no = 0;
    ui::Button& yesButton = w.MakeButton("Yes", &dialog, {-150, 0}, {200, 80}, &yes);
    ui::Button& noButton = w.MakeButton("No", &dialog, {150, 0}, {200, 80}, &no);
    w.h.Frame();
    // The old selection is now covered, so this key moves it into the dialog, to the leftmost
    // button, and clicks nothing.
    harness::PressKey(w.h, Key::Down);
    EXPECT_EQ(w.sel(), &yesButton);
    // Yes and No lie side by side, so Up and Down have nowhere to go. The first Right reaches No
    // and the second finds nothing beyond it.
    for (Key k : {Key::Up, Key::Down, Key::Right, Key::Right}) harness::PressKey(w.h, k);
    EXPECT_EQ(w.sel(), &noButton) << "nothing behind the dialog takes the selection";
    harness::PressKey(w.h, Key::Enter);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);

    // firstSelected wins when it can be tapped.
    dialog.SetActive(false);
    // Cleared so that the next key counts as a first key again. Reading order would pick
    // cell[0][0], so landing on cell[2][1] shows that firstSelected comes first.
    w.es().SetSelected(nullptr);
    w.es().firstSelected = w.cell[2][1]->gameObject();
    harness::PressKey(w.h, Key::Right);
    EXPECT_EQ(w.sel(), w.cell[2][1]);
}

TEST(UiNavigation, CancelPressesTheWayBackOfThePanelOnTop) {
    GridWorld w;
    // The screen's own way back (a menu's Quit), then a dialog with its own.
    w.cell[2][0]->gameObject().AddComponent<ui::CancelButton>();
    w.h.Frame();
    harness::PressKey(w.h, Key::Escape);
    EXPECT_EQ(w.clicks[2][0], 1);
    GameObject& dialog = w.Box("Dialog", nullptr, {0, 0}, {1280, 720});
    int closes = 0;
    ui::Button& close = w.MakeButton("Close", &dialog, {0, 0}, {200, 80}, &closes);
    close.gameObject().AddComponent<ui::CancelButton>();
    // Runs along with the counter from MakeButton, so one press both adds to closes and takes the
    // dialog, with its way back, off the top.
    close.onClick.AddListener([&] { dialog.SetActive(false); });
    w.h.Frame();
    w.in.QueueGamepadButton(engine::GamepadButton::B, true);
    w.h.Frame();
    w.in.QueueGamepadButton(engine::GamepadButton::B, false);
    w.h.Frame();
    EXPECT_EQ(closes, 1) << "pad B closes the dialog";
    EXPECT_EQ(w.clicks[2][0], 1) << "and only the dialog";
    harness::PressKey(w.h, Key::Escape);
    EXPECT_EQ(w.clicks[2][0], 2) << "with the dialog gone, the screen's way back again";
    // A way back that cannot be tapped (switched off) is skipped.
    w.cell[2][0]->interactable = false;
    harness::PressKey(w.h, Key::Escape);
    EXPECT_EQ(w.clicks[2][0], 2);
}

TEST(UiNavigation, SelectedSliderTakesLeftAndRight) {
    GridWorld w;
    GameObject& o = w.Box("Slider", nullptr, {0, -300}, {400, 40});
    auto& slider = o.AddComponent<ui::Slider>();
    slider.SetValue(0.5f);
    w.es().SetSelected(&slider);
    // A press changes the value by 0.1: from 0.5 to 0.6, then down to 0.4 after two steps left,
    // with the slider still selected.
    harness::PressKey(w.h, Key::Right);
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    harness::PressKey(w.h, Key::Left);
    harness::PressKey(w.h, Key::Left);
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    EXPECT_EQ(w.es().selected(), &slider);
    // The slider is centred 200 below the lower middle button, the nearest control above it.
    harness::PressKey(w.h, Key::Up);
    EXPECT_EQ(w.es().selected(), w.cell[1][1]) << "up leaves the slider";
}

TEST(UiNavigation, TabStepsThroughTheControlsInReadingOrder) {
    GridWorld w;
    // The first Tab starts with no selection and takes the top-left cell; the seventh wraps from
    // the last cell to the first.
    const std::pair<int, int> order[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 0}};
    for (auto [x, y] : order) {
        harness::PressKey(w.h, Key::Tab);
        EXPECT_EQ(w.sel(), w.cell[x][y]) << x << "," << y;
    }
    // Shift has to stay down across the Tab press, so it is held and released separately.
    harness::HoldKey(w.h, Key::LeftShift);
    harness::PressKey(w.h, Key::Tab);
    EXPECT_EQ(w.sel(), w.cell[2][1]) << "shift-tab goes back, round the end";
    harness::ReleaseKey(w.h, Key::LeftShift);
}
