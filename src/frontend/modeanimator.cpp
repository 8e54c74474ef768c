/*
 * Stores the chosen card number, then switches the four cards' animation players to match it; a
 * missing card or player is skipped.
 */
#include "frontend/modeanimator.h"

#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/Animator.h"
#include "state/Constants.h"

namespace velmorin {

namespace {
// The card stays visible; only its animation player stops or starts.
void Animate(const engine::Ref<engine::GameObject>& card, bool on) {
    if (!card) return;
    if (auto* a = card->GetComponent<engine::Animation>()) a->SetEnabled(on);
    if (auto* a = card->GetComponent<engine::Animator>()) a->SetEnabled(on);
}
}  // namespace

void modeanimator::mode_select(int anim) {
    Constants::SetPref("animatorpref", anim);
    const int value = Constants::Getprefs("animatorpref");
    // A value such as 0 or 8 is still stored, but leaves the players as they were.
    if (value < 1 || value > 7) return;
    Animate(mode1, value == 1);
    Animate(mode2, value == 2);
    Animate(mode3, value == 3);
    Animate(mode4, value == 4);
}

}  // namespace velmorin
