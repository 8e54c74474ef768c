#pragma once
// Stands in for the ad manager in tests: every rewarded offer is kept until the test says how the
// video ends, so a test decides whether (and which) reward the player earns.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ads/MediationHandler.h"
#include "platform/engine/GameObject.h"

namespace harness {

class FakeAds final : public velmorin::MediationHandler {
public:
    /// What IsRewardedAdReady answers.
    bool ready = true;
    /// The offers shown and not yet ended, oldest first.
    std::vector<RewardUserDelegate> pending;
    int offers = 0;
    /// Times the loading panel was taken down.
    int loadingHidden = 0;

    bool IsRewardedAdReady() override { return ready; }
    void LoadRewardedVideo() override {}
    void EnableAdLoading() override {}
    void DisableAdLoading() override { ++loadingHidden; }
    void ShowErrorPanel() override {}
    void ShowNoAdPanel() override {}
    void ShowRewardedVideo(RewardUserDelegate reward) override { ShowRewardedWithLoading(std::move(reward)); }
    void ShowRewardedWithLoading(RewardUserDelegate reward) override {
        ++offers;
        pending.push_back(std::move(reward));
    }

    /// The player watches the oldest running offer to the end: its reward is granted.
    void Earn() {
        ASSERT_FALSE(pending.empty()) << "no offer is running";
        last_ = std::move(pending.front());
        pending.erase(pending.begin());
        if (last_) last_();
    }
    /// The network delivers the last earned reward once more (a duplicate callback).
    void EarnAgain() {
        ASSERT_TRUE(last_) << "no reward was earned yet";
        last_();
    }
    /// Every running offer is closed before its end: no reward.
    void Close() { pending.clear(); }
    /// The latest offer plays to its end (any older ones were closed); nothing when none runs.
    void Complete() {
        if (pending.empty()) return;
        auto reward = std::move(pending.back());
        pending.clear();
        if (reward) reward();
    }

private:
    RewardUserDelegate last_;
};

}  // namespace harness
