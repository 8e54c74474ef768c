#pragma once
// The runner's car: drives forward on its own while started and eases into the heading the
// controller sends ("SetTurn"); "Victory" freezes it, "Die" ends the run and removes it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/audio/AudioClip.h"

namespace velmorin {

class KRTPlayer final : public engine::Component {
public:
    engine::Ref<engine::GameObject> thisTransform;
    /// The object tagged "GameController", found at start.
    engine::Ref<engine::GameObject> gameController;
    /// Forward speed, world units per second of game time.
    float speed = 0.1f;
    /// Easing rate of the heading, per second.
    float turnSpeed = 100;
    /// Target heading, degrees about the vertical axis.
    float turnDirection = 0;
    /// The two steered front wheels.
    std::vector<engine::Ref<engine::GameObject>> wheels;
    /// Template of the effect left where the car dies.
    std::string deathEffect;
    std::string animationVictory = "PlayerVictory";
    bool isVictorious = false;
    std::vector<engine::AudioClipPtr> soundTurn;
    std::string soundSourceTag = "GameController";
    engine::Ref<engine::GameObject> soundSource;
    /// The car moves only while this is set.
    bool isPlay = false;

    void Start() override;
    void Update() override;

    void Activate() { isPlay = true; }
    void SetTurn(float direction);
    void Die(float deathType);
    void Victory();

    const engine::NamedOps* Operations() const override;

private:
    bool dead_ = false;
};

/// Angle-aware linear interpolation of degrees: the short way round, t clamped to 0..1.
float LerpAngle(float from, float to, float t);
/// Signed smallest difference to - from, in (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace velmorin
