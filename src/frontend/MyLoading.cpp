#include "frontend/MyLoading.h"

#include <cmath>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace velmorin {

void MyLoading::Start() { StartRoutine(LoadScene()); }

engine::Routine MyLoading::LoadScene() {
    co_await engine::NextFrame{};
    engine::Engine& e = gameObject().engine();
    auto load = e.scenes().LoadSceneAsync("SelectionVelmorin");
    if (!load) co_return;  // the scene manager has logged the unknown scene
    load->allowSceneActivation = false;
    while (!load->isDone) {
        float value = 0.f;
        if (auto* slider = loadingSlider.Get()) {
            // 0.08 of the bar per second: full after 12.5 s of game time.
            slider->SetValue(slider->value() + e.time().deltaTime() * 0.1f * 0.8f);
            value = slider->value();
        }
        if (auto* text = loadingText.Get())
            text->text = "<size=55>" + std::to_string(static_cast<int>(std::lround(value * 100.f))) + "%</size>";
        // The engine reports 0.9 as a float product; allow for its last bit.
        if (load->progress >= 0.9f - 1e-5f && value == 1.f) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

}  // namespace velmorin
