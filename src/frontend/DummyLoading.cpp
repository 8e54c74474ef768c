#include "frontend/DummyLoading.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/tween/UiTweens.h"

namespace velmorin {

void DummyLoading::OnEnable() {
    if (auto* img = fillImg.Get()) {
        tween::KillTweensOf(*img);
        // Unscaled like the dots, so the bar keeps pace with them while the game is paused.
        tween::Fill(*img, 1.f, 7.f).WithEase(tween::Ease::Linear).Unscaled();
    }
    StartRoutine(Loading());
}

void DummyLoading::OnDisable() {
    if (auto* img = fillImg.Get()) {
        tween::KillTweensOf(*img);
        img->SetFillAmount(0.f);
    }
    StopAllRoutines();
    if (auto* o = activate.Get()) o->SetActive(true);
}

void DummyLoading::SetText(const char* text) {
    if (auto* t = loadingTxt.Get()) t->text = text;
}

engine::Routine DummyLoading::Loading() {
    static constexpr const char* kDots[4] = {"LOADING AD", "LOADING AD .", "LOADING AD . .", "LOADING AD . . ."};
    // Each step waits for its own moment from the start, so frame lengths never add up to drift.
    const engine::Time& time = gameObject().engine().time();
    const double start = time.realtimeSinceStartup();
    int step = 0;
    for (int i = 0; i < 14; i += 2) {
        for (const char* text : kDots) {
            SetText(text);
            ++step;
            co_await engine::WaitRealSeconds(std::max(0.0, start + 0.25 * step - time.realtimeSinceStartup()));
        }
    }
    gameObject().SetActive(false);
}

}  // namespace velmorin
