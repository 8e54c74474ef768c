#pragma once
// A coin balance that counts up from 0 to the stored balance when its panel is first shown.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class Coinscounter : public engine::Component {
public:
    /// The displayed number.
    engine::Ref<engine::ui::Text> currentText;
    /// The value now displayed.
    int cash = 0;
    /// Seconds between two counting steps.
    float delay = 0.01f;

    void Start() override;
    /// Counts up, reading the balance again at every step so a reward paid meanwhile is reached.
    engine::Routine CountUp();

private:
    void Show(int value);
};

}  // namespace velmorin
