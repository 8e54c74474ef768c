/*
 * Checks the intro every frame and moves both animations to their last pose when it is skipped or
 * over. SkipIntro repeats while that condition holds, setting the same end time again.
 */
#include "runner/KRTSkipIntro.h"

#include "platform/engine/anim/Animation.h"
#include "platform/engine/input/Input.h"

namespace velmorin {

namespace {
void JumpToEnd(engine::Animation* anim) {
    if (!anim) return;
    engine::AnimationState* state = anim->currentState();
    // With no current state, the default clip's state is used instead.
    if (!state && anim->clip) state = anim->GetState(anim->clip->name);
    if (!state) return;
    state->SetTime(state->length());
    anim->Sample();
}
}  // namespace

void KRTSkipIntro::Update() {
    engine::Animation* intro = introAnimation.Get();
    if (!intro) return;
    if ((!skipButton.empty() && engine::Input::Get().GetButton(skipButton)) || !intro->isPlaying()) SkipIntro();
}

void KRTSkipIntro::SkipIntro() {
    JumpToEnd(introAnimation.Get());
    JumpToEnd(menuAnimation.Get());
}

}  // namespace velmorin
