#include "scenes/TransportHud.h"

#include "frontend/StartEffect.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/HoldButton.h"
#include "scenes/Kit.h"
#include "state/CoinsManager.h"
#include "state/Coinscounter.h"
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

engine::AudioClipPtr Clip(const char* name, float seconds) {
    auto& audio = engine::Audio::Get();
    if (audio.HasClip(name)) return audio.FindClip(name);
    // The sound device loads clips it knows by name; headless runs only need the length.
    return engine::AudioClip::Create(name, seconds);
}

void Hide(GameObject& o) { o.SetActive(false); }

// Rewarded-video offers have a colour of their own.
constexpr engine::Color kOffer{0.56f, 0.32f, 0.88f, 1.f};

/// A caption and a value side by side in a row of a result panel.
ui::Text& ValueRow(GameObject& parent, const std::string& name, const std::string& caption, float y,
                   engine::Color valueColor = look::kText) {
    GameObject& row = kit::Rect(parent, name, Place::At({0, y}, {620, 56}));
    kit::Label(row, "Caption", caption, Place::Anchored(kit::kLeft, {150, 0}, {300, 56}), 34,
               ui::TextAnchor::MiddleLeft);
    return kit::Label(row, "Value", "0", Place::Anchored(kit::kRight, {-130, 0}, {260, 56}), 40,
                      ui::TextAnchor::MiddleRight, valueColor);
}

/// A control-choice button whose first child is its selected mark.
GameObject& ControlChoice(GameObject& parent, const std::string& name, const std::string& caption, float x,
                          CarTransUiManager& hud, int index, bool selected) {
    auto& b = kit::Button(parent, name, caption, Place::At({x, -30}, {210, 100}), look::kCalm,
                          kit::Call(hud, &CarTransUiManager::SetRCCControls, index), 30);
    auto& mark = kit::Panel(b.gameObject(), "Selected", Place::Anchored(kit::kBottom, {0, 12}, {150, 12}), look::kGold,
                            "pill");
    mark.GetComponent<ui::Image>()->raycastTarget = false;
    mark.transform().SetAsFirstSibling();
    mark.SetActive(selected);
    return b.gameObject();
}

void RegisterCoinTemplate(engine::Engine& e, const std::string& name) {
    if (e.scenes().HasTemplate(name)) return;
    e.scenes().RegisterTemplate(name, [](engine::Engine&, GameObject& root) {
        auto& rt = ui::RectOf(root);
        rt.SetSizeDelta({46, 46});
        auto& img = root.AddComponent<ui::Image>();
        img.sprite = "circle";
        img.color = look::kGold;
        img.raycastTarget = false;
    });
}

}  // namespace

