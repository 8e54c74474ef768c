#pragma once
// How the simulated ad network behaves. All times are seconds of real time, so answers and videos
// keep coming while the game's time scale is 0, as a real network's would.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdTypes.h"

namespace ads {

struct MediationAdapterConfig {
    std::string className;
    bool ready = true;
    std::string description;
};

struct SdkConfig {
    /// The app's id with the network. Without one, initialisation reports every adapter not ready.
    std::string applicationId;
    /// Rewarded ad unit ids this app may load. Empty: any non-empty id is accepted.
    std::vector<std::string> rewardedUnitIds;

    /// Share of loads that return an ad (the rest fail with "no fill"), 0 to 1.
    float fillRate = 0.9f;
    float loadLatency = 1.0f;
    float initLatency = 0.5f;
    /// Share of shows that fail, 0 to 1.
    float showFailureRate = 0.f;
    /// The device has no connection: loads fail with a network error, mediation adapters do not start.
    bool noNetwork = false;

    /// Length of a rewarded video; watching it to the end earns the reward.
    float videoSeconds = 5.f;
    /// Seconds after the end at which the overlay closes by itself; negative: it waits for the close
    /// button (the desktop default), which suits headless play poorly.
    float autoCloseAfter = -1.f;
    /// Seconds a loaded ad can still be shown.
    float adLifetime = 3600.f;

    std::vector<MediationAdapterConfig> mediationAdapters = {
        {"ads.mediation.SimulatedNetworkAdapter", true, "Simulated mediation network"}};
    std::string currencyCode = "USD";
    int64_t paidValueMicros = 12500;
    Reward reward;

    /// Tests decide every answer and its moment (see AdNetwork); nothing happens by itself.
    bool deterministic = false;
    /// Seed of the network's dice; 0 draws a new seed each run.
    uint32_t seed = 0;
};

}  // namespace ads
