/*
 * Builds the offroad mode's canvas in one pass and hands its pieces to a UiManager_Offroad
 * component on that same canvas. The manager is added before the widgets because the button
 * callbacks bind to it and its fields receive the panels and texts as they are made. The returned
 * parts give the caller the canvas, the manager and two texts, the clock and the time-up message,
 * which are not stored in the manager here.
 */
#include "scenes/OffroadHud.h"

#include "offroad/UiManager_Offroad.h"
#include "platform/engine/ui/Image.h"
#include "state/Constants.h"
#include "world/Build.h"
#include "world/Hud.h"
#include "world/Kit.h"

namespace velmorin {

namespace {

using engine::GameObject;
using kit::Place;
namespace look = kit::look;
namespace ui = engine::ui;
namespace panels = world::hud;

// A null root or an unknown path is skipped silently, so if a panel builder renames a child, that
// child stays visible and nothing reports it.
void HideChild(GameObject* root, const char* path) {
    if (!root) return;
    if (engine::Transform* t = root->transform().Find(path)) t->gameObject().SetActive(false);
}

}  // namespace

OffroadHudParts BuildOffroadHud(engine::Engine& e, GameObject* vehicleCamera) {
    OffroadHudParts parts;
    GameObject& canvas = kit::Canvas(e, "OffroadHud", 10);
    auto& hud = canvas.AddComponent<UiManager_Offroad>();
    hud.cam = vehicleCamera;
    world::Sound(canvas, "button_click", 0.15f);
    hud.audio = &canvas;

    GameObject& top = kit::Rect(canvas, "Hud", Place::Stretch());
    hud.LevelNumText = panels::LevelBadge(top).value;
    hud.totallevelCash = panels::CoinBadge(top).value;
    const panels::Counter timer = panels::TimerBadge(top);
    hud.Timer = timer.panel;
    // The button starts hidden; its object is kept in `hud.Pause` so that it can be switched on
    // later.
    auto& pause = kit::WayBack(panels::CornerButton(top, "Pause", "pause", 0, kit::Call(hud, &UiManager_Offroad::PauseButton)));
    pause.gameObject().SetActive(false);
    hud.Pause = &pause.gameObject();
    panels::ThumbButton(top, "Reset", "restart", kit::Call(hud, &UiManager_Offroad::ResetPosition));

    // The parking progress: a bar that fills over the wait, under the strip's caption.
    GameObject& parking = panels::ParkingImage(top);
    auto& fill = kit::Image(parking, "Fill", Place::Stretch(6.f), {1.f, 1.f, 1.f, 0.35f}, "rounded:18");
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    // The bar starts empty, and its fill amount is what shows progress. With raycasts off it takes
    // no pointer input meant for something beneath it.
    fill.SetFillAmount(0.f);
    fill.raycastTarget = false;
    // Siblings draw in order, so the fill, created after the caption, must move to the front of
    // the list to stay behind the text.
    fill.transform().SetAsFirstSibling();
    hud.ParkingImage = &parking;

    // The start effect: the level's number and what to do, for the first seconds.
    GameObject& start = kit::Panel(top, "StartEffect", Place::Anchored(kit::kTop, {0, -210}, {760, 150}),
                                   {0.07f, 0.09f, 0.15f, 0.85f});
    kit::Label(start, "Title", "OFFROAD", Place::Anchored(kit::kTop, {0, -40}, {700, 60}), 48,
               ui::TextAnchor::MiddleCenter, look::kGold);
    kit::Label(start, "Text", "Drive to the green flag before the clock runs out",
               Place::Anchored(kit::kBottom, {0, 40}, {720, 50}), 30);
    start.SetActive(false);
    hud.starteffect = &start;

    panels::PauseActions pauseActions;
    pauseActions.resume = kit::Call(hud, &UiManager_Offroad::ResumeButton);
    pauseActions.restart = kit::Call(hud, &UiManager_Offroad::RestartButton);
    pauseActions.home = kit::Call(hud, &UiManager_Offroad::HomeButton);
    hud.PausePannel = panels::BuildPausePanel(canvas, pauseActions).root;

    // The mode pays no coins: the panel shows the level's collected coins and no doubling offers.
    panels::CompleteActions done;
    done.home = kit::Call(hud, &UiManager_Offroad::HomeButton);
    done.restart = kit::Call(hud, &UiManager_Offroad::RestartButton);
    done.next = kit::Call(hud, &UiManager_Offroad::NextLevelButton);
    const panels::CompletePanel complete = panels::BuildCompletePanel(canvas, done);
    // The loop skips null entries, so a complete panel built without one of these offers is
    // accepted.
    for (GameObject* offer : {complete.doubleTotal, complete.doubleCoins, complete.doubleReward})
        if (offer) offer->SetActive(false);
    // Cash is read once, while the HUD is built; this text does not follow later changes by
    // itself.
    complete.balance->text = std::to_string(Constants::Getprefs("Cash"));
    hud.wincoinstext = complete.coinsCollected;
    hud.wincoinstext1 = complete.total;
    hud.CompletePannel = complete.root;
    hud.comp = complete.box;
    // Parented to the panel's box, so it appears and disappears with it. The text is empty until
    // the manager's field is used to fill it.
    hud.finishTime = &kit::Label(*complete.box, "FinishTime", "", Place::At({0, -65}, {800, 60}), 38,
                                 ui::TextAnchor::MiddleCenter, look::kGo);

    panels::FailActions failActions;
    failActions.restart = kit::Call(hud, &UiManager_Offroad::RestartButton);
    failActions.home = kit::Call(hud, &UiManager_Offroad::HomeButton);
    const panels::FailPanel fail = panels::BuildFailPanel(canvas, failActions);
    // No rewarded offers in this mode's fail panel: restart or home.
    HideChild(fail.root, "Box/MoreTime");
    HideChild(fail.root, "Box/SkipLevel");
    hud.failReason = fail.reason;
    hud.FailPannel = fail.root;

    parts.timeUp = panels::Banner(canvas, "TimeUp").value;
    parts.canvas = &canvas;
    parts.ui = &hud;
    // The caller gets the text inside the timer badge, while `hud.Timer` holds the panel around
    // it.
    parts.clock = timer.value;
    return parts;
}

}  // namespace velmorin
