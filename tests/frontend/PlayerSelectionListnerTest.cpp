// The outfit screen on the real "Player_selection" scene: seeding of the unlock arrays, items opened
// by videos, the per-index video counters, the locked and open item panels, free coins, Play and Back.
#include <gtest/gtest.h>

#include "frontend/PlayerSelectionListner.h"
#include "platform/engine/Engine.h"
#include "state/PreferenceArrays.h"
#include "frontend/SelectionSceneFixture.h"

namespace velmorin::testing {
namespace {

const std::string kScreen = "Canvas/Outfit";
// Rows, previews and tabs share one category index: 0 shirts, 1 pants, 2 caps, 3 glasses. The
// three tables must keep the same order, or a helper would click an item in one category and look
// for its preview in another.
const char* kRows[4] = {"ShirtItems", "PantsItems", "CapItems", "GlassesItems"};
const char* kPreviews[4] = {"Shirt", "Pants", "Cap", "Glasses"};
const char* kTabs[4] = {"Shirt", "Pants", "Cap", "Glasses"};

// Builds the full scene path of an item's button; ItemButton(0, 5) gives
// "Canvas/Outfit/Items/ShirtItems/Item5".
std::string ItemButton(int c, int i) { return kScreen + "/Items/" + kRows[c] + "/Item" + std::to_string(i); }
std::string Preview(int c, int i) { return std::string("Showcase/Driver/") + kPreviews[c] + std::to_string(i); }

// The outfit scene must be loaded first, since the lookup result is dereferenced without a check.
PlayerSelectionListner& Screen(harness::Harness& h) {
    return *h.FindPath(kScreen)->GetComponent<PlayerSelectionListner>();
}

// Which item previews of a category are on the driver.
std::vector<int> ShownPreviews(harness::Harness& h, int c) {
    // Collecting every visible index, rather than the first, lets a comparison with a one-element
    // list fail both when nothing is worn and when two items are worn at once.
    std::vector<int> shown;
    for (int i = 0; i < 14; ++i)
        if (Shown(h, Preview(c, i))) shown.push_back(i);
    return shown;
}

// Marked, even on a row whose tab is not open.
bool Marked(harness::Harness& h, int c, int i) { return h.FindPath(ItemButton(c, i) + "/Hover")->activeSelf(); }

// Play and the three locked-state widgets exclude each other: an open item shows only Play, a
// locked one shows Unlock, LockPanel and Price. Checking all four catches a panel left half
// switched.
void ExpectPanel(harness::Harness& h, bool open) {
    EXPECT_EQ(Shown(h, kScreen + "/ItemPanel/Play"), open);
    EXPECT_EQ(Shown(h, kScreen + "/ItemPanel/Unlock"), !open);
    EXPECT_EQ(Shown(h, kScreen + "/ItemPanel/LockPanel"), !open);
    EXPECT_EQ(Shown(h, kScreen + "/ItemPanel/Price"), !open);
}

TEST(OutfitScreen, FreshInstallOpensEveryItemAndShowsTheHighest) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(kRows[c]);
        // The driver wears the worn item (0 until one is opened by videos); the rows mark their
        // highest open item, except the open tab, whose mark follows the worn item on show.
        EXPECT_EQ(ShownPreviews(h, c), std::vector<int>{0});
        for (int i = 0; i < 14; ++i) EXPECT_FALSE(h.FindPath(ItemButton(c, i) + "/Lock")->activeSelf()) << i;
        // Category 0 is the tab open at load, so its mark sits on worn item 0 and item 13 stays
        // unmarked.
        EXPECT_EQ(Marked(h, c, 13), c != 0);
        // A row is only on screen while its tab is open, so the tab has to be clicked before the
        // row's items can be.
        ASSERT_TRUE(harness::Click(h, kScreen + "/Tabs/" + kTabs[c]));
        EXPECT_TRUE(Shown(h, kScreen + "/Items/" + kRows[c]));
        // First, middle and last of the fourteen items stand for the whole row.
        for (int i : {0, 7, 13}) {
            ASSERT_TRUE(harness::Click(h, ItemButton(c, i)));
            ExpectPanel(h, true);
        }
    }
    EXPECT_EQ(h.Logged("ShirtUnlocked read from the store"), true);
}

