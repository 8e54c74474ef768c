#pragma once
// A road object that reacts to the car: every pickup, obstacle and kill zone of the runner. Each
// touch by a body tagged touchTargetTag runs its touch functions (by-name calls on tagged objects),
// plays its hit animation and sound, and after removeAfterTouches touches removes the block.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/audio/AudioClip.h"

namespace velmorin {

/// One by-name call of a block: `functionName` with `functionParameter` on the object tagged
/// `targetTag`. With the defaults a block is a coin worth 100 points.
struct TouchFunction {
    std::string functionName = "ChangeScore";
    std::string targetTag = "GameController";
    float functionParameter = 100;
};

class KRTBlock final : public engine::Component {
public:
    std::string touchTargetTag = "Player";
    std::vector<TouchFunction> touchFunctions;
    /// Touches after which the block removes itself; 0 or less: never.
    int removeAfterTouches = 0;
    bool isRemovable = false;
    engine::AnimationClipPtr hitAnimation;
    engine::AudioClipPtr soundHit;
    std::string soundSourceTag = "GameController";
    /// Template of the effect left where the block removes itself.
    std::string deathEffect;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
