/*
 * Rebuilds the level list from two preferences: Mode_Select picks a mode row, and that row's key
 * holds the highest open level index. SetUpPref first covers the levels with their locks, then
 * walks the open ones from index 0, uncovering each and giving the current one the pulse. Awake
 * makes the first pass and later enables repeat it, so new progress shows.
 */
#include "frontend/SliderMenu.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/device/Device.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "state/Constants.h"

namespace velmorin {

namespace {

// cap is the highest progress kept for a mode, lastHighlighted the last index that may pulse.
// Transport progress 20 therefore opens slide 20, if there is one, but does not highlight it,
// since 20 is above 19.
struct ModeRow {
    const char* key;
    int cap;
    int lastHighlighted;
};

constexpr ModeRow kTransport{"UnlockedLevels", 20, 19};
constexpr ModeRow kParking{"UnlockedLevelsParking", 24, 23};

void Place(const engine::Ref<engine::ui::RectTransform>& label, engine::GameObject& parent) {
    if (!label) return;
    label->transform().SetParent(&parent.transform(), false);
    label->SetAnchoredPosition({0.f, 0.f});
}

void Picture(engine::GameObject& slide, const engine::Ref<engine::ui::Image>& from) {
    auto* image = slide.GetComponent<engine::ui::Image>();
    if (!image || !from) return;
    image->sprite = from->sprite;
    image->color = from->color;
}

void ShowChild(engine::GameObject& object, int index, bool shown) {
    if (auto* child = object.transform().GetChild(index)) child->gameObject().SetActive(shown);
}

}  // namespace

void SliderMenu::Awake() {
    // The screen does not dim while the player browses the levels.
    engine::Device::SetSleepTimeout(engine::SleepTimeout::kNeverSleep);
    if (!instance.Get()) instance = engine::Ref<SliderMenu>(this);
    SetUpPref();
    awoken_ = true;
}

void SliderMenu::OnEnable() {
    // The engine enables right after creating; that first pass was already made in Awake.
    if (!awoken_) return;
    SetUpPref();
}

void SliderMenu::SetUpPref() {
    const int m = Constants::Getprefs("Mode_Select");
    engine::Log("Mode_Select " + std::to_string(m));
    const ModeRow* row = m == 1 ? &kTransport : m == 2 ? &kParking : nullptr;
    if (!row) return;

    // Locking everything again comes first, because a change of mode can leave fewer levels open
    // than the last pass did.
    for (size_t i = 0; i < Slide_Locks.size(); ++i) {
        auto* cover = Slide_Locks[i].Get();
        if (!cover) continue;
        cover->SetActive(true);
        if (i < levelNo.size()) Place(levelNo[i], *cover);
        ShowChild(*cover, 1, false);
    }

    int p = Constants::Getprefs(row->key);
    if (m == 1) engine::Log(std::string(row->key) + " " + std::to_string(p));
    if (p > row->cap) {
        engine::Log(std::string(row->key) + " " + std::to_string(p) + " is above the last level, stored as " +
                    std::to_string(row->cap));
        // The loop below reads the preference again, so the capped value has to be stored, not
        // just put in p.
        Constants::SetPref(row->key, row->cap);
        p = row->cap;
    }

    // The shortest list bounds the indexing. Progress 3 opens slides 0 to 3, four levels in all.
    const size_t count = std::min({Slides.size(), Slide_Locks.size(), levelNo.size()});
    for (size_t i = 0; i < count && static_cast<int>(i) <= Constants::Getprefs(row->key); ++i) {
        if (Slide_Locks[i]) Slide_Locks[i]->SetActive(false);
        auto* slide = Slides[i].Get();
        if (!slide) continue;
        Picture(*slide, complete);
        // The label must leave the cover, which is now switched off and would hide it too.
        Place(levelNo[i], *slide);
        ShowChild(*slide, 0, true);
        if (static_cast<int>(i) == p && static_cast<int>(i) <= row->lastHighlighted) {
            Picture(*slide, selected);
            ShowChild(*slide, 0, true);
            Pulse(*slide);
        }
    }
}

void SliderMenu::Pulse(engine::GameObject& slide) {
    auto& rect = engine::ui::RectOf(slide);
    // Showing the list again must not stack a second pulse on the first one.
    if (tween::CountTweensOf(rect) > 0) {
        tween::KillTweensOf(rect);
        // A killed pulse can stop partway, so full size is restored before the new one starts.
        slide.transform().localScale = engine::Vec3(1.f);
    }
    // Shrinks to 0.9 and back, half a second each way, without end; unscaled time keeps it moving
    // while the game clock is stopped.
    tween::Scale(rect, 0.9f, 0.5f).Loops(-1, tween::LoopMode::PingPong).Unscaled();
}

}  // namespace velmorin
