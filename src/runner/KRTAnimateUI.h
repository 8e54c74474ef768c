#pragma once
// An interface animation that runs on real time, so a panel can animate while the game is paused.
#include "platform/engine/Component.h"
#include "platform/engine/anim/AnimationClip.h"

namespace engine {
class Animation;
}

namespace velmorin {

class KRTAnimateUI final : public engine::Component {
public:
    engine::Ref<engine::Animation> animationObject;
    engine::AnimationClipPtr introAnimation;
    float animationTime = 0;
    bool isAnimating = false;
    bool playOnEnabled = true;

    void OnEnable() override;
    void Update() override;
    void PlayAnimation();
};

}  // namespace velmorin
