#pragma once
// Shared set-up of the selection and outfit screen tests: the real scenes registered in a fresh
// harness, and a stand-in ad façade whose rewards the test hands out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/GameObject.h"
#include "scenes/PlayerSelectionScene.h"
#include "scenes/SelectionScene.h"

namespace velmorin::testing {

/// An ad façade that records what screens ask of it. Rewards are granted only when the test calls
/// Reward(), the way a video watched to the end would.
class FakeMediation final : public MediationHandler {
public:
    bool internet = true;
    bool ready = false;
    int loadRequests = 0;
    int offers = 0;
    int shows = 0;
    std::vector<RewardUserDelegate> rewards;

    bool IsRewardedAdReady() override { return ready; }
    void LoadRewardedVideo() override { ++loadRequests; }
    void EnableAdLoading() override {}
    void DisableAdLoading() override {}
    void ShowErrorPanel() override {}
    void ShowNoAdPanel() override {}
    void ShowRewardedVideo(RewardUserDelegate reward) override {
        ++shows;
        rewards.push_back(std::move(reward));
    }
    void ShowRewardedWithLoading(RewardUserDelegate reward) override {
        ++offers;
        if (!internet) return;
        rewards.push_back(std::move(reward));
    }
    /// Runs the oldest pending reward; false when none is pending.
    bool Reward() {
        if (rewards.empty()) return false;
        auto r = std::move(rewards.front());
        rewards.erase(rewards.begin());
        if (r) r();
        return true;
    }
};

/// A run-long ad façade with its own loading panel, as the first scene leaves it.
inline FakeMediation& AddFakeMediation(harness::Harness& h) {
    engine::GameObject& o = h.engine().CreateObject("AdsManager");
    o.SurviveLoads();
    auto& m = o.AddComponent<FakeMediation>();
    engine::GameObject& panel = h.engine().CreateObject("Adbreakloading", &o);
    panel.SetActive(false);
    m.Adbreakloading = &panel;
    return m;
}

inline void RegisterFrontEnd(harness::Harness& h) {
    h.engine().scenes().Register("SelectionVelmorin", BuildSelectionScene);
    h.engine().scenes().Register("Player_selection", BuildPlayerSelectionScene);
}

/// Loads a scene and runs the frame that builds it and the one that starts it.
inline void Load(harness::Harness& h, const std::string& scene) {
    ASSERT_TRUE(h.engine().scenes().LoadScene(scene));
    h.Frames(2);
    ASSERT_EQ(h.engine().scenes().activeSceneName(), scene);
}

inline bool Shown(harness::Harness& h, const std::string& path) {
    auto* o = h.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
}

/// Drags a horizontal list the way a player would until `path` is well inside the screen.
inline bool DragIntoView(harness::Harness& h, const std::string& path) {
    for (int tries = 0; tries < 12; ++tries) {
        const engine::Vec2 c = harness::ScreenCenter(h, path);
        if (c.x > 160.f && c.x < 1120.f) return true;
        const float dx = c.x < 640.f ? 700.f : -700.f;
        harness::Drag(h, {640.f - dx / 2.f, c.y}, {640.f + dx / 2.f, c.y}, 12);
        h.Seconds(1.0);  // let the list coast to a stop
    }
    return false;
}

}  // namespace velmorin::testing
