#pragma once
// The level list of the selection scene: which slides are open, which one is the current level
// (highlighted with a pulse) and which stay covered by their locks. Rebuilt from the store every
// time the list is shown.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace velmorin {

class SliderMenu : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<SliderMenu>> instance{};

    /// One slide per level; each has an image and, as its first child, an open-level marker.
    std::vector<engine::Ref<engine::GameObject>> Slides;
    /// One lock cover per level; its second child is a video offer this screen keeps hidden.
    std::vector<engine::Ref<engine::GameObject>> Slide_Locks;
    /// One level-number label per level.
    std::vector<engine::Ref<engine::ui::RectTransform>> levelNo;
    /// The picture of the current level's slide.
    engine::Ref<engine::ui::Image> selected;
    /// The picture of an open level's slide.
    engine::Ref<engine::ui::Image> complete;

    void Awake() override;
    void OnEnable() override;

    void SetUpPref();

private:
    void Pulse(engine::GameObject& slide);
    bool awoken_ = false;
};

}  // namespace velmorin
