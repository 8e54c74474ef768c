// A coin picked up on the road: its coins fly from the car into the HUD's coin badge, and the
// badge counts up to the new level cash while the game already holds it.
#include <gtest/gtest.h>

#include "TransportFixture.h"
#include "platform/engine/ui/CountUpText.h"
#include "platform/engine/ui/RectTransform.h"
#include "state/newpick.h"

namespace {
using velmorin::testing::TransportRun;

int Flying(TransportRun& run) {
    int n = 0;
    for (engine::GameObject* c : run.h.FindPath("TransportHud/Hud/PickupFlight")->transform().children())
        n += c->activeInHierarchy();
    return n;
}
}  // namespace

TEST(PickupCoins, FlyFromTheCarToTheBadgeWhichCountsUp) {
    TransportRun run(0);
    ASSERT_TRUE(run.PassIntro());
    auto* pick = run.Driven()->GetComponent<velmorin::newpick>();
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(pick->addCoins);
    EXPECT_EQ(Flying(run), 0) << "nothing flies before a pickup";
    pick->addCoins(100);
    run.h.Frames(6);
    EXPECT_EQ(Flying(run), 6);
    const std::string badge = "TransportHud/Hud/Coins/CoinsText";
    EXPECT_EQ(harness::Text(run.h, badge), "100");
    auto* count = run.h.FindPath(badge)->GetComponent<engine::ui::CountUpText>();
    EXPECT_TRUE(count->counting());
    // They land in the badge and go back to the pool.
    const engine::Vec2 target = engine::ui::RectOf(*run.h.FindPath("TransportHud/Hud/Coins")).ScreenRect().center();
    engine::GameObject* coin = nullptr;
    for (engine::GameObject* c : run.h.FindPath("TransportHud/Hud/PickupFlight")->transform().children())
        if (c->activeInHierarchy()) coin = c;
    ASSERT_NE(coin, nullptr);
    const auto distance = [&] { return glm::length(engine::ui::RectOf(*coin).ScreenRect().center() - target); };
    const float start = distance();
    run.h.Seconds(0.3);
    EXPECT_TRUE(!coin->activeInHierarchy() || distance() < start * 0.8f) << "the coin heads for the badge";
    run.h.Seconds(0.6);
    EXPECT_EQ(Flying(run), 0);
    EXPECT_FALSE(count->counting());
    EXPECT_EQ(count->shown(), 100);
}
