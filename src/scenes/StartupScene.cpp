/*
 * Puts the start-up components on one root object and draws the loading screen on a separate
 * canvas. Sceneload on the root carries the target scene and its delay, while DummyLoading gets
 * only the label and the fill image, so the bar is not wired to the scene load here.
 */
#include "scenes/StartupScene.h"

#include "frontend/AnalyticsStarter.h"
#include "frontend/DeviceTesting.h"
#include "frontend/DummyLoading.h"
#include "frontend/GameId.h"
#include "frontend/Sceneload.h"
#include "platform/engine/device/Device.h"
#include "world/Kit.h"

namespace velmorin {

namespace {
namespace ui = engine::ui;
using kit::Place;
using engine::GameObject;
namespace look = kit::look;
constexpr engine::Color kBackground{0.05f, 0.09f, 0.18f, 1.f};
}  // namespace

void BuildStartupScene(engine::Engine& e) {
    GameObject& root = e.CreateObject("Startup");
    root.AddComponent<DeviceTesting>();
    root.AddComponent<AnalyticsStarter>();
    root.AddComponent<GameId>().gameid = engine::Device::Identifier();
    auto& next = root.AddComponent<Sceneload>();
    next.Scenename = "MainMenuVelmorin";
    next.Delay = kStartupLoadDelay;

    GameObject& canvas = kit::Canvas(e, "Canvas");
    kit::ScreenBackground(canvas, "Background", kBackground);
    kit::Label(canvas, "Title", "VELMORIN", Place::At({0, 150}, {900, 140}), 120, ui::TextAnchor::MiddleCenter,
               look::kGold);
    kit::Label(canvas, "Subtitle", "POLICE CAR TRANSPORT MISSIONS", Place::At({0, 55}, {900, 50}), 32);

    GameObject& loading = kit::Rect(canvas, "LoadingPanel", Place::Stretch());
    auto& text = kit::Label(loading, "LoadingText", "LOADING", Place::At({0, -90}, {700, 70}), 44,
                            ui::TextAnchor::MiddleCenter);
    kit::Panel(loading, "Bar", Place::At({0, -170}, {760, 34}), look::kPanelLight, "pill");
    // Same place and size as the bar beneath, so the fill covers it exactly. Filled horizontally,
    // an amount of 0.25 shows 190 of the 760 units, and 0 makes the bar start out empty.
    auto& fill = kit::Image(loading, "Fill", Place::At({0, -170}, {760, 34}), look::kAccent, "pill");
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.SetFillAmount(0.f);
    fill.raycastTarget = false;
    auto& dots = loading.AddComponent<DummyLoading>();
    dots.loadingTxt = &text;
    dots.fillImg = &fill;
}

}  // namespace velmorin
