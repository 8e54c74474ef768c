#pragma once
// A loaded rewarded video. The SDK hands it out through a load callback; the holder attaches the
// event handlers, asks whether it can be shown, shows it once and destroys it when done with it.
// Every handler runs on the main thread at the start of a frame, never inside Show or Destroy.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

namespace ads {

class AdNetwork;

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    // Events of a shown video, in the order they come: opened, impression, paid, clicked (if the
    // player taps the video), then closed. A show that fails sends only failedToShow.
    std::function<void()> onFullScreenOpened;
    std::function<void()> onImpression;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onClicked;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void()> onFullScreenClosed;

    /// Loaded, not yet shown, not expired, not destroyed, and no other video is on screen.
    bool CanShow() const;
    /// Shows the video. `earned` runs when the player has watched it to the end (before closed);
    /// closing it earlier earns nothing.
    void Show(std::function<void(const Reward&)> earned);
    /// Frees the ad; no event of it comes any more, and a video of it on screen goes away silently.
    void Destroy();

    const std::string& unitId() const { return unitId_; }
    bool destroyed() const { return destroyed_; }
    bool shown() const { return shown_; }

    // Made by the network only.
    RewardedAd(uint32_t network, std::string unitId, double loadedAt, double expiresAt)
        : network_(network), unitId_(std::move(unitId)), loadedAt_(loadedAt), expiresAt_(expiresAt) {}

private:
    friend class AdNetwork;
    uint32_t network_;
    std::string unitId_;
    double loadedAt_;
    double expiresAt_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace ads
