#pragma once
// Scrolls the level list toward the current level each time the list is shown.
#include "platform/engine/Component.h"
#include "platform/engine/ui/ScrollRect.h"

namespace velmorin {

class ScrollPosition : public engine::Component {
public:
    /// The car-transport list.
    engine::Ref<engine::ui::ScrollRect> scrollRect1;
    /// The parking and taxi list.
    engine::Ref<engine::ui::ScrollRect> scrollRect2;
    /// The last position set.
    float newPos = 0.f;

    void OnEnable() override;
};

}  // namespace velmorin
