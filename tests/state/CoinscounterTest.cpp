/*
 * Checks the label that counts up to the stored cash balance, one value per delay. Counter stores
 * the balance before the component exists, then each test advances game time and compares the text
 * with the number of delays that have passed.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/ui/Text.h"
#include "state/Coinscounter.h"

namespace {

struct Counter {
    harness::Harness h;
    velmorin::Coinscounter* counter = nullptr;
    engine::ui::Text* text = nullptr;

    Counter(int balance, float delay) {
        h.store().SetInt("Cash", balance);
        engine::Engine::BuildScope build(h.engine());
        auto& o = h.engine().CreateObject("Balance");
        text = &o.AddComponent<engine::ui::Text>();
        counter = &o.AddComponent<velmorin::Coinscounter>();
        counter->currentText = text;
        counter->delay = delay;
    }
};

}  // namespace

TEST(Coinscounter, CountsUpToTheBalanceOneStepPerDelay) {
    Counter c(250, 0.01f);
    c.h.Frame();
    EXPECT_EQ(c.text->text, "0");
    c.h.Seconds(1.0);
    // At 60 frames per second a single step per frame would reach only about 60 here, so the
    // counter has to take several values in some frames.
    EXPECT_NEAR(c.counter->cash, 100, 3) << "one value per 0.01 s even at 60 frames per second";
    c.h.Seconds(1.4);
    EXPECT_NE(c.text->text, "250") << "about 2.5 s in all";
    c.h.Seconds(0.2);
    EXPECT_EQ(c.text->text, "250");
    EXPECT_EQ(c.counter->cash, 250);
    EXPECT_TRUE(c.h.Logged("0")) << "the level's coins are logged first";
}

TEST(Coinscounter, ShowsAnEmptyOrNegativeBalanceAtOnce) {
    for (int balance : {0, -5}) {
        Counter c(balance, 0.5f);
        // The delay is 0.5 s, so a value visible after one frame was not waited for.
        c.h.Frame();
        EXPECT_EQ(c.text->text, std::to_string(balance));
        EXPECT_EQ(c.counter->cash, balance);
    }
}

TEST(Coinscounter, KeepsGoingWhenABalanceGrowsMeanwhile) {
    Counter c(20, 0.05f);
    c.h.Seconds(0.5);
    c.h.store().SetInt("Cash", 40);  // a reward paid while counting
    // This makes 1.8 s in all, about 36 values. The full 40 need 2.0 s, which the next 0.4 s
    // passes.
    c.h.Seconds(1.3);
    EXPECT_NE(c.text->text, "40");
    c.h.Seconds(0.4);
    EXPECT_EQ(c.text->text, "40") << "40 values, one per 0.05 s";
}
