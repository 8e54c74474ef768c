/*
 * Builds the opening screen and the objects that outlast it. The controller is created first
 * because the privacy buttons bind to it; the two panels are then built hidden and handed to it,
 * so it decides which one appears. The sound and ad managers follow. Sound clips are found by
 * name, so they have to be registered before this scene is built, as RegisterScenes does.
 */
#include "scenes/FirstScene.h"

#include "frontend/GPULevelChecker.h"

#include <string>

#include "ads/AdsConsentFirstController.h"
#include "frontend/Addresses.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioSource.h"
#include "scenes/AdManagerObject.h"
#include "world/Kit.h"
#include "state/SoundsManager.h"

namespace velmorin {

namespace {

using kit::Place;
namespace look = kit::look;
namespace ui = engine::ui;

constexpr engine::Color kSplashSky{0.05f, 0.10f, 0.22f, 1.f};

// Returned switched on; BuildFirstScene hides it. The road and the stripe share one centre, so the
// 10 high stripe runs along the middle of the 180 high road, and it has to be added after the road
// to be seen.
engine::GameObject& BuildSplash(engine::GameObject& canvas) {
    engine::GameObject& splash = kit::Panel(canvas, "UserSplash", Place::Stretch(), kSplashSky, "");
    kit::Image(splash, "Road", Place::Anchored(kit::kBottom, {0, 90}, {1400, 180}), {0.16f, 0.17f, 0.20f, 1.f});
    kit::Image(splash, "Stripe", Place::Anchored(kit::kBottom, {0, 90}, {1400, 10}), look::kGold);
    kit::Label(splash, "Title", "VELMORIN", Place::At({0, 120}, {1100, 170}), 140, ui::TextAnchor::MiddleCenter,
               look::kGold);
    kit::Label(splash, "Tagline", "Drive. Deliver. Park.", Place::At({0, -10}, {1000, 70}), 44);
    kit::Label(splash, "Loading", "Loading...", Place::Anchored(kit::kBottom, {0, 230}, {600, 60}), 34);
    return splash;
}

// Both buttons only call the controller. Neither hides the panel here, so closing it is up to the
// controller, which gets the returned root. The backdrop is fully opaque, unlike a dimmed pop-up.
engine::GameObject& BuildPrivacyPanel(engine::GameObject& canvas, AdsConsentFirstController& controller) {
    engine::GameObject& root = kit::Rect(canvas, "PrivacyPolicypanel", Place::Stretch());
    kit::Backdrop(root, "Dim", {0.02f, 0.04f, 0.10f, 1.f});
    engine::GameObject& panel = kit::Panel(root, "Panel", Place::At({0, 0}, {960, 600}));
    kit::Label(panel, "Title", "Privacy Policy", Place::Anchored(kit::kTop, {0, -70}, {860, 80}), 56,
               ui::TextAnchor::MiddleCenter, look::kGold);
    kit::Label(panel, "Message",
               "We show rewarded videos from our ad partners and count how the game is played to make it "
               "better. Please read our privacy policy, then press OK to continue.",
               Place::Anchored(kit::kTop, {0, -220}, {860, 190}), 32);
    kit::Button(panel, "PrivacyButton", "Read Privacy Policy", Place::Anchored(kit::kBottom, {-200, 90}, {380, 104}),
                look::kCalm, kit::Call(controller, &AdsConsentFirstController::PrivacyOpen), 34);
    kit::Button(panel, "OkButton", "OK", Place::Anchored(kit::kBottom, {220, 90}, look::kButton), look::kGo,
                kit::Call(controller, &AdsConsentFirstController::Okbutton), 44);
    root.SetActive(false);
    return root;
}

// Music and interface sounds for the whole run; only the first scene of a run creates them.
void BuildSoundsManager(engine::Engine& e) {
    // Coming back to this scene would otherwise add a second manager with its own music source.
    if (SoundsManager::Get()) return;
    engine::Audio& audio = engine::Audio::Get();
    engine::GameObject& o = e.CreateObject("SoundsManager");
    // Music and effects get separate sources, so the looping track and a short sound can play
    // together with their own settings. Neither starts by itself, as no clip is set on them here.
    auto& music = e.CreateObject("Music", &o).AddComponent<engine::AudioSource>();
    music.SetLoop(true);
    music.playOnAwake = false;
    auto& sound = e.CreateObject("Sound", &o).AddComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    auto& sm = o.AddComponent<SoundsManager>();
    sm.musicSource = &music;
    sm.soundSource = &sound;
    sm.menuBG = audio.FindClip("music_menu");
    // A list with one entry, so 0 is the one valid track index; RunnerMusic uses 0 by default.
    sm.gameBG = {audio.FindClip("music_game")};
    sm.buttonPress = audio.FindClip("button_click");
    sm.GameUIclicks = audio.FindClip("button_click");
    sm.levelComplete = audio.FindClip("level_complete");
    sm.levelFail = audio.FindClip("level_fail");
}

}  // namespace

void BuildFirstScene(engine::Engine& e) {
    engine::Engine::BuildScope build(e);
    kit::Camera(e, "Main Camera", {0, 1, -10}, {0, 0, 0});

    engine::GameObject& controllerObject = e.CreateObject("AdsConsentFirstController");
    auto& controller = controllerObject.AddComponent<AdsConsentFirstController>();

    engine::GameObject& canvas = kit::Canvas(e, "Canvas");
    engine::GameObject& splash = BuildSplash(canvas);
    // Hidden before the controller receives it, so the splash does not show until it is asked for.
    splash.SetActive(false);
    engine::GameObject& privacy = BuildPrivacyPanel(canvas, controller);

    controller.PrivacyPolicypanel = &privacy;
    controller.UserSplash = &splash;
    controller.PrivacyLink = std::string(addresses::PrivacyPolicy);

    BuildSoundsManager(e);
    // The ad manager brings its own canvas, so its panels do not depend on the canvas built above.
    BuildAdManager(e);

    // Device figures in the log, and a clean quit on the system's low-memory warning.
    e.CreateObject("GPULevelChecker").AddComponent<GPULevelChecker>();
}

}  // namespace velmorin
