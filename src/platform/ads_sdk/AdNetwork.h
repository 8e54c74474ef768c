#pragma once
// The simulated ad network behind the ads SDK: initialisation with an adapter status map, rewarded
// video loads by unit id, and the video the player watches. It behaves as SdkConfig says; in the
// deterministic mode nothing answers by itself and a test decides each answer and its moment.
//
// Answers and events are queued and delivered on the main thread at the start of a later frame (the
// engine's input phase), never inside the call that caused them. Latencies and the video's countdown
// run on real time, so they go on while the game's time scale is 0.
//
// On the desktop the video is an overlay of its own drawn over the game: a countdown and a close
// button. This class holds its state (`shownAd()`); the window draws it and forwards the clicks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/RewardedAd.h"
#include "platform/ads_sdk/SdkConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handles.h"
#include "platform/engine/System.h"

namespace ads {

using InitCallback = std::function<void(const InitializationStatus&)>;
/// Exactly one of: an ad, an error, or neither (the network returned nothing).
using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;

/// A deterministic answer to a pending load.
struct LoadAnswer {
    enum class Kind : unsigned char { Ad, Error, Nothing };
    Kind kind = Kind::Ad;
    AdError error;
    static LoadAnswer WithAd() { return {}; }
    static LoadAnswer WithError(std::string message, int code = AdError::NoFill) {
        return {Kind::Error, AdError{code, std::move(message)}};
    }
    static LoadAnswer WithNothing() { return {Kind::Nothing, {}}; }
};

/// What the overlay shows while a video is on screen.
struct ShownAdView {
    std::string unitId;
    float length = 0;       // seconds
    float secondsLeft = 0;  // of the countdown; 0 once watched to the end
    bool ended = false;     // watched to the end: the reward has been earned
};

class AdNetwork final : public engine::System {
public:
    explicit AdNetwork(engine::Engine& engine);
    ~AdNetwork() override;

    /// The network of the running engine, created on first use.
    static AdNetwork& Current();

    /// Replaces the configuration. Values out of range are brought into range with a warning.
    void Configure(SdkConfig config);
    const SdkConfig& config() const { return config_; }
    /// Changes only the connection state (a device going on or off line).
    void SetNoNetwork(bool noNetwork) { config_.noNetwork = noNetwork; }

    /// Starts the SDK; `done` runs once with the adapter states. Calls after the first get the same
    /// states. A callback whose `owner` is destroyed by then is dropped.
    void Initialize(InitCallback done, const engine::Entity* owner = nullptr);
    bool initialized() const { return initState_ == InitState::Done; }

    /// Asks for a rewarded video. `done` runs once, later.
    void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback done,
                      const engine::Entity* owner = nullptr);

    // ---- the video on screen
    std::optional<ShownAdView> shownAd() const;
    /// The overlay's close button. Before the end of the countdown the reward is lost.
    void CloseShownAd();
    /// A tap on the video itself.
    void ClickShownAd();

    // ---- deterministic mode
    struct PendingLoad {
        uint64_t id;
        std::string unitId;
        bool nonPersonalized = false;
    };
    bool initPending() const { return initState_ == InitState::Waiting; }
    /// Answers the pending initialisation (the callbacks run next frame).
    bool CompleteInit();
    std::vector<PendingLoad> pendingLoads() const;
    /// Answers one pending load (its callback runs next frame). False for an unknown id.
    bool AnswerLoad(uint64_t id, const LoadAnswer& answer);
    /// Answers the oldest pending load.
    bool AnswerNextLoad(const LoadAnswer& answer);
    /// The next show fails with this message.
    void FailNextShow(std::string message);

    void OnInput() override;

private:
    friend class RewardedAd;
    enum class InitState : unsigned char { NotStarted, Waiting, Done };

    struct Waiter {
        InitCallback done;
        engine::HandleId owner;
        bool hasOwner = false;
    };
    struct Load {
        uint64_t id;
        std::string unitId;
        bool nonPersonalized = false;
        LoadCallback done;
        engine::HandleId owner;
        bool hasOwner = false;
        double due = 0;                    // non-deterministic answers
        std::optional<LoadAnswer> answer;  // decided, waiting for its moment
    };
    struct Delivery {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Overlay {
        std::shared_ptr<RewardedAd> ad;
        std::function<void(const Reward&)> earned;
        double openedAt = -1;  // set when the opened event goes out
        double endedAt = -1;
    };

    /// The network of the running engine if it is the one with this serial.
    static AdNetwork* Find(uint32_t serial);
    double Now() const;
    void Post(double due, std::function<void()> fn);
    void FinishInit();
    InitializationStatus BuildStatus() const;
    std::optional<LoadAnswer> Validate(const std::string& unitId) const;
    void Answer(Load load, const LoadAnswer& answer);
    void Show(const std::shared_ptr<RewardedAd>& ad, std::function<void(const Reward&)> earned);
    bool CanShow(const RewardedAd& ad) const;
    void Destroy(RewardedAd& ad);
    void TickOverlay();
    bool Roll(float chance);

    uint32_t serial_;
    SdkConfig config_;
    std::mt19937 rng_;
    InitState initState_ = InitState::NotStarted;
    double initDue_ = 0;
    InitializationStatus status_;
    std::vector<Waiter> waiters_;
    std::vector<Load> loads_;
    uint64_t nextLoadId_ = 1;
    std::vector<Delivery> deliveries_;  // in order of (due, seq)
    uint64_t nextSeq_ = 1;
    std::optional<Overlay> overlay_;
    std::optional<std::string> failNextShow_;
};

}  // namespace ads
