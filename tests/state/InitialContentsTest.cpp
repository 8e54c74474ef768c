/*
 * Checks what a fresh install finds in its preference store: five integers for modes and levels,
 * and four outfit arrays with all 14 items open. The seed function is handed to the store when it
 * is opened and takes effect only if the file is new, so later starts keep the player's values.
 * The last test calls the seed directly, to show that it writes to its argument and not to the
 * current store.
 */
#include "state/InitialContents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/Constants.h"
#include "state/PreferenceArrays.h"
#include "state/StoreFixture.h"

namespace {

using velmorin::Constants;
using velmorin::PreferenceArrays;

class InitialContentsTest : public statetest::StoreFixture {
protected:
    // A fresh install: the game's store file does not exist yet.
    void SetUp() override { Reopen(velmorin::SeedFreshInstall); }
};

const std::vector<std::pair<const char*, int>> kInitialInts = {
    {"modeunlock", 2},
    {"UnlockedLevels", 20},
    {"UnlockedLevelsBike", 20},
    {"UnlockedLevelsParking", 24},
    {"UnlockedLevels_Offroad", 20},
};
const char* const kOutfitKeys[] = {"ShirtUnlocked", "PantUnlocked", "CapUnlocked", "GlassesUnlocked"};

TEST_F(InitialContentsTest, FreshInstallOpensModesLevelsAndOutfits) {
    ASSERT_TRUE(store->WasCreatedFresh());
    for (const auto& [key, value] : kInitialInts) EXPECT_EQ(Constants::Getprefs(key), value) << key;
    for (const char* key : kOutfitKeys) {
        EXPECT_EQ(PreferenceArrays::GetBoolArray(key), std::vector<bool>(14, true)) << key;
        // Decoded, this is 02, the count 14 as 0e 00 00 00, then ff 3f: eight set bits and six
        // more.
        EXPECT_EQ(store->GetString(key), "Ag4AAAD/Pw==") << key;
    }
    // Everything else starts missing.
    EXPECT_EQ(store->Size(), kInitialInts.size() + std::size(kOutfitKeys));
    for (const char* key : {"Cash", "Mode_Select", "SelectedLevelIndex", "FirstDay", "Day", "modeunlock1"})
        EXPECT_EQ(Constants::Getprefs(key), 0) << key;
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(InitialContentsTest, LaterStartsKeepTheirProgress) {
    // Both values differ from the seed (20 levels, 14 items), so a seed that ran again on the
    // second open would show up as a change.
    Constants::SetPref("UnlockedLevels", 3);
    PreferenceArrays::SetBoolArray("ShirtUnlocked", {true, false});
    Reopen(velmorin::SeedFreshInstall);
    EXPECT_FALSE(store->WasCreatedFresh());
    EXPECT_EQ(Constants::Getprefs("UnlockedLevels"), 3);
    EXPECT_EQ(PreferenceArrays::GetBoolArray("ShirtUnlocked"), (std::vector<bool>{true, false}));
    EXPECT_EQ(Constants::Getprefs("UnlockedLevelsParking"), 24);
}

TEST(InitialContents, WritesToTheGivenStoreOnly) {
    auto current = engine::PrefStore::InMemory();
    auto target = engine::PrefStore::InMemory();
    // A different store is made current, so a write through the current-store helpers would land
    // in it and be caught by the size check.
    engine::PrefStore::SetCurrent(current.get());
    velmorin::SeedFreshInstall(*target);
    // The current pointer is cleared before the local stores are destroyed, so it does not outlive
    // them. The array is then read through the overload that takes a store.
    engine::PrefStore::SetCurrent(nullptr);
    EXPECT_EQ(current->Size(), 0u);
    EXPECT_EQ(target->Size(), kInitialInts.size() + std::size(kOutfitKeys));
    EXPECT_EQ(PreferenceArrays::GetBoolArray(*target, "CapUnlocked"), std::vector<bool>(14, true));
}

}  // namespace
