/*
 * Drives the daily reward panel through the real main menu and checks its claims, its countdown
 * and what it stores. Apart from the format test, a test builds a MenuWorld, prepares the store,
 * loads the menu, then taps or moves the clock and reads labels, buttons and keys. The store and
 * the pinned DailyRewardClock are the shared state: "LastRewarded" holds the last claim in ticks,
 * "Day" the number of days claimed. The menu acts on both as it starts, so they are set before
 * LoadMenu; Restart moves the clock and keeps the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "MainMenuFixture.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/ui/Button.h"
#include "state/DailyReward.h"
#include "state/DailyRewardClock.h"

using harness::Click;
using menutest::MenuWorld;
using velmorin::DailyReward;
using velmorin::DailyRewardClock;

namespace {
const std::string kPanel = "Canvas/MainMenuPanel/DailyRewardPanel";
// Built from kPanel, so it must stay below it: objects like these are initialised from top to
// bottom within one file.
const std::string kBox = kPanel + "/Box/";
// In seconds, the unit DailyRewardClock::Shift takes. Stored times are in ticks, 10,000,000 to a
// second, so the two need converting where they meet.
constexpr double kDay = 86400;

// d counts from 0 while the objects count from 1: DayButton(0) ends in "/Box/Day1".
std::string DayButton(int d) { return kBox + "Day" + std::to_string(d + 1); }

// Call this after LoadMenu, as the day's object has to exist.
engine::ui::Button* Button(MenuWorld& w, int d) { return w.Find(DayButton(d))->GetComponent<engine::ui::Button>(); }
// The claimed mark is set even while the panel is closed.
bool Marked(MenuWorld& w, int d) { return w.Find(DayButton(d) + "/Claimed")->activeSelf(); }
bool Pulsing(MenuWorld& w, int d) { return w.Find(DayButton(d))->GetComponent<engine::Animation>()->isPlaying(); }
// Can be read while the panel is closed too, which the countdown test relies on.
std::string Timer(MenuWorld& w) { return harness::Text(w.h, kBox + "Claim/Timer"); }
}  // namespace

TEST(DailyReward, FirstStartOpensThePanelAndTheFirstClaimPays100) {
    MenuWorld w({.dailyDue = true});
    w.h.store().DeleteKey("FirstDay");
    w.h.store().DeleteKey("LastRewarded");
    w.LoadMenu();
    // Both keys were absent, so the menu itself wrote these starting values. A last claim of "0"
    // leaves the first reward due at once, as the next checks show.
    EXPECT_EQ(w.h.store().GetString("LastRewarded"), "0");
    EXPECT_EQ(w.h.store().GetInt("FirstDay"), 1);
    EXPECT_TRUE(w.Active(kPanel));
    EXPECT_EQ(Timer(w), "Claim Today Reward!");
    EXPECT_TRUE(Button(w, 0)->interactable);
    EXPECT_TRUE(Pulsing(w, 0));
    EXPECT_FALSE(Button(w, 1)->interactable);

    ASSERT_TRUE(Click(w.h, DayButton(0)));
    EXPECT_EQ(w.h.store().GetInt("Cash"), 100);
    EXPECT_EQ(w.h.store().GetInt("Day"), 1);
    const uint64_t claimedAt = std::stoull(w.h.store().GetString("LastRewarded"));
    EXPECT_LE(claimedAt, DailyRewardClock::NowTicks());
    // 166667 ticks are one frame at 60 frames a second, so the stored time may lie up to three
    // frames (about 50 ms) behind the present reading.
    EXPECT_GE(claimedAt, DailyRewardClock::NowTicks() - 3 * 166667) << "the clock's reading at the claim";
    EXPECT_TRUE(w.Active(DayButton(0) + "/Claimed"));
    EXPECT_FALSE(Button(w, 0)->interactable);
    EXPECT_FALSE(Pulsing(w, 0));
    EXPECT_EQ(harness::Text(w.h, "Canvas/TopBar/CoinBox/CoinsText"), "100");
    EXPECT_TRUE(w.Active(kBox + "Particles"));
    EXPECT_TRUE(w.Active("Canvas/MainMenuPanel/DailyRewardPanel/Box/DailyRewardPopup(Clone)")) << "the reward pop-up plays over the menu";
    // A few frames may have passed since the claim, but the text rounds to the nearest second:
    // 86399.95 s still shows as a full day.
    EXPECT_EQ(Timer(w), "24h 00m 00s");

    w.h.Seconds(3.1);
    EXPECT_FALSE(w.Active(kPanel)) << "the panel closes with the end of the reward animation";
    EXPECT_EQ(w.Find("Canvas/MainMenuPanel/DailyRewardPanel/Box/DailyRewardPopup(Clone)"), nullptr) << "the pop-up copy is removed";
}

TEST(DailyReward, CountdownTextAndTheMomentTheNextClaimIsDue) {
    // Claimed at 10:00 on the 14th; the menu opens at 09:59:30 on the 15th.
    MenuWorld w;
    // One day is claimed, so the next button in line is index 1.
    w.h.store().SetInt("Day", 1);
    // Restart does not write "LastRewarded" again, so the fixture's claim time stays and 23:59:30
    // of the 24 hours has gone.
    w.Restart(DailyRewardClock::TicksOf(2026, 3, 15, 9, 59, 30));
    w.LoadMenu();
    EXPECT_FALSE(w.Active(kPanel)) << "not due yet, so the panel stays closed";
    EXPECT_EQ(Timer(w), "00h 00m 30s");
    EXPECT_FALSE(Button(w, 1)->interactable);
    w.h.Seconds(29.9);
    // Less than half a second is left and rounds down to zero. The claim text must wait for the
    // true end, not for the first zero.
    EXPECT_EQ(Timer(w), "00h 00m 00s");
    w.h.Seconds(0.2);
    EXPECT_EQ(Timer(w), "Claim Today Reward!");
    EXPECT_TRUE(Button(w, 1)->interactable);
    EXPECT_TRUE(Pulsing(w, 1));
    EXPECT_TRUE(Marked(w, 0)) << "day 1 shows as claimed";
    EXPECT_FALSE(Marked(w, 1));

    // The next start finds the claim due and opens the panel by itself.
    w.Restart(DailyRewardClock::TicksOf(2026, 3, 15, 10, 0, 1));
    w.LoadMenu();
    EXPECT_TRUE(w.Active(kPanel));
}

TEST(DailyReward, TimeLeftFormat) {
    // Seconds go to the nearest whole one: 3725.6 is 1 h, 2 min and 5.6 s, shown as 06. Hours do
    // not wrap into days, so 86400 gives 24h.
    EXPECT_EQ(DailyReward::FormatTimeLeft(3725.6f), "01h 02m 06s");
    EXPECT_EQ(DailyReward::FormatTimeLeft(30.f), "00h 00m 30s");
    EXPECT_EQ(DailyReward::FormatTimeLeft(86400.f), "24h 00m 00s");
}

// Seven claims a day apart. Coins days pay; the mode days raise their key to at least 1 and never
// lower it (a reward that locked an open mode card again would take access away).
TEST(DailyReward, SevenDaysOfClaimsWithModeKeysOnlyRaised) {
    struct Case {
        int modeunlock;  // before the claims
        int expected;    // after them
    };
    const Case cases[] = {{2, 2}, {0, 1}, {1, 1}, {5, 5}};
    // The balance after each claim: steps of 100, 200, 0, 400, 0, 600 and 0, so the third, fifth
    // and seventh days pay no coins.
    const int cashAfter[] = {100, 300, 300, 700, 700, 1300, 1300};
    for (const Case& c : cases) {
        SCOPED_TRACE("modeunlock " + std::to_string(c.modeunlock));
        MenuWorld w({.dailyDue = true});
        w.h.store().DeleteKey("FirstDay");
        w.h.store().SetInt("modeunlock", c.modeunlock);
        // modeunlock1 stays unset, so one run covers a key that must rise to 1 and one that must
        // stay at 3.
        w.h.store().SetInt("modeunlock2", 3);
        w.LoadMenu();
        for (int d = 0; d < 7; ++d) {
            SCOPED_TRACE("day " + std::to_string(d));
            // The menu stays loaded between claims and the panel closed after the last one, so
            // from the second day on the menu button has to open it.
            if (d > 0) {
                ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/DailyReward"));
            }
            ASSERT_EQ(Timer(w), "Claim Today Reward!");
            ASSERT_TRUE(Click(w.h, DayButton(d)));
            EXPECT_EQ(w.h.store().GetInt("Day"), d + 1);
            EXPECT_EQ(w.h.store().GetInt("Cash"), cashAfter[d]);
            // Index 2 is the third day, the first without coins; before it the key may still hold
            // its old value.
            if (d >= 2) {
                EXPECT_EQ(w.h.store().GetInt("modeunlock"), c.expected);
            }
            // A second tap the same day gives nothing.
            Button(w, d)->interactable = true;
            // The button was switched on by hand, so the claim's own check of the time has to
            // refuse this press.
            Button(w, d)->Press();
            EXPECT_EQ(w.h.store().GetInt("Day"), d + 1);
            EXPECT_EQ(w.h.store().GetInt("Cash"), cashAfter[d]);
            w.h.Seconds(3.1);
            // The reward animation has ended and closed the panel by now. After the jump, one
            // frame lets the open menu notice the new day before the timer is read again.
            DailyRewardClock::Shift(kDay);
            w.h.Frame();
        }
        EXPECT_EQ(w.h.store().GetInt("modeunlock1"), 1);
        EXPECT_EQ(w.h.store().GetInt("modeunlock2"), 3) << "an open mode key stays where it was";
        for (int d = 0; d < 7; ++d) EXPECT_TRUE(Marked(w, d)) << d;
    }
}

TEST(DailyReward, AfterSevenDaysThePanelStillOpensButGrantsNothing) {
    MenuWorld w;
    w.h.store().SetInt("Day", 7);
    w.h.store().SetInt("Cash", 50);
    // Two days in ticks are 172800 * 10,000,000 = 1,728,000,000,000, too large for 32 bits, hence
    // the cast before multiplying. By time a claim is due, so only the used-up days can prevent a
    // grant.
    const std::string before = std::to_string(menutest::MorningTicks() - static_cast<uint64_t>(2 * kDay) * 10'000'000);
    w.h.store().SetString("LastRewarded", before);
    w.Restart(menutest::MorningTicks());
    w.LoadMenu();
    EXPECT_TRUE(w.Active(kPanel));
    EXPECT_EQ(Timer(w), "Claim Today Reward!");
    for (int d = 0; d < 7; ++d) {
        EXPECT_TRUE(Marked(w, d)) << d;
        EXPECT_FALSE(Button(w, d)->interactable) << "no day is left to claim";
    }
    // The claim itself (bound to the buttons) plays the pop-up and stores nothing.
    DailyReward::instance.Get()->GetReward();
    w.h.Frame();
    EXPECT_TRUE(w.Active("Canvas/MainMenuPanel/DailyRewardPanel/Box/DailyRewardPopup(Clone)"));
    EXPECT_EQ(w.h.store().GetInt("Day"), 7);
    EXPECT_EQ(w.h.store().GetInt("Cash"), 50);
    // Not even the claim time is renewed.
    EXPECT_EQ(w.h.store().GetString("LastRewarded"), before);
    EXPECT_EQ(w.h.Errors(), 0);
}

// A clock set back before the last claim: nothing is due, and the wait starts again from the
// clock's new reading (it is stored, so the next start sees it too).
TEST(DailyReward, AClockSetBackIsNoClaimAndRestartsTheWait) {
    MenuWorld w;
    w.h.store().SetInt("Day", 2);
    const uint64_t claimed = menutest::MorningTicks();
    const uint64_t setBack = DailyRewardClock::TicksOf(2026, 3, 10, 8, 0, 0);
    {
        SCOPED_TRACE("at start");
        w.Restart(setBack);
        w.LoadMenu();
        EXPECT_FALSE(w.Active(kPanel));
        EXPECT_FALSE(Button(w, 2)->interactable);
        // The clock runs on while the menu loads, so the new time is checked as a range, from the
        // set-back reading to the present one.
        const uint64_t stored = std::stoull(w.h.store().GetString("LastRewarded"));
        EXPECT_LT(stored, claimed);
        EXPECT_LE(stored, DailyRewardClock::NowTicks());
        EXPECT_GE(stored, setBack);
        EXPECT_EQ(Timer(w), "24h 00m 00s");
        EXPECT_GE(w.h.Warnings("earlier than the last claim"), 1);
    }
    {
        SCOPED_TRACE("while the menu is open");
        // The first block left the set-back time in the store, so the later claim time is put
        // back.
        w.h.store().SetString("LastRewarded", std::to_string(claimed));
        w.Restart(claimed + 3600ull * 10'000'000);  // an hour after the claim
        w.LoadMenu();
        EXPECT_EQ(Timer(w), "23h 00m 00s");
        // From one hour after the claim, two days back lands 47 hours before it.
        DailyRewardClock::Shift(-2 * kDay);
        w.h.Frame();
        EXPECT_EQ(Timer(w), "24h 00m 00s");
        EXPECT_FALSE(Button(w, 2)->interactable);
        const uint64_t reset = std::stoull(w.h.store().GetString("LastRewarded"));
        // One full wait later the claim is due, not before.
        w.h.Frame();
        // Together with the frames run since the reset, just under a second is left, which still
        // rounds to 01s.
        DailyRewardClock::Shift(kDay - 1);
        w.h.Frame();
        EXPECT_EQ(Timer(w), "00h 00m 01s");
        w.h.Seconds(1.1);
        EXPECT_EQ(Timer(w), "Claim Today Reward!");
        ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/DailyReward"));
        ASSERT_TRUE(Click(w.h, DayButton(2)));
        EXPECT_EQ(w.h.store().GetInt("Day"), 3);
        EXPECT_GT(std::stoull(w.h.store().GetString("LastRewarded")), reset);
    }
}

// Reading only the leading "12" would also leave the claim due, so the warning is what shows that
// the whole text was rejected.
TEST(DailyReward, ADamagedClaimTimeIsLoggedAndTreatedAsNeverClaimed) {
    MenuWorld w;
    w.h.store().SetString("LastRewarded", "12ab");
    w.Restart(menutest::MorningTicks());
    w.LoadMenu();
    EXPECT_GE(w.h.Warnings("\"LastRewarded\" holds \"12ab\""), 1);
    EXPECT_TRUE(w.Active(kPanel));
    EXPECT_EQ(Timer(w), "Claim Today Reward!");
}

// The fixture stored a claim while the world was built, so the wait has just begun and the panel
// opens by the tap, not by itself.
TEST(DailyReward, TheMenuButtonOpensThePanelWithTheCountdown) {
    MenuWorld w;
    w.LoadMenu();
    EXPECT_FALSE(w.Active(kPanel));
    ASSERT_TRUE(Click(w.h, "Canvas/MainMenuPanel/DailyReward"));
    EXPECT_TRUE(w.Active(kPanel));
    EXPECT_EQ(Timer(w), "24h 00m 00s") << "claimed a moment ago";
    ASSERT_TRUE(Click(w.h, kBox + "Close"));
    EXPECT_FALSE(w.Active(kPanel));
}

TEST(DailyReward, TheClaimButtonClaimsTodayAndIsOffUntilTheNextDay) {
    MenuWorld w({.dailyDue = true});
    w.h.store().DeleteKey("FirstDay");
    w.h.store().DeleteKey("LastRewarded");
    w.LoadMenu();
    const std::string claim = std::string(kPanel) + "/Box/Claim";
    auto* button = w.Find(claim)->GetComponent<engine::ui::Button>();
    w.h.Frame();
    EXPECT_TRUE(button->interactable) << "a day is due: the claim button is on";
    EXPECT_EQ(harness::Text(w.h, claim + "/Timer"), "Claim Today Reward!");
    ASSERT_TRUE(Click(w.h, claim));
    EXPECT_EQ(w.h.store().GetInt("Cash"), 100);
    EXPECT_EQ(w.h.store().GetInt("Day"), 1);
    // Gives the panel time to bring the button's state up to date after the claim.
    w.h.Frames(2);
    EXPECT_FALSE(button->interactable) << "claimed: off, showing the time to the next day";
    const int cash = w.h.store().GetInt("Cash");
    // A touch at the button's centre on screen, as a player would try it; the balance must not
    // move.
    harness::Tap(w.h, harness::ScreenCenter(w.h, claim));
    EXPECT_EQ(w.h.store().GetInt("Cash"), cash);
}

// Closed at once after the claim, the panel takes its "reward collected" pop-up with it: nothing is
// left over the menu's PLAY.
TEST(DailyReward, ThePopUpGoesWithThePanelClosedRightAfterTheClaim) {
    MenuWorld w({.dailyDue = true});
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, DayButton(0)));
    const std::string popup = kBox + "DailyRewardPopup(Clone)";
    EXPECT_TRUE(w.Active(popup));
    ASSERT_TRUE(Click(w.h, kBox + "Close"));
    EXPECT_FALSE(w.Active(kPanel));
    // Active is false for a hidden object and a missing one alike, so this shows only that the
    // pop-up is out of sight. The null check below shows that the copy is really removed, even
    // with the panel closed.
    EXPECT_FALSE(w.Active(popup));
    w.h.Seconds(3.1);
    EXPECT_EQ(w.Find(popup), nullptr);
    EXPECT_TRUE(w.Active("Canvas/MainMenuPanel/Play"));
}