TEST(OutfitScreen, StoreWithoutUnlockKeysIsSeededWithTheScenesDefaults) {
    // Without the seeded game data the store holds no unlock keys, which makes the screen fall
    // back on the arrays set in the scene and write them to the store.
    harness::Harness h(harness::Options{.seedGame = false});
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    const auto shirts = PreferenceArrays::GetBoolArray("ShirtUnlocked");
    ASSERT_EQ(shirts.size(), 14u);
    EXPECT_EQ(shirts, Screen(h).ShirtUnlocked);
    // Shirts 3 and 4 lie on either side of the edge between open and locked defaults; the lock
    // icons checked at the end of this test must agree with them.
    EXPECT_TRUE(shirts[3]);
    EXPECT_FALSE(shirts[4]);
    EXPECT_EQ(PreferenceArrays::GetBoolArray("CapUnlocked"), Screen(h).CapUnlocked);
    EXPECT_TRUE(h.Logged("GlassesUnlocked not stored yet"));
    EXPECT_EQ(ShownPreviews(h, 0), std::vector<int>{0}) << "worn item 0 when the key is missing";
    EXPECT_TRUE(Marked(h, 2, 2)) << "each row marks its highest open item";
    EXPECT_TRUE(Marked(h, 3, 2));
    EXPECT_FALSE(Marked(h, 3, 0));
    ExpectPanel(h, true);  // worn shirt 0 is open
    EXPECT_EQ(Shown(h, ItemButton(0, 4) + "/Lock"), true);
    EXPECT_EQ(Shown(h, ItemButton(0, 3) + "/Lock"), false);
}

TEST(OutfitScreen, LockedAndOpenItemsShowTheirPanels) {
    harness::Harness h(harness::Options{.seedGame = false});
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    // Shirt 6 is locked by default, costs 2000 and needs a single video, so its counter reads "0 /
    // 1".
    ASSERT_TRUE(harness::Click(h, ItemButton(0, 6)));
    ExpectPanel(h, false);
    EXPECT_EQ(harness::Text(h, kScreen + "/ItemPanel/Price"), "2000");
    EXPECT_EQ(harness::Text(h, kScreen + "/ItemPanel/VideoCounter"), "0 / 1");
    EXPECT_EQ(ShownPreviews(h, 0), std::vector<int>{6}) << "a locked item can be looked at";
    ASSERT_TRUE(harness::Click(h, ItemButton(0, 1)));
    ExpectPanel(h, true);
    // On the open tab the mark moves with the selection: it is on item 1, and item 3 does not
    // carry it although that shirt is open too.
    EXPECT_TRUE(Shown(h, ItemButton(0, 1) + "/Hover"));
    EXPECT_FALSE(Shown(h, ItemButton(0, 3) + "/Hover"));
}

TEST(OutfitScreen, ItemOpensOnTheThirdVideoAndBecomesTheWornOne) {
    harness::Harness h(harness::Options{.seedGame = false});
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    Load(h, "Player_selection");
    ASSERT_TRUE(harness::Click(h, ItemButton(0, 5)));  // needs 3 videos
    // Each pass checks both sides of the one-second grant delay. With watched = 2 the stored count
    // is still 1 after 0.9 s, and the label reads "2 / 3" after 1.1 s. In the first pass the key
    // does not exist yet and reads as 0.
    for (int watched = 1; watched <= 2; ++watched) {
        ASSERT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Unlock"));
        // Reward() returns false when nothing is pending, so this also proves that the Unlock
        // click asked for a video.
        ASSERT_TRUE(ads.Reward());
        h.Seconds(0.9);
        EXPECT_EQ(h.store().GetInt("ItemPurchasebyvideo5"), watched - 1) << "granted one second after the reward";
        h.Seconds(0.2);
        EXPECT_EQ(harness::Text(h, kScreen + "/ItemPanel/VideoCounter"), std::to_string(watched) + " / 3");
        ExpectPanel(h, false);
    }
    // The third video completes the count. The unlock flag is stored, the shirt becomes the worn
    // one and the counter goes back to 0.
    ASSERT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Unlock"));
    ASSERT_TRUE(ads.Reward());
    h.Seconds(1.1);
    EXPECT_TRUE(h.Logged("Unlock Item:5"));
    EXPECT_TRUE(PreferenceArrays::GetBoolArray("ShirtUnlocked")[5]);
    EXPECT_EQ(h.store().GetInt("lastselectedshirt"), 5);
    EXPECT_EQ(h.store().GetInt("ItemPurchasebyvideo5"), 0);
    EXPECT_FALSE(Shown(h, ItemButton(0, 5) + "/Lock"));
    EXPECT_EQ(ShownPreviews(h, 0), std::vector<int>{5});
    ExpectPanel(h, true);

    // Reopening the screen dresses the driver in it.
    h.Restart();
    // Only the scenes are registered again: the worn shirt comes from the store, so no ad façade
    // is needed to see it return.
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    EXPECT_EQ(ShownPreviews(h, 0), std::vector<int>{5});
}

