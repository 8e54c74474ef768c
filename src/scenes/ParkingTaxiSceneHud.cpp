/*
 * Builds the driving interface on two canvases and points the button actions set here at one
 * Ui_Parking_Taxi component. That component is created first, because the later calls bind to it
 * and the builder then fills its fields with the widgets they return. Pieces needed only at
 * certain moments are built in full and then hidden, so showing one later takes no more than
 * switching its object on. HudParts carries back the pieces that other scene code drives itself.
 * RaceCountdown runs on one of them and restarts whenever its object is enabled.
 */
#include <string>

#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"
#include "state/Coinscounter.h"
#include "scenes/ParkingTaxiSceneParts.h"
#include "world/Build.h"
#include "world/Hud.h"
#include "world/Kit.h"

namespace velmorin::parkingscene {

namespace {

namespace panels = world::hud;
namespace look = kit::look;
using engine::GameObject;
using kit::Place;

void Hide(GameObject& o) { o.SetActive(false); }

}  // namespace

// Refills the clock on each enable, so the same object can serve several starts. The -1 is a
// number Update never computes, which makes its first pass write the text and beep.
void RaceCountdown::OnEnable() {
    left_ = 7.f;
    shown_ = -1;
}

// Rounds the remaining time up to a whole number: 6.98 s left gives 6 + 1 = 7, 0.4 s gives 1, and
// zero or less gives 0, shown as GO!. Text and sound change only when that number differs from the
// last one shown, so a number lasting many frames beeps once. After GO! the number stays 0 and
// nothing more happens, but this component does not hide its object.
void RaceCountdown::Update() {
    left_ -= gameObject().engine().time().deltaTime();
    const int n = left_ > 0 ? static_cast<int>(left_) + 1 : 0;
    if (n == shown_) return;
    shown_ = n;
    if (auto* t = text.Get()) t->text = n > 0 ? std::to_string(n) : std::string("GO!");
    if (auto* beep = GetComponent<engine::AudioSource>()) beep->Play();
}

// Returns plain pointers to the created objects, so they are valid only while those objects live,
// and the same goes for the camera pointer stored in the hud. controlType is handed on to the
// pause panel together with the handler that changes the choice.
HudParts BuildParkingHud(engine::Engine& e, GameObject& vehicleCamera, int controlType) {
    HudParts parts;
    GameObject& canvas = kit::Canvas(e, "ParkingHud", 10);
    auto& hud = canvas.AddComponent<Ui_Parking_Taxi>();
    hud.cam = &vehicleCamera;
    parts.canvas = &canvas;
    parts.ui = &hud;

    // ---- while driving
    GameObject& top = kit::Rect(canvas, "Hud", Place::Stretch());
    parts.panel = &top;
    hud.LevelNumText = panels::LevelBadge(top).value;
    hud.totallevelCash = panels::CoinBadge(top).value;
    auto& glow = kit::Image(top, "PowerParticles", Place::Anchored(kit::kTopLeft, {120, -146}, {250, 120}),
                            {1.f, 0.9f, 0.3f, 0.35f}, "circle");
    auto& glow1 = kit::Image(top, "PowerParticles1", Place::Anchored(kit::kTopLeft, {120, -146}, {300, 150}),
                             {1.f, 1.f, 1.f, 0.2f}, "circle");
    auto& coinIcon = kit::Image(top, "CoinImage", Place::Anchored(kit::kTopLeft, {300, -146}, {70, 70}), look::kGold,
                                "circle");
    // These icons are decoration above the playing area, so they must not catch touches. They
    // start hidden and are handed out through HudParts.
    for (engine::ui::Image* i : {&glow, &glow1, &coinIcon}) {
        i->raycastTarget = false;
        Hide(i->gameObject());
    }
    parts.glow = &glow.gameObject();
    parts.glow1 = &glow1.gameObject();
    parts.coinIcon = &coinIcon.gameObject();

    const panels::Counter timer = panels::TimerBadge(top);
    hud.Timer = timer.panel;
    parts.clock = timer.value;
    auto& pause =
        kit::WayBack(panels::CornerButton(top, "Pause", "pause", 0, kit::Call(hud, &Ui_Parking_Taxi::PauseButton)));
    // Pause starts hidden, unlike Reset below it; the hud keeps the object so that it can be shown
    // later.
    Hide(pause.gameObject());
    hud.Pause = &pause.gameObject();
    panels::ThumbButton(top, "Reset", "restart", kit::Call(hud, &Ui_Parking_Taxi::ResetPosition));

    // The parking progress: a bar that fills while the vehicle settles, under its caption.
    auto& bar = kit::Image(top, "ParkingImage", Place::Anchored(kit::kBottom, {0, 150}, {520, 90}), look::kGo);
    // The fill amount has an effect only on a Filled image. It starts at 0, so the bar is empty
    // when first shown.
    bar.type = engine::ui::ImageType::Filled;
    bar.fillMethod = engine::ui::FillMethod::Horizontal;
    bar.SetFillAmount(0.f);
    bar.raycastTarget = false;
    kit::Label(bar.gameObject(), "Text", "PARKING...", Place::Stretch(6.f), 40);
    // The caption is a child of the bar, so hiding the bar takes the text with it.
    Hide(bar.gameObject());
    hud.ParkingImage = &bar.gameObject();

    // The strike warning under the timer.
    GameObject& strikes =
        kit::Panel(top, "StrikePanel", Place::Anchored(kit::kTop, {0, -150}, {520, 80}), {0.75f, 0.1f, 0.08f, 0.92f});
    hud.StrikeText = &kit::Label(strikes, "Text", "", Place::Stretch(6.f), 40);
    Hide(strikes);
    hud.StrikePanel = &strikes;

    // The big-truck coin flash.
    auto& flash = kit::Image(top, "TriggerParticles", Place::Anchored(kit::kTop, {0, -240}, {220, 220}),
                             {1.f, 0.85f, 0.2f, 0.55f}, "circle");
    flash.raycastTarget = false;
    Hide(flash.gameObject());
    hud.Trigger_Particles = &flash.gameObject();

    // ---- race countdown
    GameObject& counting = kit::Rect(canvas, "Counting", Place::Stretch());
    // The starting text matches the first number RaceCountdown shows.
    auto& number = kit::Label(counting, "Number", "7", Place::At({0, 60}, {400, 260}), 200,
                              engine::ui::TextAnchor::MiddleCenter, look::kGold);
    kit::Label(counting, "Hint", "GET READY", Place::At({0, -110}, {600, 80}), 48);
    auto& countdown = counting.AddComponent<RaceCountdown>();
    countdown.text = &number;
    world::Sound(counting, "countdown_beep", 0.3f);
    Hide(counting);
    parts.counting = &counting;

    // ---- pause, with the driving-control choice
    panels::PauseActions pauseActions;
    pauseActions.resume = kit::Call(hud, &Ui_Parking_Taxi::ResumeButton);
    pauseActions.restart = kit::Call(hud, &Ui_Parking_Taxi::RestartButton);
    pauseActions.home = kit::Call(hud, &Ui_Parking_Taxi::HomeButton);
    pauseActions.freeCoins = kit::Call(hud, &Ui_Parking_Taxi::rewarded_video_Coins);
    // The handler keeps an engine::Ref and tests it on each press, so a press after the hud is
    // gone does nothing. A captured plain pointer would give no such check.
    pauseActions.chooseControl = [ref = engine::Ref<Ui_Parking_Taxi>(hud)](int i) {
        if (Ui_Parking_Taxi* h = ref.Get()) h->SetRCCControls(i);
    };
    const panels::PausePanel pausePanel = panels::BuildPausePanel(canvas, pauseActions, controlType);
    hud.buttonControl = pausePanel.buttonsChoice;
    hud.steeringControl = pausePanel.wheelChoice;
    hud.tiltControl = pausePanel.tiltChoice;
    hud.PausePannel = pausePanel.root;

    // ---- complete
    panels::CompleteActions done;
    done.home = kit::Call(hud, &Ui_Parking_Taxi::HomeButton);
    done.restart = kit::Call(hud, &Ui_Parking_Taxi::RestartButton);
    done.next = kit::Call(hud, &Ui_Parking_Taxi::NextLevelButton);
    done.doubleTotal = kit::Call(hud, &Ui_Parking_Taxi::ShowRewardedDoubleCoins);
    // Both buttons call the same method and differ only in the number: 1 from the coins button, 2
    // from the reward button. Swapping them would double the wrong amount.
    done.doubleCoins = kit::Call(hud, &Ui_Parking_Taxi::ShowRewardedDoubleCoin_levelreward, 1);
    done.doubleReward = kit::Call(hud, &Ui_Parking_Taxi::ShowRewardedDoubleCoin_levelreward, 2);
    const panels::CompletePanel complete = panels::BuildCompletePanel(canvas, done);
    hud.LevelReward = complete.levelReward;
    hud.wincoinstext = complete.coinsCollected;
    hud.Totalcash = complete.total;
    // The wallet at the top counts up to the new balance.
    auto& counter = complete.wallet->AddComponent<Coinscounter>();
    counter.currentText = complete.balance;
    counter.delay = 0.0005f;
    hud.DoubleCoinButton = complete.doubleTotal;
    hud.DoubleLevelCashButton = complete.doubleCoins;
    hud.DoubleLevelRewardButton = complete.doubleReward;
    hud.CompletePannel = complete.root;

    // ---- fail and time's up: skip the level by a video, or 100 coins by a video
    panels::FailActions failActions;
    failActions.moreTime = kit::Call(hud, &Ui_Parking_Taxi::rewarded_video_Coins);
    failActions.skipLevel = kit::Call(hud, &Ui_Parking_Taxi::rewarded_video_Skiplvl);
    failActions.restart = kit::Call(hud, &Ui_Parking_Taxi::RestartButton);
    failActions.home = kit::Call(hud, &Ui_Parking_Taxi::HomeButton);
    const panels::FailPanel fail = panels::BuildFailPanel(canvas, failActions);
    hud.FailReason = fail.reason;
    // The panel's more-time slot is bound to the coin video above, so its caption has to be
    // replaced to match. The slot and its text are both tested, as either may be absent.
    if (fail.moreTime)
        if (auto* t = fail.moreTime->GetComponentInChildren<engine::ui::Text>()) t->text = "+100 COINS";
    hud.FailPannel = fail.root;
    parts.timeUp = panels::Banner(canvas, "TimeUp").value;
    hud.LoadingPannel = &panels::LoadingPanel(canvas);

    // ---- the boarding black-out, over everything
    GameObject& blackCanvas = kit::Canvas(e, "BlackScreenCanvas", 40);
    auto& black = kit::Image(blackCanvas, "Black_Screen", Place::Stretch(), {0, 0, 0, 1});
    // Even at full black the image lets touches through to the HUD beneath it.
    black.raycastTarget = false;
    Hide(black.gameObject());
    parts.blackScreen = &black.gameObject();
    return parts;
}

}  // namespace velmorin::parkingscene
