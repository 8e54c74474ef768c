#pragma once
// Scenes and helpers the ad tests share: the real first scene at build index 0, a stand-in for the
// start-up scene at index 4, and a gameplay-like scene that carries its own ad manager.
#include <string>

#include "ads/AdmobAdsManager.h"
#include "harness/Harness.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "scenes/AdManagerObject.h"
#include "scenes/FirstScene.h"

namespace adtest {

inline constexpr const char* kStartUpScene = "StartUpStandIn";
inline constexpr const char* kOffersScene = "Offers";

/// Registers the first scene at 0, fillers at 1 to 3, a marked stand-in at 4 and a scene that
/// carries its own ad manager (as every gameplay scene does).
inline void RegisterScenes(engine::Engine& e) {
    e.scenes().Register(velmorin::kFirstSceneName, velmorin::BuildFirstScene);
    for (int i = 1; i <= 3; ++i) e.scenes().Register("Filler" + std::to_string(i), [](engine::Engine&) {});
    e.scenes().Register(kStartUpScene, [](engine::Engine& en) { en.CreateObject("StartUpMarker"); });
    e.scenes().Register(kOffersScene, [](engine::Engine& en) {
        engine::Engine::BuildScope build(en);
        en.CreateObject("OffersMarker");
        velmorin::BuildAdManager(en);
    });
}

/// Network answers decided by the test; a short video that closes itself when it ends.
inline ads::AdNetwork& DeterministicNetwork() {
    ads::AdNetwork& net = ads::AdNetwork::Current();
    ads::SdkConfig cfg = net.config();
    cfg.deterministic = true;
    cfg.videoSeconds = 1.f;
    cfg.autoCloseAfter = 0.f;
    net.Configure(cfg);
    return net;
}

/// Random answers as in play, but quick: every load fills at once, a video plays a second and closes
/// itself. For scene tests that take up an offer through its button.
inline ads::AdNetwork& QuickVideos() {
    ads::AdNetwork& net = ads::AdNetwork::Current();
    ads::SdkConfig cfg = net.config();
    cfg.fillRate = 1.f;
    cfg.loadLatency = 0.1f;
    cfg.videoSeconds = 1.f;
    cfg.autoCloseAfter = 0.f;
    cfg.noNetwork = false;
    net.Configure(cfg);
    return net;
}

inline engine::HeadlessDeviceBackend& Device() { return *engine::Device::Headless(); }

inline void SetInternet(bool on) {
    Device().facts.reachability = on ? engine::NetworkReachability::ViaLocalArea
                                     : engine::NetworkReachability::NotReachable;
    ads::AdNetwork::Current().SetNoNetwork(!on);
}

inline bool Shown(harness::Harness& h, const std::string& path) {
    engine::GameObject* o = h.FindPath(path);
    return o && o->activeInHierarchy();
}

inline int Count(harness::Harness& h, std::string_view part) {
    return h.console().Count(engine::LogLevel::Info, part);
}

}  // namespace adtest
