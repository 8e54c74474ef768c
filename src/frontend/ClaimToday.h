#pragma once
// The daily reward panel's claim button: it presses the day card that can be claimed now, and is
// switched off (drawn disabled, with the time to the next reward on it) while no day can be.
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"

namespace engine::ui {
class Button;
}

namespace velmorin {

class DailyReward;

class ClaimToday : public engine::Component {
public:
    engine::Ref<DailyReward> reward;
    engine::Ref<engine::ui::Button> button;

    void Update() override;
    /// Presses the live day card; nothing when none is live.
    void Claim();
};

}  // namespace velmorin
