#pragma once
// The ad unit ids of one platform. The values come from the build settings (data/ads.json), never
// from code, so a release build can swap them without touching the game.
#include <string>

namespace velmorin {

struct AdmobId {
    std::string ADMOB_REWARDED_AD_ID;
};

}  // namespace velmorin
