#pragma once
// The ad network settings of the build: the application id and the live and test ad unit ids.
// They live in a small data file (ads.json in the game's data folder) read once per run, so no id
// is written into the game's logic. A broken file is logged with the file and the field at fault;
// what cannot be read stays empty, and the ad network then serves no ads (the game plays on).
#include <filesystem>
#include <string>
#include <string_view>

#include "ads/AdmobId.h"

namespace velmorin {

struct AdSettings {
    /// The app's id with the ad network.
    std::string applicationId;
    AdmobId live;
    AdmobId test;
    /// The file the values came from (empty when none was found).
    std::filesystem::path source;
    /// Every field was present and well formed.
    bool valid = false;
};

/// Reads and checks one settings file. Problems are logged as errors naming the file and field.
AdSettings LoadAdSettings(const std::filesystem::path& file);

/// The settings of this run: read from ads.json in the game's data folder on first use, then kept.
const AdSettings& CurrentAdSettings();
/// Replaces this run's settings (a test, or a platform that reads them elsewhere).
void SetCurrentAdSettings(AdSettings settings);

}  // namespace velmorin
