#pragma once
// The settings' interface size: smaller / larger in 5 % steps, or AUTO (follow the screen). The
// label shows the size in use ("85 %", "AUTO 90 %").
#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class InterfaceSizeSetting : public engine::Component {
public:
    engine::Ref<engine::ui::Text> valueText;
    float step = 0.05f;

    void Smaller();
    void Larger();
    void Auto();

    void OnEnable() override { Show(); }
    void Update() override;

private:
    void Show();
    uint32_t shownVersion_ = 0;
    uint32_t shownScreen_ = 0;
};

}  // namespace velmorin
