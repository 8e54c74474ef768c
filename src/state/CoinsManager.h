#pragma once
// Coins that fly from a point to a target (a reward button to the balance) with a sound. The coins
// are pooled: the pool is filled when the panel is enabled and reused by every flight.
#include <deque>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/tween/Ease.h"

namespace velmorin {

class CoinsManager : public engine::Component {
public:
    /// Name of the level template that builds one flying coin.
    std::string animatedCoinTemplate;
    /// Where the coins fly to.
    engine::Ref<engine::GameObject> target;
    /// Coins added to the pool each time the component is enabled.
    int maxCoins = 20;
    /// Hidden coins ready to fly.
    std::deque<engine::Ref<engine::GameObject>> coinsQueue;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 1.0f;
    tween::Ease easeType = tween::Ease::OutQuad;
    /// Sideways scatter of the start points, in world units (pixels on a screen canvas).
    float spread = 40.f;
    /// The target's position when the component was enabled.
    engine::Vec3 targetPosition{0.f};
    /// Plays once per flight.
    engine::Ref<engine::AudioSource> CoinAudio;
    /// Flies its 100 coins half a second after each enable (a result panel opening); off for a
    /// flyer that only answers AddCoins (pickups on the HUD).
    bool countOnEnable = true;

    void OnEnable() override;

    /// Flies up to `amount` pooled coins from `collectedCoinPosition` to the target.
    void AddCoins(engine::Vec3 collectedCoinPosition, int amount);
    /// Flies 100 coins from this component's own position.
    void CountCoins();

    /// Coins that have arrived at the target.
    int Coins() const { return c; }
    void SetCoins(int value) { c = value; }

private:
    void Animate(engine::Vec3 collectedCoinPosition, int amount);
    int c = 0;
};

}  // namespace velmorin
