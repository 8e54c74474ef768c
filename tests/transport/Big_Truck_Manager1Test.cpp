/*
 * Tests the delivery display, which adds 100 to the stored coinsreward total and then counts its
 * text up to the new value. CountFrom samples the text every frame to catch the whole sequence,
 * while the second case builds the same display itself and looks at two chosen moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "world/Kit.h"
#include "state/Constants.h"
#include "transport/Big_Truck_Manager1.h"

using velmorin::Big_Truck_Manager1;
using velmorin::Constants;

namespace {

// Shows the display with "coinsreward" at `stored` and records every value the text takes.
std::vector<int> CountFrom(harness::Harness& h, int stored, Big_Truck_Manager1*& display) {
    // Stored before the component exists, so the value is in place whenever it is first read.
    Constants::SetPref("coinsreward", stored);
    auto& e = h.engine();
    {
        engine::Engine::BuildScope scope(e);
        auto& canvas = velmorin::kit::Canvas(e, "Delivery");
        auto& text = velmorin::kit::Label(canvas, "Coins", "", velmorin::kit::Place::At({0, 0}, {300, 80}));
        display = &canvas.AddComponent<Big_Truck_Manager1>();
        display->coin = &text;
    }
    std::vector<int> shown;
    for (int i = 0; i < 60 * 7; ++i) {
        h.Frame();
        // std::stoi throws on text that is not a number, so the label must hold one from the first
        // frame on.
        const int v = std::stoi(display->coin->text);
        // Only changes are kept: 0, 0, 1, 1, 2 is recorded as 0, 1, 2, and the wait before
        // counting leaves a single entry.
        if (shown.empty() || shown.back() != v) shown.push_back(v);
    }
    return shown;
}

}  // namespace

TEST(Big_Truck_Manager1, ANegativeTotalStartsFromZeroAndCountsToOneHundred) {
    harness::Harness h;
    Big_Truck_Manager1* display = nullptr;
    const std::vector<int> shown = CountFrom(h, -5, display);
    // The result is 100 and not 95, so the negative total is raised to zero before the reward is
    // added.
    EXPECT_EQ(Constants::Getprefs("coinsreward"), 100);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    // Every value from 0 to 100, in order.
    ASSERT_EQ(shown.size(), 101u);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(shown[static_cast<size_t>(i)], i);
}

TEST(Big_Truck_Manager1, EachShowingAddsOneHundredAndWaitsTwoSecondsBeforeCounting) {
    harness::Harness h;
    Constants::SetPref("coinsreward", 300);
    Big_Truck_Manager1* display = nullptr;
    auto& e = h.engine();
    {
        engine::Engine::BuildScope scope(e);
        auto& canvas = velmorin::kit::Canvas(e, "Delivery");
        display = &canvas.AddComponent<Big_Truck_Manager1>();
        display->coin = &velmorin::kit::Label(canvas, "Coins", "", velmorin::kit::Place::At({0, 0}, {300, 80}));
    }
    h.Seconds(1.9);
    EXPECT_EQ(display->coin->text, "300");
    // The store already holds the new total while the text still shows the old one; only the
    // display is delayed.
    EXPECT_EQ(Constants::Getprefs("coinsreward"), 400);
    h.Seconds(3.5);
    EXPECT_EQ(display->coin->text, "400");
}
