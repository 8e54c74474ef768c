/*
 * Keeps a queue of hidden coin objects and sends them to the target on tweens. Enabling fills the
 * queue, Animate takes coins from the front, and each finished flight hides its coin, puts it back
 * at the end and raises the arrival count.
 */
#include "state/CoinsManager.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/tween/Tween.h"

namespace velmorin {

void CoinsManager::OnEnable() {
    if (auto* t = target.Get()) targetPosition = t->transform().position();
    auto& scenes = gameObject().engine().scenes();
    // With maxCoins at 0 there is no warning, and the loop adds nothing.
    if (maxCoins > 0 && !scenes.HasTemplate(animatedCoinTemplate)) {
        engine::LogWarning("CoinsManager on '" + gameObject().name + "': no coin template '" + animatedCoinTemplate +
                           "'; no coins will fly");
    } else {
        for (int i = 0; i < maxCoins; ++i) {
            engine::GameObject* coin = scenes.Instantiate(animatedCoinTemplate, &gameObject());
            if (!coin) break;
            coin->SetActive(false);
            coinsQueue.emplace_back(coin);
        }
    }
    if (countOnEnable) Invoke(&CoinsManager::CountCoins, 0.5f);
}

void CoinsManager::AddCoins(engine::Vec3 collectedCoinPosition, int amount) { Animate(collectedCoinPosition, amount); }

// 100 is an upper limit: a pool of 20 flies 20, since coins come back only when their flight ends.
void CoinsManager::CountCoins() { Animate(transform().position(), 100); }

void CoinsManager::Animate(engine::Vec3 from, int amount) {
    // Where the target is now: a layout done since the enable (or a resized window) moved it.
    if (auto* t = target.Get()) targetPosition = t->transform().position();
    if (auto* audio = CoinAudio.Get()) audio->Play();
    for (int i = 0; i < amount; ++i) {
        // Coins destroyed with their scene leave empty handles behind; skip those.
        engine::GameObject* coin = nullptr;
        while (!coinsQueue.empty() && !coin) {
            coin = coinsQueue.front().Get();
            coinsQueue.pop_front();
        }
        if (!coin) break;  // the pool ran dry: the rest of the request is skipped
        coin->SetActive(true);
        coin->transform().SetPosition(from + engine::Vec3(engine::Device::Range(-spread, spread), 0.f, 0.f));
        // A separate random duration for each coin spreads out the arrivals.
        const float duration = engine::Device::Range(minAnimDuration, maxAnimDuration);
        tween::Move(*coin, targetPosition, duration)
            .WithEase(easeType)
            .OnDone([self = engine::Ref<CoinsManager>(this), ref = engine::Ref<engine::GameObject>(coin)] {
                engine::GameObject* c = ref.Get();
                if (c) c->SetActive(false);
                // The coin and this component can each be destroyed during the flight, so both are
                // looked up again through their handles. An arrival counts even if its coin is
                // gone, but only a living coin returns to the pool.
                if (CoinsManager* m = self.Get()) {
                    if (c) m->coinsQueue.push_back(ref);
                    ++m->c;
                }
            });
    }
}

}  // namespace velmorin
