/*
 * Plays an intro clip once by sampling it by hand each frame, from PlayAnimation until the clip's
 * length is reached.
 */
#include "runner/KRTAnimateUI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"

namespace velmorin {

void KRTAnimateUI::OnEnable() {
    if (playOnEnabled) PlayAnimation();
}

void KRTAnimateUI::PlayAnimation() {
    animationTime = 0;
    isAnimating = true;
}

void KRTAnimateUI::Update() {
    if (!isAnimating) return;
    engine::Animation* anim = animationObject.Get();
    if (!anim || !introAnimation) {
        isAnimating = false;
        return;
    }
    const float length = introAnimation->length();
    if (animationTime >= length) {
        // A frame rarely lands exactly on the end, so the last sample is taken at the full length
        // to leave the final pose.
        introAnimation->SampleAnimation(anim->gameObject(), length);
        isAnimating = false;
        return;
    }
    introAnimation->SampleAnimation(anim->gameObject(), animationTime);
    animationTime += engine::Engine::Current().time().unscaledDeltaTime();
}

}  // namespace velmorin