GameObject& BuildTransportHud(engine::Engine& e, const TransportHudOptions& options, TransportHudParts* parts,
                              GameObject* vehicleCamera) {
    engine::Engine::BuildScope build(e);
    RegisterCoinTemplate(e, options.coinTemplate);

    GameObject& canvas = kit::Canvas(e, "TransportHud", 10);
    auto& hud = canvas.AddComponent<CarTransUiManager>();
    hud.PanelCanvas = &canvas;
    hud.cam = vehicleCamera;

    engine::Camera& renderCam = kit::Camera(e, "RenderCamera", {0, 6, -14}, {15, 0, 0}, false);
    Hide(renderCam.gameObject());
    hud.renderCamera = &renderCam.gameObject();

    // ---- the HUD while driving
    GameObject& top = kit::Rect(canvas, "Hud", Place::Stretch());

    auto& level = kit::Panel(top, "Level", Place::Anchored(kit::kTopLeft, {120, -56}, {210, 80}));
    kit::Label(level, "Caption", "LEVEL", Place::Anchored(kit::kLeft, {62, 0}, {110, 60}), 28,
               ui::TextAnchor::MiddleLeft, look::kGold);
    hud.LevelNumText = &kit::Label(level, "LevelNumText", "1", Place::Anchored(kit::kRight, {-44, 0}, {80, 70}), 44,
                                   ui::TextAnchor::MiddleCenter);

    auto& coins = kit::Panel(top, "Coins", Place::Anchored(kit::kTopLeft, {120, -146}, {210, 80}));
    kit::Image(coins, "Icon", Place::Anchored(kit::kLeft, {40, 0}, {48, 48}), look::kGold, "circle");
    hud.totallevelCash = &kit::Label(coins, "CoinsText", "0", Place::Anchored(kit::kRight, {-70, 0}, {130, 70}), 40,
                                     ui::TextAnchor::MiddleRight);
    // Pickup feedback, flashed by the vehicle's pickup collector.
    auto& glow = kit::Image(top, "PowerParticles", Place::Anchored(kit::kTopLeft, {120, -146}, {250, 120}),
                            {1.f, 0.9f, 0.3f, 0.35f}, "circle");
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
    for (GameObject* o : {&glow.gameObject(), &glow1.gameObject(), &coinIcon.gameObject(), &healthIcon.gameObject()})
        Hide(*o);
    hud.powerparticles = &glow.gameObject();
    hud.powerparticles1 = &glow1.gameObject();
    hud.coinimg = &coinIcon.gameObject();
    hud.healthimg = &healthIcon.gameObject();

    auto& enemies = kit::Panel(top, "Enemies", Place::Anchored(kit::kTopLeft, {145, -236}, {260, 72}));
    auto& enemiesText = kit::Label(enemies, "EnemiesText", "Enemies: 0", Place::Stretch(6.f), 32);

    auto& timer = kit::Panel(top, "Timer", Place::Anchored(kit::kTop, {0, -56}, {240, 84}));
    auto& clock = kit::Label(timer, "TimerText", "00:00", Place::Stretch(4.f), 50, ui::TextAnchor::MiddleCenter);
    Hide(timer);
    hud.Timer = &timer;

    auto& pause = kit::WayBack(kit::IconButton(top, "Pause", "pause", Place::Anchored(kit::kTopRight, {-80, -70}, look::kSmallButton),
                                  look::kPanelLight, kit::Call(hud, &CarTransUiManager::PauseButton)));
    Hide(pause.gameObject());
    hud.Pause = &pause.gameObject();
    // Within reach of the right thumb, above the handbrake.
    kit::IconButton(top, "Reset", "restart", Place::Anchored(kit::kBottomRight, {-100, 420}, {100, 100}),
                    look::kPanelLight, kit::Call(hud, &CarTransUiManager::ResetPosition));

    auto& parking = kit::Panel(top, "ParkingImage", Place::Anchored(kit::kBottom, {0, 150}, {520, 90}), look::kGo);
    kit::Label(parking, "Text", "PARKING...", Place::Stretch(6.f), 40);
    Hide(parking);
    hud.ParkingImage = &parking;

    // ---- the level intro (the controller's objective panel), under the panels that may open over it
    GameObject& intro = kit::Rect(canvas, "Intro", Place::Stretch());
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
    Hide(ok.gameObject());
    auto& typing = objectivePanel.AddComponent<engine::AudioSource>();
    typing.playOnAwake = false;
    typing.SetLoop(true);
    typing.SetClip(Clip("typing", 1.f));

    auto& enginePanel = kit::Rect(intro, "EnginePanel", Place::Stretch());
    auto& start = kit::Button(enginePanel, "StartEngine", "", Place::At({0, -40}, {260, 260}), look::kStop,
                              kit::Call(effect, &StartEffect::StartGame));
    auto* startImage = start.GetComponent<ui::Image>();
    startImage->sprite = "circle";
    kit::Label(start.gameObject(), "Text", "START\nENGINE", Place::Stretch(20.f), 40);
    auto& hint = kit::Label(enginePanel, "Hint", "Press to start the engine", Place::At({0, 150}, {700, 60}), 36);
    auto& startAnim = start.gameObject().AddComponent<engine::Animator>();
    startAnim.SetEnabled(false);
    Hide(enginePanel);

    // The covers start just off screen, as wide as the screen, and meet in the middle during the swap.
    constexpr engine::Color kCover{0.07f, 0.09f, 0.15f, 1.f};
    auto& topCover = kit::Panel(intro, "TopCover", Place::At({0, 0}, {0, 560}), kCover, "");
    auto& bottomCover = kit::Panel(intro, "BottomCover", Place::At({0, 0}, {0, 560}), kCover, "");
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
    if (!options.introActive) Hide(intro);

    // ---- pause panel, with the driving-control choice
    auto& pausePanel = kit::Backdrop(canvas, "PausePanel");
    auto& pauseBox = kit::Panel(pausePanel, "Box", Place::At({0, 0}, {820, 660}));
    kit::Label(pauseBox, "Title", "PAUSED", Place::Anchored(kit::kTop, {0, -50}, {600, 80}), 60);
    kit::WayBack(kit::Button(pauseBox, "Resume", "RESUME", Place::At({0, 180}, {360, 100}), look::kGo,
                kit::Call(hud, &CarTransUiManager::ResumeButton)));
    kit::Button(pauseBox, "Restart", "RESTART", Place::At({-190, 65}, {340, 100}), look::kAccent,
                kit::Call(hud, &CarTransUiManager::RestartButton));
    kit::Button(pauseBox, "Home", "HOME", Place::At({190, 65}, {340, 100}), look::kCalm,
                kit::Call(hud, &CarTransUiManager::HomeButton));
    auto& controls = kit::Rect(pauseBox, "Controls", Place::At({0, -80}, {760, 200}));
    kit::Label(controls, "Caption", "DRIVING CONTROLS", Place::At({0, 40}, {600, 50}), 32, ui::TextAnchor::MiddleCenter,
               look::kGold);
    hud.buttonControl = &ControlChoice(controls, "ButtonsControl", "BUTTONS", -240, hud, 0, true);
    hud.steeringControl = &ControlChoice(controls, "SteeringControl", "WHEEL", 0, hud, 1, false);
    hud.tiltControl = &ControlChoice(controls, "TiltControl", "TILT", 240, hud, 2, false);
    kit::Button(pauseBox, "FreeCoins", "+100 COINS", Place::Anchored(kit::kBottom, {0, 70}, {320, 96}), kOffer,
                kit::Call(hud, &CarTransUiManager::rewarded_video_Coins), 32);
    Hide(pausePanel);
    hud.PausePannel = &pausePanel;

    // ---- success panel
    auto& complete = kit::Backdrop(canvas, "CompletePanel");
    auto& box = kit::Panel(complete, "Box", Place::At({0, -40}, {900, 580}));
    kit::Label(box, "Title", "LEVEL COMPLETE!", Place::Anchored(kit::kTop, {0, -55}, {800, 80}), 60,
               ui::TextAnchor::MiddleCenter, look::kGold);
    hud.LevelReward = &ValueRow(box, "LevelReward", "Level reward", 150);
    hud.wincoinstext = &ValueRow(box, "CoinsCollected", "Coins collected", 92);
    hud.Totalcash = &ValueRow(box, "Total", "Total", 34, look::kGold);
    auto& wallet = kit::Panel(complete, "Balance", Place::Anchored(kit::kTopRight, {-160, -56}, {260, 80}), look::kPanelLight);
    kit::Image(wallet, "Icon", Place::Anchored(kit::kLeft, {44, 0}, {52, 52}), look::kGold, "circle");
    auto& balance = kit::Label(wallet, "Value", "0", Place::Anchored(kit::kRight, {-85, 0}, {150, 70}), 40,
                               ui::TextAnchor::MiddleRight, look::kGold);
    auto& counter = wallet.AddComponent<Coinscounter>();
    counter.currentText = &balance;
    counter.delay = 0.0005f;

    auto& offers = kit::Rect(box, "Offers", Place::At({0, -65}, {860, 104}));
    auto& x2Total = kit::Button(offers, "DoubleCoins", "x2 TOTAL", Place::At({-285, 0}, {270, 100}), kOffer,
                                kit::Call(hud, &CarTransUiManager::ShowRewardedDoubleCoin), 32);
    auto& x2Coins = kit::Button(offers, "DoubleLevelCash", "x2 COINS", Place::At({0, 0}, {270, 100}), kOffer,
                                kit::Call(hud, &CarTransUiManager::ShowRewardedDoubleCoin_levelreward, 1), 32);
    auto& x2Reward = kit::Button(offers, "DoubleLevelReward", "x2 REWARD", Place::At({285, 0}, {270, 100}),
                                 kOffer, kit::Call(hud, &CarTransUiManager::ShowRewardedDoubleCoin_levelreward, 2),
                                 32);
    hud.DoubleCoinButton = &x2Total.gameObject();
    hud.DoubleLevelCashButton = &x2Coins.gameObject();
    hud.DoubleLevelRewardButton = &x2Reward.gameObject();

    auto& actions = kit::Rect(box, "Actions", Place::Anchored(kit::kBottom, {0, 72}, {860, 110}));
    kit::Button(actions, "Home", "HOME", Place::At({-285, 0}, {260, 104}), look::kCalm,
                kit::Call(hud, &CarTransUiManager::HomeButton));
    kit::Button(actions, "Restart", "RESTART", Place::At({0, 0}, {260, 104}), look::kAccent,
                kit::Call(hud, &CarTransUiManager::RestartButton));
    kit::Button(actions, "Next", "NEXT", Place::At({285, 0}, {260, 104}), look::kGo,
                kit::Call(hud, &CarTransUiManager::NextLevelButton));

    // Coins fly from the offers to the balance when the panel opens.
    auto& flight = kit::Rect(box, "CoinFlight", Place::At({180, 34}, {10, 10}));
    auto& flyer = flight.AddComponent<CoinsManager>();
    flyer.animatedCoinTemplate = options.coinTemplate;
    flyer.target = &balance.gameObject();
    flyer.maxCoins = 24;
    flyer.minAnimDuration = 0.5f;
    flyer.maxAnimDuration = 1.1f;
    flyer.easeType = tween::Ease::InOutQuad;
    flyer.spread = 60.f;
    auto& coinAudio = flight.AddComponent<engine::AudioSource>();
    coinAudio.playOnAwake = false;
    coinAudio.SetClip(Clip("coin", 0.4f));
    flyer.CoinAudio = &coinAudio;
    Hide(complete);
    hud.CompletePannel = &complete;

    // ---- fail and time's-up panel
    auto& fail = kit::Backdrop(canvas, "FailPanel");
    auto& failBox = kit::Panel(fail, "Box", Place::At({0, 0}, {820, 480}));
    kit::Label(failBox, "Title", "MISSION FAILED", Place::Anchored(kit::kTop, {0, -60}, {700, 80}), 60,
               ui::TextAnchor::MiddleCenter, look::kStop);
    hud.FailReason = &kit::Label(failBox, "Reason", "", Place::At({0, 118}, {740, 52}), 34);
    auto& moreTime = kit::Button(failBox, "MoreTime", "+30 SECONDS", Place::At({-190, 30}, {340, 104}), kOffer,
                                 [] { hudlinks::MoreTimeOffer(); }, 32);
    hud.MoreTimeButton = &moreTime.gameObject();
    kit::Button(failBox, "SkipLevel", "SKIP LEVEL", Place::At({190, 30}, {340, 104}), kOffer,
                kit::Call(hud, &CarTransUiManager::rewarded_video_Skiplvl), 32);
    kit::Button(failBox, "Restart", "RESTART", Place::At({-190, -120}, {340, 104}), look::kAccent,
                kit::Call(hud, &CarTransUiManager::RestartButton));
    kit::Button(failBox, "Home", "HOME", Place::At({190, -120}, {340, 104}), look::kCalm,
                kit::Call(hud, &CarTransUiManager::HomeButton));
    Hide(fail);
    hud.FailPannel = &fail;

    // The time-up banner, over the fail panel that opens with it (in the space above its box).
    auto& banner = kit::Panel(canvas, "TimeUp", Place::Anchored(kit::kTop, {0, -62}, {620, 90}), look::kStop);
    auto& timeUpText = kit::Label(banner, "TimeUpText", "", Place::Stretch(6.f), 42);
    Hide(banner);

    // ---- all enemies down
    auto& msg = kit::Backdrop(canvas, "MessagePanel");
    auto& msgBox = kit::Panel(msg, "Box", Place::At({0, 0}, {760, 420}));
    kit::Label(msgBox, "Title", "ALL ENEMIES DOWN", Place::Anchored(kit::kTop, {0, -60}, {700, 80}), 52,
               ui::TextAnchor::MiddleCenter, look::kGo);
    kit::Label(msgBox, "Text", "The area is clear. Get back to the car and deliver it to the truck.",
               Place::At({0, 10}, {660, 120}), 32);
    kit::Button(msgBox, "Ok", "OK", Place::Anchored(kit::kBottom, {0, 80}, {300, 104}), look::kGo,
                [panel = engine::Ref<GameObject>(&msg)] {
                    if (auto* p = panel.Get()) p->SetActive(false);
                    hudlinks::MessagePanelOk();
                });
    Hide(msg);

    // ---- loading
    auto& loading = kit::Backdrop(canvas, "LoadingPanel", {0.04f, 0.05f, 0.08f, 1.f});
    kit::Label(loading, "Text", "LOADING...", Place::At({0, 0}, {700, 100}), 64);
    Hide(loading);
    hud.LoadingPannel = &loading;

    if (parts) {
        parts->canvas = &canvas;
        parts->ui = &hud;
        parts->timecounterText = &clock;
        parts->TimeUptext = &timeUpText;
        parts->totalenemy = &enemiesText;
        parts->intro = &intro;
        parts->startEffect = &effect;
        parts->msgPanel = &msg;
        parts->renderCamera = &renderCam.gameObject();
    }
    return canvas;
}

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
    const Hold holds[] = {
        {"LiftUp", "LIFT\nUP", {-290, 375}, &ForkController::LiftUp, &ForkController::LiftUpStop},
        {"LiftDown", "LIFT\nDOWN", {-290, 260}, &ForkController::LiftDown, &ForkController::LiftDownStop},
        {"Spread", "SPREAD", {-450, 375}, &ForkController::Spread, &ForkController::SpreadStop},
        {"Squeez", "SQUEEZE", {-450, 260}, &ForkController::Squeez, &ForkController::SqueezStop},
    };
    for (const Hold& h : holds) {
        GameObject& o = kit::Panel(group, h.name, Place::Anchored(kit::kBottomRight, h.pos, {150, 100}),
                                   {0.15f, 0.15f, 0.18f, 0.7f}, "rounded:24");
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
