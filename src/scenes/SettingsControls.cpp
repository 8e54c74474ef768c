/*
 * Builds the controls page as a hidden child of the menu canvas and shows it when the open button
 * is clicked. BuildControlsScreen adds the ControlsScreen component early, since the buttons bind
 * to its methods, then has Row make one line per action and file its key and pad cells in
 * screen.slots. The remaining references, such as the message, the lists and the tabs, are filled
 * in once those objects exist, and the page is switched off last.
 */
#include "scenes/SettingsControls.h"

#include <string>

#include "frontend/ControlsScreen.h"
#include "state/SoundsManager.h"
#include "world/Kit.h"

namespace velmorin {

namespace {
namespace ui = engine::ui;
using engine::Action;
using engine::GameObject;
using kit::Place;
namespace look = kit::look;

constexpr engine::Color kMuted{0.70f, 0.74f, 0.82f, 1.f};
// Row 0 is centred at 150 and row 8 at 150 - 8 * 46 = -218, so its lower edge is at -238, just
// above the message line that starts at -242. A tenth row in one list would run into the message.
constexpr float kRowTop = 150.f, kRowStep = 46.f, kRowHeight = 40.f;
// Columns: action name, two keys, the pad button, what else does it.
constexpr float kKeyX[] = {-150.f, 50.f};
constexpr float kPadX = 230.f;

void Row(GameObject& list, ControlsScreen& screen, Action a, int row) {
    const float y = kRowTop - kRowStep * static_cast<float>(row);
    const engine::ActionInfo& info = engine::Info(a);
    GameObject& line = kit::Rect(list, std::string(info.id), Place::At({0, y}, {1240, kRowHeight}));
    kit::Label(line, "Name", std::string(info.label), Place::At({-440, 0}, {320, kRowHeight}), 26,
               ui::TextAnchor::MiddleLeft);
    // Runs one step past the key slots: the last pass makes the pad cell. kKeyX is read only on
    // the key passes, so it needs an entry for each of engine::kKeySlots.
    for (int s = 0; s <= engine::kKeySlots; ++s) {
        const bool pad = s == engine::kKeySlots;
        // Taken before the push_back below, so the number handed to Listen is the position this
        // slot gets in screen.slots. Reordering or removing slots later would leave the button
        // with the index of another cell.
        const int index = static_cast<int>(screen.slots.size());
        ui::Button& b = kit::Button(line, pad ? "Pad" : "Key" + std::to_string(s + 1), "",
                                    Place::At({pad ? kPadX : kKeyX[s], 0}, {pad ? 140.f : 180.f, kRowHeight}),
                                    look::kPanelLight, kit::Call(screen, &ControlsScreen::Listen, index));
        ControlsScreen::Slot slot;
        slot.action = a;
        slot.slot = s;
        slot.caption = &kit::Label(b.gameObject(), "Text", "", Place::Stretch(4.f), 24);
        if (pad) slot.glyph = &kit::Icon(b.gameObject(), "Glyph", "pad_a", Place::At({0, 0}, {34, 34}));
        screen.slots.push_back(slot);
    }
    if (!info.alsoBy.empty())
        kit::Label(line, "Also", "+ " + std::string(info.alsoBy), Place::At({455, 0}, {290, kRowHeight}), 20,
                   ui::TextAnchor::MiddleLeft, kMuted);
}
}  // namespace

void BuildControlsScreen(GameObject& canvas, GameObject& openButton) {
    GameObject& page = kit::Rect(canvas, "ControlsScreen", Place::Stretch());
    kit::Backdrop(page, "Backdrop");
    GameObject& box = kit::Panel(page, "Box", Place::At({0, 0}, {1240, 700}));
    auto& screen = page.AddComponent<ControlsScreen>();
    kit::Label(box, "Title", "CONTROLS", Place::At({0, 305}, {600, 70}), 50, ui::TextAnchor::MiddleCenter, look::kGold);

    ui::Button& driving = kit::Button(box, "Driving", "DRIVING", Place::At({-130, 240}, {240, 60}), look::kCalm,
                                      kit::Call(screen, &ControlsScreen::ShowDriving), 28);
    ui::Button& onFoot = kit::Button(box, "OnFoot", "ON FOOT", Place::At({130, 240}, {240, 60}), look::kCalm,
                                     kit::Call(screen, &ControlsScreen::ShowOnFoot), 28);
    for (ui::Button* b : {&driving, &onFoot}) b->onClick.AddListener([] { PlayButtonSound(); });

    const auto header = [&](GameObject& list) {
        const float y = kRowTop + 44.f;
        kit::Label(list, "ActionHead", "ACTION", Place::At({-440, y}, {320, 36}), 22, ui::TextAnchor::MiddleLeft, look::kGold);
        kit::Label(list, "KeyHead", "KEY", Place::At({kKeyX[0], y}, {180, 36}), 22, ui::TextAnchor::MiddleCenter, look::kGold);
        kit::Label(list, "AltHead", "OTHER KEY", Place::At({kKeyX[1], y}, {180, 36}), 22, ui::TextAnchor::MiddleCenter,
                   look::kGold);
        kit::Label(list, "PadHead", "PAD", Place::At({kPadX, y}, {140, 36}), 22, ui::TextAnchor::MiddleCenter, look::kGold);
    };
    GameObject& drivingList = kit::Rect(box, "DrivingList", Place::Stretch());
    GameObject& onFootList = kit::Rect(box, "OnFootList", Place::Stretch());
    header(drivingList);
    header(onFootList);
    // Each list has its own row counter, so both start at the top although one loop walks the
    // actions. An action whose context is not Driving lands in the on-foot list.
    int drivingRows = 0, onFootRows = 0;
    for (int i = 0; i < engine::kActionCount; ++i) {
        const auto a = static_cast<Action>(i);
        if (engine::Info(a).context == engine::ActionContext::Driving)
            Row(drivingList, screen, a, drivingRows++);
        else
            Row(onFootList, screen, a, onFootRows++);
    }

    screen.message = &kit::Label(box, "Message", "", Place::At({0, -262}, {1100, 40}), 26, ui::TextAnchor::MiddleCenter,
                                 look::kGold);
    kit::Button(box, "Reset", "RESET TO DEFAULTS", Place::At({-200, -315}, {360, 56}), look::kStop,
                kit::Call(screen, &ControlsScreen::ResetToDefaults), 26);
    kit::WayBack(kit::Button(box, "Done", "DONE", Place::At({200, -315}, {260, 56}), look::kGo,
                             [ref = engine::Ref<GameObject>(page)] {
                                 if (ref) ref->SetActive(false);
                                 PlayButtonSound();
                             },
                             30));
    screen.drivingList = &drivingList;
    screen.drivingTab = driving.GetComponent<ui::Image>();
    screen.onFootTab = onFoot.GetComponent<ui::Image>();
    screen.tabOn = look::kAccent;
    screen.tabOff = look::kCalm;
    screen.onFootList = &onFootList;
    // Opening only reactivates the page built here, so the slots are not filled a second time. The
    // reference is tested before use because the listener may run when the page is gone.
    openButton.GetComponent<ui::Button>()->onClick.AddListener([ref = engine::Ref<GameObject>(page)] {
        if (ref) ref->SetActive(true);
        PlayButtonSound();
    });
    page.SetActive(false);
}

}  // namespace velmorin
