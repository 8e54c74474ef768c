/*
 * Fills a store with opening progress. The writes do not look at what a key already holds, so
 * running this on a store in use would replace the player's progress. Each outfit array packs its
 * 14 flags into two bytes.
 */
#include "state/InitialContents.h"

#include <vector>

#include "platform/engine/PrefStore.h"
#include "state/PreferenceArrays.h"

namespace velmorin {

namespace {
// Items per outfit category on the outfit screen.
constexpr int kOutfitItems = 14;
}  // namespace

void SeedFreshInstall(engine::PrefStore& store) {
    store.SetInt("modeunlock", 2);
    store.SetInt("UnlockedLevels", 20);
    store.SetInt("UnlockedLevelsBike", 20);
    store.SetInt("UnlockedLevelsParking", 24);
    store.SetInt("UnlockedLevels_Offroad", 20);
    const std::vector<bool> allOpen(kOutfitItems, true);
    for (const char* key : {"ShirtUnlocked", "PantUnlocked", "CapUnlocked", "GlassesUnlocked"})
        PreferenceArrays::SetBoolArray(store, key, allOpen);
}

}  // namespace velmorin
