// The runner scene's interface: the intro's hints and skip button, the fade, the start screen, the
// in-game score and pause button, the pause, victory and game-over panels and the car shop.
#include <string>

#include "platform/engine/PrefStore.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/ui/HoldButton.h"
#include "platform/engine/ui/Image.h"
#include "runner/KRTAnimateUI.h"
#include "runner/KRTGameController.h"
#include "runner/KRTLoadLevel.h"
#include "runner/KRTPlaySound.h"
#include "runner/KRTPlayer.h"
#include "runner/KRTSelectButton.h"
#include "runner/KRTShop.h"
#include "runner/KRTSkipIntro.h"
#include "runner/KRTTextByPlatform.h"
#include "runner/KRTToggleSound.h"
#include "runner/PathFollow.h"
#include "world/Kit.h"
#include "scenes/RunnerScene.h"
#include "scenes/RunnerSceneParts.h"
#include "state/SoundsManager.h"

namespace velmorin::runner_scene {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using kit::Place;
namespace look = kit::look;

constexpr Color kClear{0, 0, 0, 0};

// Makes a click action that switches one object on or off. The object is held as a Ref and tested
// at the click, so a click after it is destroyed does nothing.
std::function<void()> Show(GameObject& o, bool on) {
    return [ref = engine::Ref<GameObject>(o), on] {
        if (ref) ref->SetActive(on);
    };
}

/// A pop-in on real time (panels that show while the game is paused).
void PopIn(GameObject& base) {
    base.AddComponent<engine::Animation>().playAutomatically = false;
    auto clip = engine::AnimationClip::Create("PanelPop", 0.3f);
    // From 0.6 size the panel overshoots to 1.06 at 0.18 s and settles at 1 at 0.3 s. The last key
    // has to be 1, or the panel would stay scaled after the pop.
    clip->Scale("", {{0.f, {0.6f, 0.6f, 1}}, {0.18f, {1.06f, 1.06f, 1}}, {0.3f, {1, 1, 1}}}, engine::KeyInterpolation::Smooth);
    auto& anim = base.AddComponent<KRTAnimateUI>();
    anim.animationObject = base.GetComponent<engine::Animation>();
    anim.introAnimation = clip;
}

/// A button of the game's look that also clicks through the game's sound manager.
ui::Button& SoundButton(GameObject& parent, const std::string& name, const std::string& caption, const Place& place,
                   Color color, std::function<void()> onClick = {}, int fontSize = 38) {
    // The caller's action goes in at creation and the click sound is added after it. Callers that
    // leave onClick empty add their action to the returned button later.
    ui::Button& b = kit::Button(parent, name, caption, place, color, std::move(onClick), fontSize);
    b.onClick.AddListener(PlayButtonSound);
    return b;
}

// Puts a scene loader on `o`, here the button that triggers it, and returns it without starting
// anything. The caller decides what a click does by wiring RestartLevel or LoadLevel to it.
KRTLoadLevel& Loader(GameObject& o, const std::string& scene) {
    auto& load = o.AddComponent<KRTLoadLevel>();
    load.levelName = scene;
    load.loadDelay = 0.6f;
    load.soundLoad = nullptr;
    load.transition = "RunnerFade";
    return load;
}

// Draws the text twice: first a dark copy moved 3 right and 3 down, then the coloured label, which
// lies on top as the later sibling. The reference returned is the front label; the copy is an
// object of its own.
ui::Text& Shadowed(GameObject& parent, const std::string& name, const std::string& text, const Place& place, int size,
                   Color color = look::kText) {
    auto& shadow = kit::Label(parent, name + "Shadow", text, Place{place.anchor, place.pos + Vec2(3, -3), place.size}, size,
                              ui::TextAnchor::MiddleCenter, {0, 0, 0, 0.35f});
    shadow.fontStyle = ui::FontStyle::Bold;
    auto& t = kit::Label(parent, name, text, place, size, ui::TextAnchor::MiddleCenter, color);
    t.fontStyle = ui::FontStyle::Bold;
    return t;
}

/// A result panel (victory or game over) with the two score texts and its buttons.
GameObject& ResultPanel(engine::Engine& e, Parts& parts, GameObject& shop, const std::string& name,
                        const std::string& title, Color titleColor) {
    // The canvas is returned still active; BuildRunnerInterface hides it once both panels are
    // built. Its order of 20 lies below the shop's 30, so the shop opens over the panel.
    GameObject& canvas = kit::Canvas(e, name, 20);
    kit::Backdrop(canvas, "Dim");
    GameObject& base = kit::Panel(canvas, "Base", Place::At({0, 0}, {620, 560}));
    kit::Label(base, "Title", title, Place::Anchored(kit::kTop, {0, -60}, {560, 90}), 66, ui::TextAnchor::MiddleCenter, titleColor)
        .fontStyle = ui::FontStyle::Bold;
    kit::Label(base, "TextScore", "SCORE 0", Place::Anchored(kit::kTop, {0, -140}, {560, 60}), 44);
    kit::Label(base, "TextHighScore", "HIGH SCORE 0", Place::Anchored(kit::kTop, {0, -195}, {560, 46}), 32,
               ui::TextAnchor::MiddleCenter, look::kGold);
    // The car model the run reached.
    GameObject& models = kit::Rect(base, "Models", Place::Anchored(kit::kTop, {0, -270}, {560, 70}));
    auto& reached = models.AddComponent<KRTPlaySound>();
    reached.playOnStart = false;
    // The five chips lie on the same spot, all hidden, and are added in model order, so entry m of
    // carObjects is model m.
    for (int m = 0; m < 5; ++m) {
        GameObject& chip = kit::Panel(models, std::string("Model") + std::to_string(m), Place::At({0, 0}, {300, 64}),
                                      PaintOf(parts.chosenCar, m), "pill");
        const Color c = PaintOf(parts.chosenCar, m);
        // The text colour follows the paint's brightness, taken as the sum of its channels: 0.9 +
        // 0.8 + 0.6 = 2.3 is above 2.1 and gets dark text, 0.2 + 0.3 + 0.8 = 1.3 gets the light
        // one.
        kit::Label(chip, "Name", std::string("CAR ") + ModelName(m), Place::Stretch(), 30, ui::TextAnchor::MiddleCenter,
                   c.r + c.g + c.b > 2.1f ? look::kTextDark : look::kText);
        chip.SetActive(false);
        reached.carObjects.emplace_back(chip);
    }
    auto& restart = SoundButton(base, "Restart", "RESTART", Place::Anchored(kit::kBottom, {0, 170}, {420, 100}), look::kGo,
                                kit::Call(*parts.controller, &KRTGameController::Restart), 44);
    // Keys and pad do what the controller says here (confirm restarts, cancel leaves), so only RESTART
    // takes part in navigation.
    SoundButton(base, "Shop", "SHOP", Place::Anchored(kit::kBottom, {-110, 62}, {200, 88}), look::kCalm, Show(shop, true), 36)
        .navigable = false;
    SoundButton(base, "Menu", "MENU", Place::Anchored(kit::kBottom, {110, 62}, {200, 88}), look::kStop,
                kit::Call(*parts.controller, &KRTGameController::MainMenu), 36)
        .navigable = false;
    base.AddComponent<KRTSelectButton>().selectedButton = &restart.gameObject();
    PopIn(base);
    return canvas;
}

// Fills a canvas made by the caller, because the result panels and the start screen need that
// canvas for their SHOP buttons. Hiding it is left to the caller.
void BuildShop(GameObject& shopCanvas, const Parts& parts) {
    kit::Backdrop(shopCanvas, "Dim", {0, 0, 0, 0.75f});
    GameObject& base = kit::Panel(shopCanvas, "Base", Place::At({0, 0}, {1040, 600}));
    kit::Label(base, "Title", "CAR SHOP", Place::Anchored(kit::kTop, {0, -56}, {600, 80}), 60, ui::TextAnchor::MiddleCenter,
               look::kGold)
        .fontStyle = ui::FontStyle::Bold;
    auto& money = kit::Label(base, "Money", "0$", Place::Anchored(kit::kTopRight, {-140, -56}, {240, 60}), 40,
                             ui::TextAnchor::MiddleRight, look::kGold);
    auto& shop = base.AddComponent<KRTShop>();
    shop.moneyText = &money.gameObject();
    static constexpr const char* kNames[kShopCars] = {"CLASSIC", "SUNSET", "MIDNIGHT"};
    for (int i = 0; i < kShopCars; ++i) {
        // Card centres fall at -330, 0 and 330. At 300 wide the cards leave 30 between them, and
        // the outer edges at 480 lie inside the panel's half width of 520, so a fourth car would
        // need new spacing.
        const float x = -330.f + 330.f * static_cast<float>(i);
        // The i bound here has to be the item's position in shopItems, which holds because each
        // pass pushes exactly one item at its end.
        auto& button = SoundButton(base, "Car" + std::to_string(i), "", Place::At({x, 10}, {300, 300}), look::kPanelLight,
                                   kit::Call(shop, &KRTShop::BuyItem, i));
        GameObject& b = button.gameObject();
        kit::Label(b, "Name", kNames[i], Place::Anchored(kit::kTop, {0, -40}, {280, 50}), 38, ui::TextAnchor::MiddleCenter,
                   look::kTextDark)
            .fontStyle = ui::FontStyle::Bold;
        for (int m = 0; m < 5; ++m)
            kit::Panel(b, "Paint" + std::to_string(m), Place::At({-100.f + 50.f * static_cast<float>(m), 10}, {42, 42}),
                       PaintOf(i, m), "circle");
        GameObject& price = kit::Panel(b, "TextPrice", Place::Anchored(kit::kBottom, {0, 50}, {220, 60}), look::kAccent, "pill");
        price.AddComponent<ui::Text>();
        auto* t = price.GetComponent<ui::Text>();
        t->fontSize = 34;
        t->alignment = ui::TextAnchor::MiddleCenter;
        t->color = look::kTextDark;
        t->fontStyle = ui::FontStyle::Bold;
        t->raycastTarget = false;
        ShopItem item;
        item.itemButton = &b;
        item.costToUnlock = kCarPrices[i];
        // Car 0 costs nothing and starts with lockState 1; the others cost 10000 and 20000 and
        // start with 0. The keys come out as Van0Unlock, Van1Unlock and Van2Unlock, one for each
        // car.
        item.lockState = i == 0 ? 1 : 0;
        item.unlockKey = i == 0 ? "Van0Unlock" : "Van" + std::to_string(i) + "Unlock";
        shop.shopItems.push_back(item);
    }
    shop.currentItem = parts.chosenCar;
    // The car is chosen for the next run: PLAY starts one with it.
    auto& play = SoundButton(base, "Play", "PLAY", Place::Anchored(kit::kBottom, {140, 70}, {300, 96}), look::kGo, {}, 44);
    // The loader sits on the button's own object, so the button is made first without an action
    // and the restart is wired once the loader exists. The other buttons with a loader follow the
    // same pattern.
    auto& reloadRun = Loader(play.gameObject(), std::string(kRunnerSceneName));
    play.onClick.AddListener(kit::Call(reloadRun, &KRTLoadLevel::RestartLevel));
    // Hides just the shop. The screens that open it do not hide themselves, so the start screen or
    // the result panel is still there beneath it.
    SoundButton(base, "Back", "BACK", Place::Anchored(kit::kBottom, {-200, 70}, {260, 96}), look::kCalm, Show(shopCanvas, false), 40);
    base.AddComponent<KRTSelectButton>().selectedButton = &play.gameObject();
}

// Builds what the intro component drives and stores pointers to it in parts.intro, which must
// already be set, as must introRig. The title, hints and skip button hang under the rig and vanish
// with it; the fade has a canvas outside the rig, so hiding the rig does not cut it off.
void BuildIntroUi(engine::Engine& e, Parts& parts) {
    GameObject& canvas = kit::Canvas(e, "IntroCanvas", 5);
    canvas.transform().SetParent(&parts.introRig->transform(), false);
    Shadowed(canvas, "Title", "ZIGZAG RUN", Place::Anchored(kit::kTop, {0, -80}, {900, 110}), 84, look::kGold);
    // Makes one hidden hint. At -300 and 300 with a width of 330 the two hints span -465 to -135
    // and 135 to 465, so they can show together without touching.
    const auto hint = [&](const char* name, float x, const char* text) -> GameObject& {
        GameObject& h = kit::Panel(canvas, name, Place::Anchored(kit::kBottom, {x, 210}, {330, 150}), {0, 0, 0, 0.45f});
        kit::Panel(h, "Finger", Place::At({0, 26}, {70, 70}), look::kText, "circle");
        kit::Label(h, "Text", text, Place::Anchored(kit::kBottom, {0, 30}, {320, 50}), 34).fontStyle = ui::FontStyle::Bold;
        h.SetActive(false);
        return h;
    };
    parts.intro->leftTap = &hint("LeftTap", -300, "TAP TO TURN");
    parts.intro->rightTap = &hint("RightTap", 300, "TAP AGAIN!");
    auto& skip = SoundButton(canvas, "Skip", "SKIP", Place::Anchored(kit::kBottomRight, {-130, 80}, {200, 90}), look::kAccent,
                             kit::Call(*parts.intro, &PathFollow::Skip), 40);
    skip.gameObject().SetActive(false);
    parts.intro->skip = &skip.gameObject();

    GameObject& fade = kit::Canvas(e, "FadeCanvas", 40);
    kit::Image(fade, "Fade", Place::Stretch(), kClear);
    fade.SetActive(false);
    // Holds the canvas just for the moment: BuildRunnerInterface uses it to find the Fade child
    // and then points transition at that child.
    parts.intro->transition = &fade;
}

}  // namespace

