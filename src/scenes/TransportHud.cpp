/*
 * Builds the transport level's screen canvas and wires it to the code that drives it. Buttons are
 * bound to CarTransUiManager, StartEffect or hudlinks, and the widgets those classes work on are
 * stored on hud and effect. What the level's own code needs goes out through the optional parts.
 * Panels are made back to front: driving HUD, intro, pause, success, fail, message, loading.
 * ConnectPickups then hands the pickup widgets to a vehicle's collector, and BuildForkButtons adds
 * the hold-to-move fork controls to the canvas.
 */
#include "scenes/TransportHud.h"

#include "frontend/StartEffect.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/HoldButton.h"
#include "world/Hud.h"
#include "world/Kit.h"
#include "state/CoinsManager.h"
#include "state/Coinscounter.h"
#include "state/newpick.h"
#include "transport/CarTransUiManager.h"
#include "transport/CarTransUiManagerLinks.h"
#include "transport/ForkController.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Vec2;
using kit::Place;
namespace look = kit::look;
namespace ui = engine::ui;
namespace panels = world::hud;

engine::AudioClipPtr Clip(const char* name, float seconds) {
    auto& audio = engine::Audio::Get();
    if (audio.HasClip(name)) return audio.FindClip(name);
    // The sound device loads clips it knows by name; headless runs only need the length.
    return engine::AudioClip::Create(name, seconds);
}

void Hide(GameObject& o) { o.SetActive(false); }

}  // namespace

