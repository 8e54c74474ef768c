#pragma once
// A headless game run with the real main menu scene, a running sound manager (optional), an ad
// façade stand-in (optional), stub scenes for the routes and a pinned local clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "harness/FakeAds.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "scenes/MainMenuScene.h"
#include "state/DailyRewardClock.h"
#include "state/SoundsManager.h"

namespace menutest {

/// Stands in for the ad manager: no video is ready and the offers wait for the test.
using FakeAds = harness::FakeAds;

/// 14 March 2026, 10:00 local time.
inline uint64_t MorningTicks() { return velmorin::DailyRewardClock::TicksOf(2026, 3, 14, 10, 0, 0); }

struct MenuOptions {
    bool sounds = true;
    bool ads = false;
    /// false: the daily reward was claimed just now, so its panel stays closed.
    bool dailyDue = false;
    /// Route scenes that exist in this build (stubs).
    std::vector<std::string> routes{"SelectionVelmorin", "Player_selection", "GP_Parking_Taxi", "CarRun"};
};

class MenuWorld {
public:
    explicit MenuWorld(MenuOptions o = {}) : options(std::move(o)) { Begin(); }

    /// A new run on the same save, as closing and reopening the game (statics and clock reset).
    void Restart(uint64_t clockTicks) {
        h.Restart();
        Begin(clockTicks, false);
    }

    void LoadMenu() {
        h.engine().scenes().LoadScene("MainMenuVelmorin");
        h.Frames(2);  // the load at the end of the first frame, Start and Update in the second
    }

    engine::GameObject* Find(const std::string& path) { return h.FindPath(path); }
    bool Active(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    int ButtonSounds() const { return sfx ? sfx->oneShotCount() : 0; }
    int Events(const std::string& name) { return analytics::Client::Current().Count(name); }
    std::string Scene() { return h.engine().scenes().activeSceneName(); }

    MenuOptions options;
    harness::Harness h;
    engine::Ref<engine::AudioSource> sfx;
    engine::Ref<engine::AudioSource> music;
    engine::Ref<FakeAds> ads;

private:
    void Begin(uint64_t clockTicks = MorningTicks(), bool firstRun = true) {
        velmorin::DailyRewardClock::Set(clockTicks);
        auto& scenes = h.engine().scenes();
        scenes.Register("MainMenuVelmorin", velmorin::BuildMainMenuScene);
        for (const std::string& name : options.routes)
            scenes.Register(name, [name](engine::Engine& e) { e.CreateObject(name + " Root"); });
        if (options.sounds) {
            engine::Engine::BuildScope scope(h.engine());
            engine::GameObject& o = h.engine().CreateObject("SoundsManager");
            auto& s = o.AddComponent<engine::AudioSource>();
            auto& m = o.AddComponent<engine::AudioSource>();
            auto& sm = o.AddComponent<velmorin::SoundsManager>();
            sm.soundSource = &s;
            sm.musicSource = &m;
            sm.buttonPress = engine::AudioClip::Create("click", 30.f);  // long, so the one-shots can be counted
            sm.menuBG = engine::AudioClip::Create("menu", 60.f);
            sfx = &s;
            music = &m;
        }
        if (options.ads) {
            engine::Engine::BuildScope scope(h.engine());
            ads = &h.engine().CreateObject("AdsManager").AddComponent<FakeAds>();
            // No video is ready, and the manager lives through scene loads as the run's own does.
            ads->ready = false;
            ads->gameObject().SurviveLoads();
        }
        if (firstRun && !options.dailyDue) {
            h.store().SetInt("FirstDay", 1);
            h.store().SetString("LastRewarded", std::to_string(velmorin::DailyRewardClock::NowTicks()));
        }
        h.Frame();  // the sound manager starts and stores its volumes
    }
};

}  // namespace menutest
