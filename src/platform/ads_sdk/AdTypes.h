#pragma once
// Plain types of the ads SDK: requests, errors, revenue, rewards and adapter states.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ads {

/// Why a load or a show did not work.
struct AdError {
    enum Code : int {
        Internal = 0,
        InvalidRequest = 1,  // bad or unknown ad unit id, SDK not initialised
        NetworkError = 2,
        NoFill = 3,
        AlreadyShown = 4,
        Expired = 5,
        AnotherAdShowing = 6,
        ShowFailed = 7,
    };
    int code = Internal;
    std::string message;
};

/// Revenue of one impression, as the network reports it.
struct AdValue {
    std::string currencyCode;
    int64_t valueMicros = 0;  // millionths of the currency unit
};

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

enum class AdapterState : unsigned char { NotReady, Ready };

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
    int latencyMillis = 0;  // how long the adapter took to start
};

/// What initialisation found: adapter class name -> its state.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

/// An ad request. The game adds no targeting; keywords exist for completeness.
struct AdRequest {
    std::vector<std::string> keywords;
    /// The player has not consented (or withdrew consent): only non-personalised ads.
    bool nonPersonalized = false;
};

/// Class name under which the SDK reports its own adapter.
inline constexpr const char* kOwnAdapterClass = "ads.MobileAds";

}  // namespace ads