// Returns the canvas that holds the whole HUD. Both pointers may be null: parts is checked before
// it is filled, and vehicleCamera is only stored on hud here, not used.
GameObject& BuildTransportHud(engine::Engine& e, const TransportHudOptions& options, TransportHudParts* parts,
                              GameObject* vehicleCamera) {
    engine::Engine::BuildScope build(e);
    // Both coin flights below name this template, so it is registered before either is set up.
    kit::RegisterCoinTemplate(e, options.coinTemplate);

    GameObject& canvas = kit::Canvas(e, "TransportHud", 10);
    auto& hud = canvas.AddComponent<CarTransUiManager>();
    hud.PanelCanvas = &canvas;
    hud.cam = vehicleCamera;

    // Not a child of the canvas, and switched off from the start. It is reachable through
    // hud.renderCamera and parts->renderCamera.
    engine::Camera& renderCam = kit::Camera(e, "RenderCamera", {0, 6, -14}, {15, 0, 0}, false);
    Hide(renderCam.gameObject());
    hud.renderCamera = &renderCam.gameObject();

    // ---- the HUD while driving
    GameObject& top = kit::Rect(canvas, "Hud", Place::Stretch());

    hud.LevelNumText = panels::LevelBadge(top).value;
    const panels::Counter coinBadge = panels::CoinBadge(top);
    hud.totallevelCash = coinBadge.value;
    // Pickup feedback, flashed by the vehicle's pickup collector.
    auto& glow = kit::Image(top, "PowerParticles", Place::Anchored(kit::kTopLeft, {120, -146}, {250, 120}),
                            {1.f, 0.9f, 0.3f, 0.35f}, "circle");
    // The pickup images are decoration, so they don't take pointer hits that are meant for
    // controls beneath them.
    glow.raycastTarget = false;
    auto& glow1 = kit::Image(top, "PowerParticles1", Place::Anchored(kit::kTopLeft, {120, -146}, {300, 150}),
                             {1.f, 1.f, 1.f, 0.2f}, "circle");
    glow1.raycastTarget = false;
    auto& coinIcon = kit::Image(top, "CoinImage", Place::Anchored(kit::kTopLeft, {300, -146}, {70, 70}), look::kGold,
                                "circle");
    coinIcon.raycastTarget = false;
    auto& healthIcon = kit::Image(top, "HealthImage", Place::Anchored(kit::kTopLeft, {300, -146}, {70, 70}),
                                  {0.25f, 0.9f, 0.4f, 1.f}, "circle");
    healthIcon.raycastTarget = false;
    // All four start hidden and are then stored on hud, from where ConnectPickups copies them to
    // the vehicle's collector.
    for (GameObject* o : {&glow.gameObject(), &glow1.gameObject(), &coinIcon.gameObject(), &healthIcon.gameObject()})
        Hide(*o);
    hud.powerparticles = &glow.gameObject();
    hud.powerparticles1 = &glow1.gameObject();
    hud.coinimg = &coinIcon.gameObject();
    // A pickup's coins fly from the car (mid-screen, low) into the coin badge.
    GameObject& pickupFlight = kit::Rect(top, "PickupFlight", Place::At({0, -120}, {10, 10}));
    auto& pickupCoins = pickupFlight.AddComponent<CoinsManager>();
    pickupCoins.animatedCoinTemplate = options.coinTemplate;
    // This flight is started by the addCoins callback set in ConnectPickups, not by the object
    // being switched on. The callback asks for 6 coins a time, half of maxCoins.
    pickupCoins.countOnEnable = false;
    pickupCoins.maxCoins = 12;
    pickupCoins.minAnimDuration = 0.45f;
    pickupCoins.maxAnimDuration = 0.8f;
    pickupCoins.easeType = tween::Ease::InQuad;
    pickupCoins.spread = 50.f;
    // The target is the badge's panel, while hud.totallevelCash holds its number: the coins and
    // the count meet in one badge.
    pickupCoins.target = coinBadge.panel;
    hud.pickupCoins = &pickupCoins;
    hud.healthimg = &healthIcon.gameObject();

    auto& enemiesText = *panels::InfoBadge(top, "Enemies", "Enemies: 0").value;
    // The badge is split between two owners: hud gets the whole panel, and the text inside it goes
    // out as parts->timecounterText.
    const panels::Counter timer = panels::TimerBadge(top);
    auto& clock = *timer.value;
    hud.Timer = timer.panel;

    auto& pause = kit::WayBack(panels::CornerButton(top, "Pause", "pause", 0, kit::Call(hud, &CarTransUiManager::PauseButton)));
    Hide(pause.gameObject());
    hud.Pause = &pause.gameObject();
    panels::ThumbButton(top, "Reset", "restart", kit::Call(hud, &CarTransUiManager::ResetPosition));
    hud.ParkingImage = &panels::ParkingImage(top);
    // Handed out through parts, since the guide in it can only be fed once a level exists;
    // BuildTransportGuidance does that.
    const panels::Guidance guidance = panels::BuildGuidance(top);

    // ---- the level intro (the controller's objective panel), under the panels that may open over it
    GameObject& intro = kit::Rect(canvas, "Intro", Place::Stretch());
    // The effect sits on the intro object itself, so hiding the intro switches the effect off with
    // it. Its references are filled in as the widgets are made, the last of them after the covers.
    auto& effect = intro.AddComponent<StartEffect>();
    effect.Levelstatement = options.objectives;
    effect.TypingSpeed = options.typingSpeed;
    effect.t = options.coverSlide;

    auto& objectivePanel = kit::Backdrop(intro, "ObjectivePanel", {0.f, 0.f, 0.f, 0.5f});
    auto& objBox = kit::Panel(objectivePanel, "Box", Place::At({0, 0}, {880, 440}));
    kit::Label(objBox, "Title", "MISSION", Place::Anchored(kit::kTop, {0, -55}, {700, 70}), 52,
               ui::TextAnchor::MiddleCenter, look::kGold);
    auto& objText = kit::Label(objBox, "ObjectiveText", "", Place::At({0, 20}, {780, 200}), 36,
                               ui::TextAnchor::UpperLeft);
    auto& ok = kit::Button(objBox, "Ok", "OK", Place::Anchored(kit::kBottom, {0, 75}, {300, 104}), look::kGo,
                           kit::Call(effect, &StartEffect::DiscriptionOk));
    // Hidden at first and passed to the effect as nextBtn, which leaves it to the effect when the
    // player may go on.
    Hide(ok.gameObject());
    // Silent until something plays it, then looping, so a 1 s clip can last as long as the text
    // takes. The effect gets no pointer to this source, only the panel that carries it.
    auto& typing = objectivePanel.AddComponent<engine::AudioSource>();
    typing.playOnAwake = false;
    typing.SetLoop(true);
    typing.SetClip(Clip("typing", 1.f));

    auto& enginePanel = kit::Rect(intro, "EnginePanel", Place::Stretch());
    auto& start = kit::Button(enginePanel, "StartEngine", "", Place::At({0, -40}, {260, 260}), look::kStop,
                              kit::Call(effect, &StartEffect::StartGame));
    // Used without a null check, so this relies on kit::Button putting its Image on the button's
    // own object. The image starts as a circle, and the effect receives a second sprite name in
    // startSp.
    auto* startImage = start.GetComponent<ui::Image>();
    startImage->sprite = "circle";
    kit::Label(start.gameObject(), "Text", "START\nENGINE", Place::Stretch(20.f), 40);
    auto& hint = kit::Label(enginePanel, "Hint", "Press to start the engine", Place::At({0, 150}, {700, 60}), 36);
    auto& startAnim = start.gameObject().AddComponent<engine::Animator>();
    // Disabled here and handed to the effect, so the button keeps still when its panel first
    // appears.
    startAnim.SetEnabled(false);
    // The objective panel is left showing and this one hidden, which puts the mission text before
    // the engine button.
    Hide(enginePanel);

    // The covers start just off screen, as wide as the screen, and meet in the middle during the swap.
    constexpr engine::Color kCover{0.07f, 0.09f, 0.15f, 1.f};
    auto& topCover = kit::Panel(intro, "TopCover", Place::At({0, 0}, {0, 560}), kCover, "");
    auto& bottomCover = kit::Panel(intro, "BottomCover", Place::At({0, 0}, {0, 560}), kCover, "");
    // For the top cover edge is 1, so it is anchored along the screen's top and its pivot y is 0:
    // its lower side lies on that edge and the rest is above the screen. For the bottom cover edge
    // is 0 and pivot y 1, the mirror image. With anchors from 0 to 1 across, a width delta of 0
    // means full width. Two heights of 560 close a canvas up to 1120 units tall.
    for (auto [cover, edge] : {std::pair{&topCover, 1.f}, std::pair{&bottomCover, 0.f}}) {
        auto& rt = ui::RectOf(*cover);
        rt.SetAnchors({0.f, edge}, {1.f, edge});
        rt.SetPivot({0.5f, 1.f - edge});
        rt.SetSizeDelta({0.f, 560.f});
        rt.SetAnchoredPosition({0.f, 0.f});
    }
    effect.top = &ui::RectOf(topCover);
    effect.bottom = &ui::RectOf(bottomCover);
    effect.ObjectivePanel = &objectivePanel;
    effect.EnginePanel = &enginePanel;
    effect.ObjectiveTxt = &objText;
    effect.startBtn = startImage;
    effect.startSp = "rounded:64";
    effect.anim = &startAnim;
    effect.nextBtn = &ok.gameObject();
    effect.hint = &hint.gameObject();
    // Done after the wiring, so an intro hidden here is complete and can be switched on later
    // through parts->intro.
    if (!options.introActive) Hide(intro);

    // ---- pause panel, with the driving-control choice
    panels::PauseActions pauseActions;
    pauseActions.resume = kit::Call(hud, &CarTransUiManager::ResumeButton);
    pauseActions.restart = kit::Call(hud, &CarTransUiManager::RestartButton);
    pauseActions.home = kit::Call(hud, &CarTransUiManager::HomeButton);
    pauseActions.freeCoins = kit::Call(hud, &CarTransUiManager::rewarded_video_Coins);
    // Written by hand because the panel supplies the index of the chosen control. It holds a Ref,
    // not a plain reference, and does nothing if the Ref is empty.
    pauseActions.chooseControl = [ref = engine::Ref<CarTransUiManager>(hud)](int i) {
        if (CarTransUiManager* h = ref.Get()) h->SetRCCControls(i);
    };
    const panels::PausePanel pausePanel = panels::BuildPausePanel(canvas, pauseActions);
    hud.buttonControl = pausePanel.buttonsChoice;
    hud.steeringControl = pausePanel.wheelChoice;
    hud.tiltControl = pausePanel.tiltChoice;
    hud.PausePannel = pausePanel.root;

    // ---- success panel
    panels::CompleteActions done;
    done.home = kit::Call(hud, &CarTransUiManager::HomeButton);
    done.restart = kit::Call(hud, &CarTransUiManager::RestartButton);
    done.next = kit::Call(hud, &CarTransUiManager::NextLevelButton);
    done.doubleTotal = kit::Call(hud, &CarTransUiManager::ShowRewardedDoubleCoin);
    // The two offers share one method and differ only in the number: 1 for the coins collected, 2
    // for the level reward. Keep each number with its button, as they are stored separately below
    // as DoubleLevelCashButton and DoubleLevelRewardButton.
    done.doubleCoins = kit::Call(hud, &CarTransUiManager::ShowRewardedDoubleCoin_levelreward, 1);
    done.doubleReward = kit::Call(hud, &CarTransUiManager::ShowRewardedDoubleCoin_levelreward, 2);
    const panels::CompletePanel complete = panels::BuildCompletePanel(canvas, done);
    hud.LevelReward = complete.levelReward;
    hud.wincoinstext = complete.coinsCollected;
    hud.Totalcash = complete.total;
    auto& counter = complete.wallet->AddComponent<Coinscounter>();
    counter.currentText = complete.balance;
    counter.delay = 0.0005f;
    hud.DoubleCoinButton = complete.doubleTotal;
    hud.DoubleLevelCashButton = complete.doubleCoins;
    hud.DoubleLevelRewardButton = complete.doubleReward;

    // Coins fly from the offers to the balance when the panel opens.
    GameObject& flight = *complete.coinFlight;
    // Unlike the pickup flight, this one keeps the default countOnEnable and is not stored on hud,
    // as it belongs to the opening of the panel.
    auto& flyer = flight.AddComponent<CoinsManager>();
    flyer.animatedCoinTemplate = options.coinTemplate;
    flyer.target = &complete.balance->gameObject();
    flyer.maxCoins = 24;
    flyer.minAnimDuration = 0.5f;
    flyer.maxAnimDuration = 1.1f;
    flyer.easeType = tween::Ease::InOutQuad;
    flyer.spread = 60.f;
    auto& coinAudio = flight.AddComponent<engine::AudioSource>();
    coinAudio.playOnAwake = false;
    coinAudio.SetClip(Clip("coin", 0.4f));
    flyer.CoinAudio = &coinAudio;
    hud.CompletePannel = complete.root;

    // ---- fail and time's-up panel
    panels::FailActions failActions;
    failActions.moreTime = [] { hudlinks::MoreTimeOffer(); };
    failActions.skipLevel = kit::Call(hud, &CarTransUiManager::rewarded_video_Skiplvl);
    failActions.restart = kit::Call(hud, &CarTransUiManager::RestartButton);
    failActions.home = kit::Call(hud, &CarTransUiManager::HomeButton);
    const panels::FailPanel fail = panels::BuildFailPanel(canvas, failActions);
    hud.FailReason = fail.reason;
    hud.MoreTimeButton = fail.moreTime;
    hud.FailPannel = fail.root;

    // The time-up banner, over the fail panel that opens with it (in the space above its box).
    auto& timeUpText = *panels::Banner(canvas, "TimeUp").value;

    // ---- all enemies down
    const panels::MessagePanel msg =
        panels::BuildMessagePanel(canvas, "ALL ENEMIES DOWN",
                               "The area is clear. Get back to the car and deliver it to the truck.",
                               [] { hudlinks::MessagePanelOk(); });

    // ---- loading
    hud.LoadingPannel = &panels::LoadingPanel(canvas);

    // Filled last, when every widget exists. The addresses point into the scene built above, so
    // they are good only as long as those objects are.
    if (parts) {
        parts->canvas = &canvas;
        parts->ui = &hud;
        parts->timecounterText = &clock;
        parts->TimeUptext = &timeUpText;
        parts->totalenemy = &enemiesText;
        parts->intro = &intro;
        parts->startEffect = &effect;
        parts->msgPanel = msg.root;
        parts->msgTitle = msg.title;
        parts->msgText = msg.text;
        parts->renderCamera = &renderCam.gameObject();
        parts->guidance = guidance;
    }
    return canvas;
}