// The counter's key holds the item index but no category, so shirt 8 and pants 8 share one count.
// A single video watched for the shirt therefore shows as "1 / 3" on the pants as well, while both
// stay locked. Adding the category to the key would change this and orphan counts already stored.
TEST(OutfitScreen, VideoCountersArePerItemIndexAcrossCategories) {
    harness::Harness h(harness::Options{.seedGame = false});
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    Load(h, "Player_selection");
    ASSERT_TRUE(harness::Click(h, ItemButton(0, 8)));
    ASSERT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Unlock"));
    ASSERT_TRUE(ads.Reward());
    h.Seconds(1.1);
    EXPECT_EQ(harness::Text(h, kScreen + "/ItemPanel/VideoCounter"), "1 / 3");
    ASSERT_TRUE(harness::Click(h, kScreen + "/Tabs/Pants"));
    ASSERT_TRUE(harness::Click(h, ItemButton(1, 8)));
    EXPECT_EQ(harness::Text(h, kScreen + "/ItemPanel/VideoCounter"), "1 / 3");
    ExpectPanel(h, false);
}

// No ad façade is added here, so the Unlock and FreeCoins clicks land but have nobody to ask for a
// video.
TEST(OutfitScreen, WithoutAnAdManagerOrWithAClosedVideoNothingIsCounted) {
    harness::Harness h(harness::Options{.seedGame = false});
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    ASSERT_TRUE(harness::Click(h, ItemButton(0, 6)));
    ASSERT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Unlock"));
    ASSERT_TRUE(harness::Click(h, kScreen + "/FreeCoins"));
    // 1.5 s is longer than the one-second grant delay, so a reward wrongly scheduled by either
    // click would have shown up by now.
    h.Seconds(1.5);
    // Testing for the key is stricter than reading the count, because a missing key and a stored 0
    // both read as 0.
    EXPECT_FALSE(h.store().HasKey("ItemPurchasebyvideo6"));
    EXPECT_EQ(h.store().GetInt("Cash"), 0);
    EXPECT_EQ(h.Errors(), 0);
}

TEST(OutfitScreen, FreeCoinsPayAHundredOneSecondAfterTheReward) {
    harness::Harness h;
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    // Set before the scene loads, so that the coin label opens on 250.
    h.store().SetInt("Cash", 250);
    Load(h, "Player_selection");
    EXPECT_EQ(harness::Text(h, kScreen + "/Coins/Value"), "250");
    ASSERT_TRUE(harness::Click(h, kScreen + "/FreeCoins"));
    ASSERT_TRUE(ads.Reward());
    // Coins follow the same delay as videos: 250 after 0.9 s, then 250 + 100 = 350 after 1.1 s, in
    // the store and on the label.
    h.Seconds(0.9);
    EXPECT_EQ(h.store().GetInt("Cash"), 250);
    h.Seconds(0.2);
    EXPECT_EQ(h.store().GetInt("Cash"), 350);
    EXPECT_EQ(harness::Text(h, kScreen + "/Coins/Value"), "350");
}

TEST(OutfitScreen, PlayLoadsTheTransportLevelFourSecondsLater) {
    harness::Harness h;
    RegisterFrontEnd(h);
    h.engine().scenes().Register("PoliceCarTransportGameplay", [](engine::Engine& e) { e.CreateObject("Level"); });
    Load(h, "Player_selection");
    // The default harness has every item open, so shirt 5 offers Play straight away; its index is
    // what Play stores.
    ASSERT_TRUE(harness::Click(h, ItemButton(0, 5)));
    ASSERT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Play"));
    EXPECT_EQ(h.store().GetInt("LastSelectedGun"), 5);
    EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel"));
    EXPECT_FALSE(Shown(h, "HexaGone"));
    EXPECT_FALSE(Shown(h, "Showcase/Driver"));
    // The checks at 3.9 s and 4.1 s enclose the four-second wait before the load.
    h.Seconds(3.9);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Player_selection");
    h.Seconds(0.2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "PoliceCarTransportGameplay");
}

