/*
 * Turns a tagged body's touch into by-name calls, a hit animation, a sound and, after enough
 * touches, the block's own removal.
 */
#include "runner/KRTBlock.h"

#include "platform/engine/Engine.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/physics/Collider.h"
#include "runner/RunnerShared.h"

namespace velmorin {

// Decided once, so a count of 0 at the start means the block stays.
void KRTBlock::Start() { isRemovable = removeAfterTouches > 0; }

void KRTBlock::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(touchTargetTag)) return;
    engine::Ref<engine::GameObject> self(gameObject());
    for (const TouchFunction& f : touchFunctions) {
        if (f.targetTag.empty() || f.functionName.empty()) continue;
        engine::SendByTag(f.targetTag, f.functionName, f.functionParameter);
        // A called function may have destroyed this block, and its members must not be used after
        // that.
        if (!self) return;
    }
    if (hitAnimation)
        if (auto* anim = GetComponent<engine::Animation>()) {
            anim->Stop();
            anim->Play(hitAnimation->name);
        }
    // With a count of 2 the first touch leaves 1 and the second reaches 0 and removes the block.
    if (isRemovable && --removeAfterTouches <= 0) {
        if (!deathEffect.empty()) runner::Spawn(deathEffect, transform().position(), engine::Quat(1, 0, 0, 0));
        engine::Engine::Current().Destroy(&gameObject());
    }
    runner::PlayOnTagged(soundSourceTag, soundHit);
}

}  // namespace velmorin
