/*
 * Mirrors the network's video on screen as a canvas of its own, built when a video appears and
 * destroyed once it is gone. OnFrameEnd polls shownAd each frame and is the one place that builds,
 * updates or removes the panel. The buttons only report taps to the network, so a closed video
 * leaves the screen at the next OnFrameEnd that finds none.
 */
#include "platform/ads_sdk/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace ads {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
// Equal anchors pin the box to one point with `size` as its size; anchors from {0, 0} to {1, 1}
// with a zero size stretch it over the parent.
GameObject& Box(engine::Engine& e, GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                Vec2 size) {
    GameObject& o = e.CreateObject(name, &parent);
    auto& rt = ui::RectOf(o);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return o;
}

ui::Text& Caption(engine::Engine& e, GameObject& parent, const char* name, const std::string& text, int size,
                  Color color) {
    GameObject& o = Box(e, parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& t = o.AddComponent<ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = ui::TextAnchor::MiddleCenter;
    t.color = color;
    // Captions let taps through, so that pressing the "X" reaches the close button under it.
    t.raycastTarget = false;
    return t;
}
}  // namespace

AdOverlay::~AdOverlay() = default;

void AdOverlay::Build() {
    engine::Engine& e = engine_;
    engine::Engine::BuildScope scope(e);
    GameObject& root = e.CreateObject("AdOverlay");
    root.SurviveLoads();
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.referenceResolution = {1280.f, 720.f};

    // The "video": a dark screen that takes every tap, so nothing of the game below can be pressed.
    GameObject& video = Box(e, root, "Video", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    video.AddComponent<ui::Image>().color = {0.02f, 0.03f, 0.06f, 1.f};
    // The listener captures nothing and looks up the network at the moment of the tap, so it holds
    // no pointer that could go stale.
    video.AddComponent<ui::Button>().onClick.AddListener([] { AdNetwork::Current().ClickShownAd(); });
    Caption(e, video, "Title", "Rewarded video", 56, {1, 1, 1, 1});
    GameObject& counter = Box(e, root, "Countdown", {0.5f, 0}, {0.5f, 0}, {0, 110}, {900, 80});
    countdown_ = &Caption(e, counter, "Text", "", 40, {1.f, 0.84f, 0.2f, 1.f});

    GameObject& close = Box(e, root, "Close", {1, 1}, {1, 1}, {-80, -80}, {110, 110});
    close.AddComponent<ui::Image>().color = {0.86f, 0.24f, 0.22f, 1.f};
    close.GetComponent<ui::Image>()->sprite = "circle";
    close.AddComponent<ui::Button>().onClick.AddListener([] { AdNetwork::Current().CloseShownAd(); });
    Caption(e, close, "Text", "X", 52, {1, 1, 1, 1});
    closeButton_ = &close;
    root_ = &root;
    // No countdown value equals -1, so the first pass after a build always writes the text,
    // whatever number the previous video ended on.
    shownSeconds_ = -1;
}

void AdOverlay::OnFrameEnd() {
    // FindSystem may give null, and then there is simply no video: the overlay does not create a
    // network just to poll it.
    AdNetwork* network = engine_.FindSystem<AdNetwork>();
    const auto view = network ? network->shownAd() : std::nullopt;
    if (!view) {
        if (GameObject* r = root_.Get()) engine_.DestroyImmediate(r);
        // Cleared so that the next video builds a fresh panel.
        root_.Reset();
        return;
    }
    if (!root_) Build();
    // Rounded up, so 27.5 s left reads 28 and 0.4 s reads 1. The text is rebuilt only when this
    // number changes, not every frame.
    const int seconds = view->ended ? 0 : static_cast<int>(std::ceil(view->secondsLeft));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (ui::Text* t = countdown_.Get())
            t->text = view->ended ? "Reward earned - close the video"
                                  : "Reward in " + std::to_string(seconds) + " s - closing now gives no reward";
    }
}

}  // namespace ads
