/*
 * Runs a simulated rewarded-video service from queues that OnInput drains once a frame.
 * Initialize, LoadRewarded and Show record what was asked, and each outcome reaches its caller as
 * a closure that Post files in deliveries_. OnInput settles finished initialisation and due loads,
 * advances the video in overlay_, then runs the queued closures. A RewardedAd keeps only the
 * serial of its network and forwards its calls here, so an ad that outlives its run finds no
 * network instead of a dangling pointer. Loads are refused until initialisation has finished, and
 * overlay_ holds at most one video.
 */
#include "platform/ads_sdk/AdNetwork.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Console.h"

namespace ads {

namespace {

// Each network draws a different serial, which is how an ad left over from an earlier engine run
// is told apart from one of the current network.
std::atomic<uint32_t> nextSerial{1};

// The flag separates "no owner was given" from "the owner has been destroyed": without an owner
// the callback is delivered regardless.
bool OwnerGone(bool hasOwner, engine::HandleId owner) {
    return hasOwner && !engine::HandleTable::Resolve(owner);
}

// NaN passes both range comparisons as false, hence the separate finiteness test. A non-finite
// value becomes the lower bound, not the nearest one: with the range 0 to 1, 1.5 gives 1 but
// infinity gives 0.
float Clamped(float v, float lo, float hi, const char* field) {
    if (!std::isfinite(v) || v < lo || v > hi) {
        const float fixed = !std::isfinite(v) ? lo : std::clamp(v, lo, hi);
        engine::LogWarning(std::string("ads: config ") + field + " = " + std::to_string(v) +
                           " is out of range; using " + std::to_string(fixed));
        return fixed;
    }
    return v;
}

}  // namespace

// ---------------------------------------------------------------- the ad object

AdNetwork* AdNetwork::Find(uint32_t serial) {
    if (!engine::Engine::HasCurrent()) return nullptr;
    AdNetwork* n = engine::Engine::Current().FindSystem<AdNetwork>();
    // A network with another serial counts as none, so an old ad can neither show nor change
    // anything in the new run.
    return n && n->serial_ == serial ? n : nullptr;
}

bool RewardedAd::CanShow() const {
    AdNetwork* n = AdNetwork::Find(network_);
    return n && n->CanShow(*this);
}

void RewardedAd::Show(std::function<void(const Reward&)> earned) {
    AdNetwork* n = AdNetwork::Find(network_);
    if (!n || destroyed_) {
        engine::LogWarning("ads: Show on an ad that is destroyed or belongs to a finished run");
        return;
    }
    // shared_from_this needs the ad to be held by a shared_ptr, which Answer ensures by creating
    // it with make_shared.
    n->Show(shared_from_this(), std::move(earned));
}

void RewardedAd::Destroy() {
    if (destroyed_) return;
    // With its network gone there is no overlay to take down, so setting the flag is enough.
    if (AdNetwork* n = AdNetwork::Find(network_))
        n->Destroy(*this);
    else
        destroyed_ = true;
}

// ---------------------------------------------------------------- network

AdNetwork::AdNetwork(engine::Engine& engine) : engine::System(engine), serial_(nextSerial++) {
    // The defaults go through Configure too, so that they get the same range checks and rng_ is
    // seeded before the first Roll.
    Configure({});
}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Current() {
    return engine::Engine::Current().GetSystem<AdNetwork>();
}

double AdNetwork::Now() const {
    return engine_.time().realtimeSinceStartup();
}

void AdNetwork::Configure(SdkConfig config) {
    config.fillRate = Clamped(config.fillRate, 0.f, 1.f, "fillRate");
    config.showFailureRate = Clamped(config.showFailureRate, 0.f, 1.f, "showFailureRate");
    config.loadLatency = Clamped(config.loadLatency, 0.f, 600.f, "loadLatency");
    config.initLatency = Clamped(config.initLatency, 0.f, 600.f, "initLatency");
    config.videoSeconds = Clamped(config.videoSeconds, 0.1f, 600.f, "videoSeconds");
    config.adLifetime = Clamped(config.adLifetime, 0.f, 1e7f, "adLifetime");
    // A negative value means the video stays until it is closed by hand, since TickOverlay closes
    // by itself only for values of 0 and up.
    if (!std::isfinite(config.autoCloseAfter)) config.autoCloseAfter = -1.f;
    config_ = std::move(config);
    // Seed 0 asks for a random seed. Any other value restarts the same sequence of rolls at each
    // Configure, even in the middle of a run.
    rng_.seed(config_.seed != 0 ? config_.seed : std::random_device{}());
}

// The two ends are decided without drawing a number, so 0 never succeeds, 1 always does, and
// neither moves the random sequence on.
bool AdNetwork::Roll(float chance) {
    if (chance <= 0.f) return false;
    if (chance >= 1.f) return true;
    return std::uniform_real_distribution<float>(0.f, 1.f)(rng_) < chance;
}

// Keeps deliveries_ sorted by due time and then by posting order. A due time in the past is raised
// to now. Of two entries due at 5.0 with seq 3 and 4, a new one due at 5.0 with seq 5 goes last,
// so events posted together keep their order.
void AdNetwork::Post(double due, std::function<void()> fn) {
    Delivery d{std::max(due, Now()), nextSeq_++, std::move(fn)};
    auto at = std::upper_bound(
        deliveries_.begin(), deliveries_.end(), d,
        [](const Delivery& a, const Delivery& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    deliveries_.insert(at, std::move(d));
}

// ---------------------------------------------------------------- initialisation

void AdNetwork::Initialize(InitCallback done, const engine::Entity* owner) {
    // The owner is kept as a handle, not a pointer, because it may be destroyed before the
    // callback runs.
    Waiter w{std::move(done), owner ? owner->Handle() : engine::HandleId{}, owner != nullptr};
    if (initState_ == InitState::Done) {
        Post(Now(), [this, w = std::move(w)] {
            if (!OwnerGone(w.hasOwner, w.owner) && w.done) w.done(status_);
        });
        return;
    }
    waiters_.push_back(std::move(w));
    // Callers that arrive while the start is under way only join the list; the latency counts from
    // the first call.
    if (initState_ == InitState::Waiting) return;
    initState_ = InitState::Waiting;
    initDue_ = Now() + config_.initLatency;
    // A missing id does not stop the start: it still completes, with every adapter NotReady, and
    // Validate then refuses each load.
    if (config_.applicationId.empty())
        engine::LogError("ads: no application id is configured; the ad network will not serve ads");
}

bool AdNetwork::CompleteInit() {
    if (initState_ != InitState::Waiting) return false;
    FinishInit();
    return true;
}

// Reports the latency in milliseconds, so 0.25 s becomes 250. Being offline marks only the
// mediation adapters NotReady; the SDK's own stays Ready, so loads still pass Validate and fail
// later with a network error.
InitializationStatus AdNetwork::BuildStatus() const {
    InitializationStatus s;
    const int latency = static_cast<int>(std::lround(config_.initLatency * 1000.f));
    if (config_.applicationId.empty()) {
        s.adapters[kOwnAdapterClass] = {AdapterState::NotReady, "No application id is configured", latency};
        for (const auto& a : config_.mediationAdapters)
            s.adapters[a.className] = {AdapterState::NotReady, "The SDK did not start (no application id)",
                                       0};
        return s;
    }
    s.adapters[kOwnAdapterClass] = {AdapterState::Ready, "Ready", latency};
    for (const auto& a : config_.mediationAdapters) {
        AdapterStatus st;
        st.latencyMillis = latency;
        if (config_.noNetwork) {
            st.state = AdapterState::NotReady;
            st.description = a.className + ": network unavailable, the adapter could not reach its servers";
        } else if (a.ready) {
            st.state = AdapterState::Ready;
            st.description = a.description.empty() ? "Ready" : a.description;
        } else {
            st.state = AdapterState::NotReady;
            st.description = a.description.empty() ? "The adapter failed to start" : a.description;
        }
        s.adapters[a.className] = st;
    }
    return s;
}

void AdNetwork::FinishInit() {
    // The status is stored before the callbacks are queued, because they read status_ when they
    // run.
    status_ = BuildStatus();
    initState_ = InitState::Done;
    std::vector<Waiter> waiters = std::move(waiters_);
    waiters_.clear();
    for (Waiter& w : waiters)
        Post(Now(), [this, w = std::move(w)] {
            if (!OwnerGone(w.hasOwner, w.owner) && w.done) w.done(status_);
        });
}

// ---------------------------------------------------------------- loads

std::optional<LoadAnswer> AdNetwork::Validate(const std::string& unitId) const {
    // A load asked for too early is refused at once, not kept until the start is done. An empty
    // list of unit ids accepts any non-empty id.
    const auto own = status_.adapters.find(kOwnAdapterClass);
    if (initState_ != InitState::Done || own == status_.adapters.end() ||
        own->second.state != AdapterState::Ready)
        return LoadAnswer::WithError("The ads SDK is not initialised", AdError::InvalidRequest);
    if (unitId.empty()) return LoadAnswer::WithError("The ad unit id is empty", AdError::InvalidRequest);
    if (!config_.rewardedUnitIds.empty() &&
        std::find(config_.rewardedUnitIds.begin(), config_.rewardedUnitIds.end(), unitId) ==
            config_.rewardedUnitIds.end())
        return LoadAnswer::WithError("Unknown ad unit id '" + unitId + "'", AdError::InvalidRequest);
    return std::nullopt;
}

void AdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback done,
                             const engine::Entity* owner) {
    Load load;
    load.id = nextLoadId_++;
    load.unitId = unitId;
    load.nonPersonalized = request.nonPersonalized;
    load.done = std::move(done);
    if (owner) {
        load.owner = owner->Handle();
        load.hasOwner = true;
    }
    // A refused request never enters loads_, so it does not appear in pendingLoads and cannot be
    // answered by hand.
    if (auto refused = Validate(unitId)) {
        Answer(std::move(load), *refused);
        return;
    }
    if (config_.noNetwork) {
        // The request waits for its time-out like a real one, unless a test runs the clock.
        load.due = Now() + (config_.deterministic ? 0.0 : config_.loadLatency);
        // The error is fixed now, so coming back on line before the due time does not rescue this
        // request. Online requests get their outcome only when they fall due in OnInput.
        load.answer = LoadAnswer::WithError("Network error: the device is offline", AdError::NetworkError);
    } else {
        load.due = Now() + config_.loadLatency;
    }
    loads_.push_back(std::move(load));
}

std::vector<AdNetwork::PendingLoad> AdNetwork::pendingLoads() const {
    std::vector<PendingLoad> out;
    for (const Load& l : loads_)
        if (!l.answer) out.push_back({l.id, l.unitId, l.nonPersonalized});
    return out;
}

bool AdNetwork::AnswerLoad(uint64_t id, const LoadAnswer& answer) {
    for (auto it = loads_.begin(); it != loads_.end(); ++it)
        if (it->id == id && !it->answer) {
            // Taken out of the list before it is answered, so no second answer can reach it. The
            // erase invalidates the iterator, which is why the loop returns straight away.
            Load load = std::move(*it);
            loads_.erase(it);
            Answer(std::move(load), answer);
            return true;
        }
    return false;
}

bool AdNetwork::AnswerNextLoad(const LoadAnswer& answer) {
    // Loads are appended as they are requested, so the first undecided one is the oldest.
    // AnswerLoad erases the element `l` refers to, so nothing may use `l` after that call.
    for (const Load& l : loads_)
        if (!l.answer) return AnswerLoad(l.id, answer);
    return false;
}

// The ad's lifetime starts here, not when its callback runs: answered at 100 s with a lifetime of
// 3600 s, it expires at 3700 s. The error pointer passed to `done` points into the queued closure,
// so it is valid only during the callback.
void AdNetwork::Answer(Load load, const LoadAnswer& answer) {
    std::shared_ptr<RewardedAd> ad;
    if (answer.kind == LoadAnswer::Kind::Ad)
        ad = std::make_shared<RewardedAd>(serial_, load.unitId, Now(), Now() + config_.adLifetime);
    Post(Now(), [load = std::move(load), answer, ad] {
        if (OwnerGone(load.hasOwner, load.owner) || !load.done) return;
        switch (answer.kind) {
            case LoadAnswer::Kind::Ad:
                load.done(ad, nullptr);
                break;
            case LoadAnswer::Kind::Error:
                load.done(nullptr, &answer.error);
                break;
            case LoadAnswer::Kind::Nothing:
                load.done(nullptr, nullptr);
                break;
        }
    });
}

// ---------------------------------------------------------------- showing

bool AdNetwork::CanShow(const RewardedAd& ad) const {
    return !ad.destroyed_ && !ad.shown_ && Now() < ad.expiresAt_ && !overlay_;
}

void AdNetwork::FailNextShow(std::string message) {
    failNextShow_ = std::move(message);
}

// The first matching reason wins, so a failure set by FailNextShow is used up only by a show that
// nothing earlier refuses. A refusal leaves shown_ as it was, and `earned` is dropped unused.
void AdNetwork::Show(const std::shared_ptr<RewardedAd>& ad, std::function<void(const Reward&)> earned) {
    std::optional<AdError> refused;
    if (ad->shown_)
        refused = AdError{AdError::AlreadyShown, "The ad has already been shown"};
    else if (Now() >= ad->expiresAt_)
        refused = AdError{AdError::Expired, "The ad has expired; load a new one"};
    else if (overlay_)
        refused = AdError{AdError::AnotherAdShowing, "Another ad is on screen"};
    else if (failNextShow_) {
        refused = AdError{AdError::ShowFailed, *failNextShow_};
        failNextShow_.reset();
    } else if (!config_.deterministic && Roll(config_.showFailureRate))
        refused = AdError{AdError::ShowFailed, "The video could not be played"};

    if (refused) {
        Post(Now(), [ad, error = *refused] {
            if (ad->destroyed_) return;
            // The handler is copied before the call because it may destroy its own ad, which
            // clears the member while the function is still running. The other events do the same.
            if (auto h = ad->onFailedToShow) h(error);
        });
        return;
    }

    // Set at once, not with the opened event, so that a second Show in the same frame is already
    // refused.
    ad->shown_ = true;
    overlay_ = Overlay{ad, std::move(earned)};
    Post(Now(), [this, ad] {
        if (ad->destroyed_) return;
        // The countdown starts when the video is on screen.
        if (overlay_ && overlay_->ad == ad) overlay_->openedAt = Now();
        if (auto h = ad->onFullScreenOpened) h();
    });
    Post(Now(), [ad] {
        if (ad->destroyed_) return;
        if (auto h = ad->onImpression) h();
    });
    Post(Now(), [ad, value = AdValue{config_.currencyCode, config_.paidValueMicros}] {
        if (ad->destroyed_) return;
        if (auto h = ad->onPaid) h(value);
    });
}

// Closures already queued share ownership of the ad and check destroyed_, so they run harmlessly
// later. overlay_ is released last because it may hold the last reference to `ad`.
void AdNetwork::Destroy(RewardedAd& ad) {
    ad.destroyed_ = true;
    ad.onFullScreenOpened = nullptr;
    ad.onImpression = nullptr;
    ad.onPaid = nullptr;
    ad.onClicked = nullptr;
    ad.onFailedToShow = nullptr;
    ad.onFullScreenClosed = nullptr;
    if (overlay_ && overlay_->ad.get() == &ad) overlay_.reset();
}

std::optional<ShownAdView> AdNetwork::shownAd() const {
    if (!overlay_) return std::nullopt;
    ShownAdView v;
    v.unitId = overlay_->ad->unitId();
    v.length = config_.videoSeconds;
    v.ended = overlay_->endedAt >= 0;
    // Until the opened event has gone out, the full length is shown. After that, a 30 s video
    // opened at 10 s has 27.5 s left at 12.5 s.
    const double started = overlay_->openedAt >= 0 ? overlay_->openedAt : Now();
    v.secondsLeft = v.ended ? 0.f : static_cast<float>(std::max(0.0, started + config_.videoSeconds - Now()));
    return v;
}

void AdNetwork::CloseShownAd() {
    if (!overlay_) return;
    // The ad is copied out first, since resetting the overlay drops its reference and the closed
    // event still needs it.
    std::shared_ptr<RewardedAd> ad = overlay_->ad;
    overlay_.reset();  // an unfinished video's reward goes with it
    Post(Now(), [ad] {
        if (ad->destroyed_) return;
        if (auto h = ad->onFullScreenClosed) h();
    });
}

void AdNetwork::ClickShownAd() {
    if (!overlay_) return;
    Post(Now(), [ad = overlay_->ad] {
        if (ad->destroyed_) return;
        if (auto h = ad->onClicked) h();
    });
}

// Ends the video once, as endedAt blocks a second reward. The reward is posted before any closing,
// so it arrives ahead of the closed event even when autoCloseAfter is 0. A 5 s video opened at 10
// s ends at 15 s and, with autoCloseAfter 2, closes at 17 s. The 1e-9 absorbs rounding in the
// sums.
void AdNetwork::TickOverlay() {
    if (!overlay_ || overlay_->openedAt < 0) return;
    const double now = Now();
    if (overlay_->endedAt < 0 && now + 1e-9 >= overlay_->openedAt + config_.videoSeconds) {
        overlay_->endedAt = now;
        Post(now, [ad = overlay_->ad, earned = std::move(overlay_->earned), reward = config_.reward] {
            if (!ad->destroyed_ && earned) earned(reward);
        });
    }
    if (overlay_->endedAt >= 0 && config_.autoCloseAfter >= 0 &&
        now + 1e-9 >= overlay_->endedAt + config_.autoCloseAfter)
        CloseShownAd();
}

// ---------------------------------------------------------------- the frame

void AdNetwork::OnInput() {
    const double now = Now();
    if (initState_ == InitState::Waiting && !config_.deterministic && now >= initDue_) FinishInit();
    if (!loads_.empty()) {
        // Answers fall due in request order; taken out first since an answer may start a new load.
        std::vector<Load> due;
        // The index stays put after an erase, because the next load has moved into that place.
        for (size_t i = 0; i < loads_.size();) {
            Load& l = loads_[i];
            // A load whose answer is already fixed falls due in either mode; an undecided one in
            // deterministic mode waits for AnswerLoad.
            const bool ready = l.answer ? l.due <= now : (!config_.deterministic && l.due <= now);
            if (ready) {
                due.push_back(std::move(l));
                loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (Load& l : due) {
            LoadAnswer answer =
                l.answer ? *l.answer
                : Roll(config_.fillRate)
                    ? LoadAnswer::WithAd()
                    : LoadAnswer::WithError("No fill: the network has no video for this request");
            Answer(std::move(l), answer);
        }
    }
    TickOverlay();

    // Deliveries posted by the handlers below wait for the next frame.
    const uint64_t limit = nextSeq_;
    while (!deliveries_.empty() && deliveries_.front().due <= now && deliveries_.front().seq < limit) {
        // Moved out and erased before the call, because the handler may Post and so shift or
        // reallocate deliveries_.
        std::function<void()> fn = std::move(deliveries_.front().fn);
        deliveries_.erase(deliveries_.begin());
        fn();
    }
}

}  // namespace ads
