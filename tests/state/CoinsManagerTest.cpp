/*
 * Runs the coin-flight effect in a headless harness and watches its pool, its count of landed
 * coins and its sound. Flight builds an inactive manager, so each test decides when the pool fills
 * by activating the object. Enabling also starts an automatic flight about half a second later,
 * and the timings in the tests are chosen around that delay and the 0.8 s longest flight.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/tween/Tween.h"
#include "state/CoinsManager.h"

using engine::Vec3;

namespace {

struct Flight {
    harness::Harness h;
    velmorin::CoinsManager* coins = nullptr;
    engine::GameObject* target = nullptr;
    engine::AudioSource* audio = nullptr;

    explicit Flight(int pool) {
        auto& e = h.engine();
        e.scenes().RegisterTemplate("Coin", [](engine::Engine&, engine::GameObject&) {});
        engine::Engine::BuildScope build(e);
        target = &e.CreateObject("Balance");
        target->transform().localPosition = Vec3(0, 10, 0);
        auto& o = e.CreateObject("Flyer");
        // Deactivated before the components are added, so the manager is not enabled until a test
        // asks for it, with every field below already set.
        o.SetActive(false);
        coins = &o.AddComponent<velmorin::CoinsManager>();
        coins->animatedCoinTemplate = "Coin";
        coins->target = target;
        coins->maxCoins = pool;
        coins->minAnimDuration = 0.4f;
        coins->maxAnimDuration = 0.8f;
        coins->spread = 3.f;
        audio = &o.AddComponent<engine::AudioSource>();
        audio->playOnAwake = false;
        audio->SetClip(engine::AudioClip::Create("coin", 5.f));
        coins->CoinAudio = audio;
    }
    // Coins are children of the manager's object and a pooled coin is inactive, so the active
    // children are those in the air.
    int inFlight() const {
        int n = 0;
        for (auto* child : coins->gameObject().transform().children()) n += child->activeSelf() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(CoinsManager, FillsThePoolWhenEnabledAndFliesAHundredHalfASecondLater) {
    Flight f(12);
    f.coins->gameObject().SetActive(true);
    f.h.Frame();
    EXPECT_EQ(f.coins->coinsQueue.size(), 12u);
    EXPECT_EQ(f.inFlight(), 0);
    EXPECT_EQ(f.coins->targetPosition, Vec3(0, 10, 0));
    f.h.Seconds(0.45);
    EXPECT_EQ(f.inFlight(), 0);
    f.h.Seconds(0.1);
    EXPECT_EQ(f.inFlight(), 12) << "a request for 100 flies only the 12 pooled coins";
    EXPECT_TRUE(f.audio->isPlaying());
    EXPECT_TRUE(f.coins->coinsQueue.empty());
    // The longest flight is 0.8 s, so 0.9 s more lands every coin. The count then rises by the 12
    // that flew, not by the 100 requested.
    f.h.Seconds(0.9);
    EXPECT_EQ(f.coins->Coins(), 12);
    EXPECT_EQ(f.inFlight(), 0);
    EXPECT_EQ(f.coins->coinsQueue.size(), 12u) << "every coin is back in the pool";
}

TEST(CoinsManager, CoinsStartWithinTheSpreadAndEndAtTheTarget) {
    Flight f(5);
    f.coins->gameObject().SetActive(true);
    f.h.Seconds(1.5);  // the automatic hundred has landed
    const int before = f.coins->Coins();
    f.coins->AddCoins(Vec3(0, 0, 0), 3);
    int flying = 0;
    for (auto* child : f.coins->gameObject().transform().children())
        if (child->activeSelf()) {
            ++flying;
            // No frame runs between AddCoins and this loop, so these are still the start points: x
            // within the spread on either side, y unchanged.
            EXPECT_LE(std::abs(child->transform().position().x), 3.f);
            EXPECT_NEAR(child->transform().position().y, 0.f, 1e-4f);
        }
    EXPECT_EQ(flying, 3);
    f.h.Seconds(0.9);
    EXPECT_EQ(f.coins->Coins(), before + 3);
}

TEST(CoinsManager, EachEnablingGrowsThePool) {
    Flight f(4);
    f.coins->gameObject().SetActive(true);
    f.h.Seconds(1.5);
    f.coins->gameObject().SetActive(false);
    f.coins->gameObject().SetActive(true);
    f.h.Frame();
    // The first four coins are back after 1.5 s and the second enabling adds four more. One frame
    // is too early for the next automatic flight to empty the queue.
    EXPECT_EQ(f.coins->coinsQueue.size(), 8u);
}