TEST(OutfitScreen, PlayWithoutTheTransportSceneStaysOnTheScreen) {
    // The transport scene is deliberately not registered, so the load at the end of the wait
    // fails. The screen then has to undo what Play did: hide the loading panel and show HexaGone
    // and the driver again.
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    ASSERT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Play"));
    h.Seconds(4.1);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Player_selection");
    EXPECT_FALSE(Shown(h, "Canvas/LoadingPanel"));
    EXPECT_TRUE(Shown(h, "HexaGone"));
    EXPECT_TRUE(Shown(h, "Showcase/Driver"));
    EXPECT_TRUE(h.Logged("PoliceCarTransportGameplay"));
    EXPECT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Play")) << "the player can try again";
}

TEST(OutfitScreen, BackReturnsToTheSelectionScene) {
    harness::Harness h;
    RegisterFrontEnd(h);
    Load(h, "Player_selection");
    ASSERT_TRUE(harness::Click(h, kScreen + "/Back"));
    EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel"));
    // Back waits four seconds behind the loading panel just as Play does.
    h.Seconds(3.9);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Player_selection");
    h.Seconds(0.2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
}

TEST(OutfitScreen, DamagedOrShortStoredArraysLoseNothingThatCanBeRead) {
    harness::Harness h(harness::Options{.seedGame = false});
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    // The three bad values must be in the store before the scene loads, because the screen reads
    // them as it starts: text that cannot be decoded, an array of 2 entries for a row of 14, and a
    // worn index of 40 where 13 is the highest.
    h.store().SetString("ShirtUnlocked", "%%% not base64 %%%");
    PreferenceArrays::SetBoolArray("PantUnlocked", {true, true});  // shorter than the row
    h.store().SetInt("lastselectedcap", 40);                         // not an item
    Load(h, "Player_selection");
    EXPECT_EQ(Screen(h).ShirtUnlocked.size(), 14u) << "the scene's defaults stand in for an unreadable array";
    EXPECT_GE(h.Warnings("ShirtUnlocked"), 1);
    EXPECT_EQ(ShownPreviews(h, 2), std::vector<int>{2}) << "an invalid worn cap keeps the highest open one";
    ASSERT_TRUE(harness::Click(h, kScreen + "/Tabs/Pants"));
    ASSERT_TRUE(harness::Click(h, ItemButton(1, 9)));  // beyond the stored array: locked, 1 video
    ExpectPanel(h, false);
    // One video is enough for this item, so a single reward unlocks it.
    ASSERT_TRUE(harness::Click(h, kScreen + "/ItemPanel/Unlock"));
    ASSERT_TRUE(ads.Reward());
    h.Seconds(1.1);
    const auto pants = PreferenceArrays::GetBoolArray("PantUnlocked");
    // The stored array grows only as far as the newly opened item: opening index 9 turns 2 entries
    // into 10. The entries in between are filled as locked, which index 5 confirms.
    ASSERT_EQ(pants.size(), 10u);
    EXPECT_TRUE(pants[9]);
    EXPECT_FALSE(pants[5]);
    ExpectPanel(h, true);
}

TEST(OutfitScreen, LeavingTheScreenStoresTheArraysAndDropsPendingRewards) {
    harness::Harness h;
    RegisterFrontEnd(h);
    auto& ads = AddFakeMediation(h);
    Load(h, "Player_selection");
    ASSERT_TRUE(harness::Click(h, kScreen + "/FreeCoins"));
    ASSERT_TRUE(ads.Reward());
    // Changed in the component's own array and not in the store, so the store can show it only if
    // deactivating the screen writes the arrays back.
    Screen(h).ShirtUnlocked[0] = false;
    h.FindPath(kScreen)->SetActive(false);
    EXPECT_FALSE(PreferenceArrays::GetBoolArray("ShirtUnlocked")[0]);
    // The reward was taken but its one-second delay was still running when the screen was hidden.
    // Waiting past that moment shows that the grant was dropped and not merely late.
    h.Seconds(1.5);
    EXPECT_EQ(h.store().GetInt("Cash"), 0) << "the delayed grant belongs to the screen";
}

}  // namespace
}  // namespace velmorin::testing
