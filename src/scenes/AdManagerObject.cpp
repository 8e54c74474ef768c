/*
 * Builds the ad manager's object tree: a canvas root, four hidden message panels made by
 * InfoPanel, and the AdmobAdsManager component that receives them. The panels come first because
 * the manager's fields point at their roots. Nothing here shows a panel; the manager holds them
 * for that.
 */
#include "scenes/AdManagerObject.h"

#include <string>

#include "ads/AdSettings.h"
#include "ads/AdmobAdsManager.h"
#include "world/Kit.h"

namespace velmorin {

namespace {

using kit::Place;
namespace look = kit::look;

// Above every scene's own canvases.
constexpr int kAdCanvasOrder = 500;
// Opaque, so the screen underneath does not show through the message.
constexpr engine::Color kBox{0.07f, 0.09f, 0.15f, 1.f};

// The root is what gets switched on and off; the box is where a caller adds further widgets, as
// the reward panel does with its button.
struct Built {
    engine::GameObject& root;
    engine::GameObject& box;
};

// A full-screen panel: a dimmed backdrop that takes the taps, a box with a title and a message.
Built InfoPanel(engine::GameObject& canvas, const std::string& name, const std::string& title,
                              const std::string& message, engine::Color titleColor, float boxHeight = 300.f) {
    engine::GameObject& root = kit::Rect(canvas, name, Place::Stretch());
    // The backdrop is added before the box so that the box is drawn over it.
    kit::Backdrop(root, "Dim");
    engine::GameObject& box = kit::Panel(root, "Box", Place::At({0, 0}, {760, boxHeight}), kBox);
    kit::Label(box, "Title", title, Place::Anchored(kit::kTop, {0, -70}, {700, 80}), 52,
               engine::ui::TextAnchor::MiddleCenter, titleColor);
    kit::Label(box, "Message", message, Place::Anchored(kit::kTop, {0, -170}, {680, 110}), 32);
    root.SetActive(false);
    return {root, box};
}

}  // namespace

engine::GameObject& BuildAdManager(engine::Engine& e) {
    engine::Engine::BuildScope build(e);
    const AdSettings& settings = CurrentAdSettings();

    engine::GameObject& root = kit::Canvas(e, "AdmobAdsManager", kAdCanvasOrder);

    Built loading = InfoPanel(root, "Adbreakloading", "Loading video...",
                              "Your video is on its way. Please wait a moment.", look::kGold);
    Built error = InfoPanel(root, "ErrorPanel", "No Internet Connection", "Connect to the internet and try again.",
                            look::kStop);
    Built noAd = InfoPanel(root, "NoAdPanel", "No Video Available",
                           "There is no video to watch right now. Please try again later.", look::kAccent);
    // The taller box makes room for the button. At 440 high, OK is placed 360 below the top edge,
    // clear of the message at 170; at the default 300 it would be at 220 and run into the text.
    Built reward = InfoPanel(root, "RewardPanel", "Reward Granted!", "Thanks for watching. Enjoy your reward!",
                             look::kGo, 440.f);
    // OK hides the whole root, backdrop included, so the screen underneath takes taps again. The
    // Ref covers the case that the panel is gone by then.
    kit::Button(reward.box, "Close", "OK", Place::Anchored(kit::kBottom, {0, 80}, look::kButton),
                look::kGo, [panel = engine::Ref<engine::GameObject>(reward.root)] {
                    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
                });

    auto& manager = root.AddComponent<AdmobAdsManager>();
    // Test ads until the store build fills in the live ids.
    manager.enableTestAds = true;
    manager.enableRewardedAds = true;
    // The manager gets the roots, not the boxes: hiding a box alone would leave the backdrop
    // blocking the screen.
    manager.Adbreakloading = &loading.root;
    manager.ErrorPanel = &error.root;
    manager.NoAdPanel = &noAd.root;
    manager.RewardPanel = &reward.root;
    manager.AndroidAdmob_ID = settings.live;
    manager.TestAdmob_ID = settings.test;
    manager.applicationId = settings.applicationId;
    return root;
}

}  // namespace velmorin
