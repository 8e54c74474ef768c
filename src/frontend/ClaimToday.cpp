/*
 * Keeps one button in step with the daily reward cards and passes its press on to the first card
 * that can be pressed.
 */
#include "frontend/ClaimToday.h"

#include "platform/engine/ui/Button.h"
#include "state/DailyReward.h"

namespace velmorin {

namespace {
engine::ui::Button* LiveDay(DailyReward* reward) {
    if (!reward) return nullptr;
    for (const auto& ref : reward->rewardButton)
        if (engine::ui::Button* b = ref.Get(); b && b->interactable && b->isActiveAndEnabled()) return b;
    return nullptr;
}
}  // namespace

void ClaimToday::Update() {
    if (engine::ui::Button* b = button.Get()) b->interactable = LiveDay(reward.Get()) != nullptr;
}

void ClaimToday::Claim() {
    // Looked up afresh, because the cards may have changed since the last Update.
    if (engine::ui::Button* day = LiveDay(reward.Get())) day->Press();
}

}  // namespace velmorin
