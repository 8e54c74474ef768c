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
    /// After the first count, a balance that changes (an offer paid on the panel) is counted on to.
    void Update() override;
    /// A hidden panel stops the count; shown again, it counts on from where it was.
    void OnDisable() override { counting_ = false; }
    /// Counts up from the value shown, reading the balance again at every step so a reward paid
    /// meanwhile is reached.
    engine::Routine CountUp();

private:
    void Show(int value);
    bool counting_ = false;
};

}  // namespace velmorin