// Call after BuildTransportHud: the widget references are copied once, so a later change on hud
// does not reach the picker.
void ConnectPickups(newpick& picker, CarTransUiManager& hud) {
    picker.healthimg = hud.healthimg;
    picker.coinimg = hud.coinimg;
    picker.powerparticles = hud.powerparticles;
    picker.powerparticles1 = hud.powerparticles1;
    // The full amount goes to currentcash, but the flight is always 6 coins: a pickup of 50 passes
    // 50 and still shows 6. An empty hud Ref drops the call, while a missing flight only drops the
    // animation.
    picker.addCoins = [ref = engine::Ref<CarTransUiManager>(hud)](int coins) {
        CarTransUiManager* h = ref.Get();
        if (!h) return;
        h->currentcash(coins);
        if (CoinsManager* fly = h->pickupCoins.Get()) fly->AddCoins(fly->transform().position(), 6);
    };
}

// Binds the buttons to this one fork, so it must exist first. Returns the group, which lets a
// caller show or hide all four together.
GameObject& BuildForkButtons(GameObject& canvas, ForkController& fork) {
    engine::Engine::BuildScope build(canvas.engine());
    // Above the pedals on the right, clear of the steering controls and the HUD's corner buttons.
    GameObject& group = kit::Rect(canvas, "ForkButtons", Place::Stretch());
    struct Hold {
        const char* name;
        const char* caption;
        Vec2 pos;
        void (ForkController::*press)();
        void (ForkController::*release)();
    };
    // Each row pairs a press with the Stop method of the same movement. Buttons are 150 by 100, so
    // columns 160 apart leave a gap of 10 and rows 115 apart a gap of 15.
    const Hold holds[] = {
        {"LiftUp", "LIFT\nUP", {-290, 375}, &ForkController::LiftUp, &ForkController::LiftUpStop},
        {"LiftDown", "LIFT\nDOWN", {-290, 260}, &ForkController::LiftDown, &ForkController::LiftDownStop},
        {"Spread", "SPREAD", {-450, 375}, &ForkController::Spread, &ForkController::SpreadStop},
        {"Squeez", "SQUEEZE", {-450, 260}, &ForkController::Squeez, &ForkController::SqueezStop},
    };
    for (const Hold& h : holds) {
        GameObject& o = kit::Panel(group, h.name, Place::Anchored(kit::kBottomRight, h.pos, {150, 100}),
                                   {0.15f, 0.15f, 0.18f, 0.7f}, "rounded:24");
        // A HoldButton reports press and release separately, which an ordinary button with a
        // single action could not do for a movement that lasts while held.
        auto& b = o.AddComponent<ui::HoldButton>();
        // A held control is not a stop for keyboard navigation: Enter on it would press nothing.
        b.navigable = false;
        b.onPress.AddListener(kit::Call(fork, h.press));
        b.onRelease.AddListener(kit::Call(fork, h.release));
        kit::Label(o, "Text", h.caption, Place::Stretch(6.f), 28, ui::TextAnchor::MiddleCenter, look::kGold);
    }
    return group;
}

}  // namespace velmorin
