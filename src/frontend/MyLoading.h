#pragma once
// A loading screen that loads the selection scene in the background behind a progress bar with a
// percentage; the new scene comes in only once the bar is full.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class MyLoading : public engine::Component {
public:
    /// 0 to 1.
    engine::Ref<engine::ui::Slider> loadingSlider;
    engine::Ref<engine::ui::Text> loadingText;

    void Start() override;
    engine::Routine LoadScene();
};

}  // namespace velmorin
