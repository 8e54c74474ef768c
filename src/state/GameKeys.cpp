#include "state/GameKeys.h"

#include <algorithm>
#include <iterator>

namespace velmorin {

namespace {

constexpr std::string_view kKeys[] = {
    // coins
    "Cash", "levelCash", "coinsreward",
    // mode and level choice
    "Mode_Select", "SelectedLevelIndex", "SelectedLevelIndexParking", "SelectedLevelIndex_Offroad",
    "SelectedLevelIndexBike", "secondmode",
    // progress
    "UnlockedLevels", "UnlockedLevelsParking", "UnlockedLevels_Offroad", "UnlockedLevelsBike", "modeunlock",
    "modeunlock1", "modeunlock2", "animatorpref", "modeselect", "ParkingJamlevel", "LevelNo",
    "CarZigZagHighScore", "Current", "CurrentPlayer", "TimesOfDay",
    // the runner's coins and cars under their default names
    "Money", "Van0Unlock", "Van1Unlock", "Van2Unlock",
    // outfits and vehicles
    "ShirtUnlocked", "PantUnlocked", "CapUnlocked", "GlassesUnlocked", "LastselectedCategory",
    "lastselectedshirt", "lastselectedpent", "lastselectedcap", "lastselectedGlasses", "LastSelectedGun",
    "Env_Mode", "GetCar",
    // the selection scene's video counters
    "DesertVideoCount", "DesertVideoUnlock",
    // settings and device
    "SoundVolume", "MusicVolume", "RCCControl", "Lowenddevice", "GameId", "Rating", "ConsentAd",
    "AdsNonPersonalized",  // a withdrawn ad consent
    "InputBindings", "UiScale",  // the player's controls and interface size
    // daily reward
    "FirstDay", "LastRewarded", "Day"};

}  // namespace

bool IsGameKey(std::string_view key) {
    constexpr std::string_view kVideoItem = "ItemPurchasebyvideo";
    if (key.starts_with(kVideoItem)) {
        const std::string_view n = key.substr(kVideoItem.size());
        return !n.empty() && n.size() <= 3 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

}  // namespace velmorin