// Expects complete parts: controller, intro and introRig set, and chosenCar a valid index into
// cars; none of this is checked. The shop canvas is made before the result panels and the start
// screen, whose buttons capture it.
void BuildRunnerInterface(engine::Engine& e, Parts& parts) {
    KRTGameController& gc = *parts.controller;
    const CarParts& chosen = parts.cars[static_cast<size_t>(parts.chosenCar)];
    BuildIntroUi(e, parts);
    // The fade's image is what the intro tints, the canvas what it shows and hides.
    parts.intro->transition = &parts.intro->transition->transform().Find("Fade")->gameObject();
    // From here on the canvas stays active and the image is what is hidden, so activating the
    // image alone brings up the fade. Under an inactive canvas it would stay invisible.
    parts.intro->transition->transform().parent()->gameObject().SetActive(true);
    parts.intro->transition->SetActive(false);

    GameObject& shopCanvas = kit::Canvas(e, "ShopCanvas", 30);
    BuildShop(shopCanvas, parts);

    // ---- in-game
    GameObject& game = kit::Canvas(e, "GameCanvas", 10);
    // Covers the whole screen and calls TurnPlayer on the press, without waiting for the release.
    // It is the canvas's first child, so the pause button made later lies above it and takes its
    // own presses.
    auto& tap = kit::Image(game, "TapArea", Place::Stretch(), kClear).gameObject().AddComponent<ui::HoldButton>();
    tap.navigable = false;
    tap.onPress.AddListener(kit::Call(gc, &KRTGameController::TurnPlayer));
    GameObject& score = Shadowed(game, "Score", "0$", Place::Anchored(kit::kTop, {0, -70}, {600, 110}), 92).gameObject();
    auto& pop = score.AddComponent<engine::Animation>();
    pop.playAutomatically = false;
    pop.clip = engine::AnimationClip::Create("ScorePop", 0.22f);
    pop.clip->Scale("", {{0.f, {1.25f, 1.25f, 1}}, {0.22f, {1, 1, 1}}});
    auto& pause = SoundButton(game, "Pause", "II", Place::Anchored(kit::kTopLeft, {80, -80}, {110, 110}), look::kPanelLight,
                              kit::Call(gc, &KRTGameController::Pause), 48);
    pause.navigable = false;
    GameObject& message = kit::Rect(game, "LevelUp", Place::At({0, 120}, {700, 120}));
    // The clip below moves this panel by the name Base, while the Animation sits on the parent.
    // Renaming one without the other would stop the message from moving.
    GameObject& messageBase = kit::Panel(message, "Base", Place::Stretch(), {0.10f, 0.12f, 0.20f, 0.78f}, "pill");
    kit::Label(messageBase, "Text", "", Place::Stretch(), 60, ui::TextAnchor::MiddleCenter, look::kGold).fontStyle = ui::FontStyle::Bold;
    // The message drops in from above the screen, stays a moment and leaves the same way.
    const Vec3 away{0, 420, 0};
    messageBase.transform().localPosition = away;
    auto& show = message.AddComponent<engine::Animation>();
    show.playAutomatically = false;
    show.clip = engine::AnimationClip::Create("LevelUpShow", 1.8f);
    // The panel drops to 12 below its place by 0.25 s, is back at 0 by 0.35 s and is away again at
    // 1.8 s. The equal keys at 0.35 and 1.5 make the hold, which is the time to read it.
    show.clip->Position("Base", {{0.f, away}, {0.25f, {0, -12, 0}}, {0.35f, {0, 0, 0}}, {1.5f, {0, 0, 0}}, {1.8f, away}},
                        engine::KeyInterpolation::Smooth);
    game.SetActive(false);

    // ---- pause
    GameObject& pauseCanvas = kit::Canvas(e, "PauseCanvas", 20);
    kit::Backdrop(pauseCanvas, "Dim");
    GameObject& pauseBase = kit::Panel(pauseCanvas, "Base", Place::At({0, 0}, {560, 420}));
    kit::Label(pauseBase, "Title", "PAUSED", Place::Anchored(kit::kTop, {0, -70}, {500, 90}), 66).fontStyle = ui::FontStyle::Bold;
    auto& resume = SoundButton(pauseBase, "Resume", "RESUME", Place::At({0, 10}, {400, 100}), look::kGo,
                               kit::Call(gc, &KRTGameController::Unpause), 44);
    auto& again = SoundButton(pauseBase, "Restart", "RESTART", Place::At({-105, -120}, {190, 90}), look::kCalm, {}, 34);
    again.navigable = false;
    again.onClick.AddListener(kit::Call(Loader(again.gameObject(), std::string(kRunnerSceneName)), &KRTLoadLevel::RestartLevel));
    auto& menu = SoundButton(pauseBase, "Menu", "MENU", Place::At({105, -120}, {190, 90}), look::kStop, {}, 34);
    menu.navigable = false;
    menu.onClick.AddListener(kit::Call(Loader(menu.gameObject(), "MainMenuVelmorin"), &KRTLoadLevel::LoadLevel));
    pauseBase.AddComponent<KRTSelectButton>().selectedButton = &resume.gameObject();
    PopIn(pauseBase);

    GameObject& over = ResultPanel(e, parts, shopCanvas, "GameOverCanvas", "GAME OVER", look::kStop);
    GameObject& victory = ResultPanel(e, parts, shopCanvas, "VictoryCanvas", "YOU WIN!", look::kGo);
    // Built hidden: their model chip shows the model the run ends with when they first appear.
    over.SetActive(false);
    victory.SetActive(false);

    // ---- start screen, shown at the hand-over
    GameObject& startCanvas = kit::Canvas(e, "StartCanvas", 12);
    // An invisible button over the full screen, so a press anywhere can start the run. SHOP and
    // MENU are made after it, lie above it and keep their own presses.
    auto& startButton = SoundButton(startCanvas, "TapToStart", "", Place::Stretch(), kClear, {}, 10);
    startButton.onClick.AddListener(Show(startCanvas, false));
    startButton.onClick.AddListener(Show(game, true));
    // The car starts after this frame's input, so the press that starts the run is not also a turn.
    startButton.onClick.AddListener([car = engine::Ref<KRTPlayer>(*chosen.player)] {
        // The call is queued on the car and not on the start canvas, which an earlier listener of
        // this button hides.
        if (car) car->Invoke(&KRTPlayer::Activate, 0.f);
    });
    startCanvas.AddComponent<KRTSelectButton>().selectedButton = &startButton.gameObject();
    // Groups the texts so that the one clip below scales them together, while SHOP and MENU stay
    // outside it at a fixed size.
    GameObject& titles = kit::Rect(startCanvas, "Titles", Place::Stretch());
    Shadowed(titles, "Title", "ZIGZAG RUN", Place::Anchored(kit::kTop, {0, -90}, {1100, 120}), 88, look::kGold);
    // The best run so far, as the store holds it when the scene is built.
    Shadowed(titles, "Best", "HIGH SCORE " + std::to_string(e.store().GetInt("CarZigZagHighScore", 0)),
             Place::Anchored(kit::kTop, {0, -175}, {700, 60}), 40, look::kText);
    auto& prompt = Shadowed(titles, "Prompt", "TAP TO START", Place::Anchored(kit::kBottom, {0, 190}, {900, 80}), 56);
    prompt.gameObject().AddComponent<KRTTextByPlatform>();
    auto& slide = titles.AddComponent<engine::Animation>();
    slide.clip = engine::AnimationClip::Create("TitlesIn", 0.6f);
    slide.clip->Scale("", {{0.f, {0.7f, 0.7f, 1}}, {0.45f, {1.04f, 1.04f, 1}}, {0.6f, {1, 1, 1}}}, engine::KeyInterpolation::Smooth);
    auto& skipTitles = startCanvas.AddComponent<KRTSkipIntro>();
    skipTitles.introAnimation = &slide;
    SoundButton(startCanvas, "Shop", "SHOP", Place::Anchored(kit::kBottomLeft, {150, 80}, {220, 96}), look::kCalm,
                Show(shopCanvas, true), 40)
        .navigable = false;
    auto& leave = SoundButton(startCanvas, "Menu", "MENU", Place::Anchored(kit::kBottomRight, {-150, 80}, {220, 96}),
                              look::kStop, {}, 40);
    leave.navigable = false;
    leave.onClick.AddListener(kit::Call(Loader(leave.gameObject(), "MainMenuVelmorin"), &KRTLoadLevel::LoadLevel));
    // The sound button lives on its own canvas, present from the first frame, so a muted game stays
    // muted through the intro too.
    GameObject& soundCanvas = kit::Canvas(e, "SoundCanvas", 15);
    auto& soundButton = SoundButton(soundCanvas, "Sound", "SOUND", Place::Anchored(kit::kTopRight, {-120, -80}, {180, 90}),
                                    look::kPanelLight, {}, 32);
    soundButton.navigable = false;
    auto& toggle = soundButton.gameObject().AddComponent<KRTToggleSound>();
    toggle.soundObject = &gc.gameObject();
    soundButton.onClick.AddListener(kit::Call(toggle, &KRTToggleSound::ToggleSound));
    // Hidden at the end, once their buttons and components are in place. The start canvas comes
    // back through the intro's enableObjects, the shop through the SHOP buttons.
    startCanvas.SetActive(false);
    shopCanvas.SetActive(false);

    // The controller's methods are already bound to buttons above, so these pointers must be set
    // before the first click can arrive. scoreText and messageObject are the objects that carry
    // the pop and the drop-in animations.
    gc.scoreText = &score;
    gc.messageObject = &message;
    gc.gameCanvas = &game;
    gc.pauseCanvas = &pauseCanvas;
    gc.gameOverCanvas = &over;
    gc.victoryCanvas = &victory;
    parts.intro->enableObjects.emplace_back(startCanvas);
}

}  // namespace velmorin::runner_scene
