/*
 * Builds the main menu in code. One root object carries MainMenuHandler and DailyReward, and one
 * canvas holds the screens. BuildMainMenuScene creates the two components first and passes them to
 * the panel helpers, which make the widgets, bind buttons to the components and store the finished
 * panels in their fields. Pop-up panels start hidden and are opened by Show bindings or by the
 * component that holds them. Later children of the canvas are drawn over earlier ones, so the
 * order of the build calls matters.
 */
#include "scenes/MainMenuScene.h"

#include <array>
#include <string>

#include "frontend/Addresses.h"
#include "frontend/ClaimToday.h"
#include "frontend/InterfaceSizeSetting.h"
#include "frontend/MainMenuHandler.h"
#include "frontend/MobileSetting.h"
#include "frontend/OpenURL.h"
#include "frontend/QuitListner.h"
#include "frontend/RateUs.h"
#include "frontend/SettingsListner.h"
#include "frontend/cp.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/ui/CountUpText.h"
#include "platform/vehicle/DrivingBehavior.h"
#include "scenes/SettingsControls.h"
#include "world/Kit.h"
#include "state/CoinsManager.h"
#include "state/Constants.h"
#include "state/DailyReward.h"
#include "state/SoundsManager.h"

namespace velmorin {

namespace {
namespace ui = engine::ui;
using kit::Place;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace look = kit::look;

constexpr engine::Color kBackground{0.05f, 0.09f, 0.18f, 1.f};
constexpr engine::Color kMarker{1.f, 0.84f, 0.20f, 1.f};
constexpr engine::Color kClaimed{0.12f, 0.55f, 0.26f, 0.92f};
// Opaque because the settings rows stay active beneath the page that uses it.
constexpr engine::Color kPageColor{0.07f, 0.09f, 0.15f, 1.f};
constexpr engine::Color kStarOff{0.32f, 0.36f, 0.46f, 1.f};

// Panels are opened and closed by plain bindings; the sound goes with every button.
std::function<void()> Show(GameObject& o, bool on) {
    // The binding holds a Ref, not a reference, since it lives as long as the button and the panel
    // may go first. In that case the press still clicks but changes nothing.
    return [ref = engine::Ref<GameObject>(o), on] {
        if (ref) ref->SetActive(on);
        PlayButtonSound();
    };
}

// A button whose first child is a selection marker (a bar along its lower edge), then its caption.
ui::Button& MarkedButton(GameObject& parent, const std::string& name, const std::string& caption, const Place& place,
                         engine::Color color, bool marked, int fontSize = 32) {
    // The caption is not passed on here. Its label is added after the marker, which keeps the
    // marker the first child and draws the text over it.
    ui::Button& b = kit::Button(parent, name, "", place, color);
    // The bar leaves 20 free on each side: a button 190 wide gets a bar of 150. A button of 40 or
    // less would leave no bar.
    auto& marker = kit::Image(b.gameObject(), "Selected", Place::Anchored(kit::kBottom, {0, 12}, {place.size.x - 40, 10}),
                              kMarker, "pill");
    // Taps on the bar have to reach the button behind it.
    marker.raycastTarget = false;
    marker.gameObject().SetActive(marked);
    kit::Label(b.gameObject(), "Text", caption, Place::Stretch(8.f), fontSize);
    return b;
}

// Swells from 1 to 1.08 and back within 0.9 s. The first and last keys are equal, so the loop
// restarts without a jump.
std::shared_ptr<engine::AnimationClip> PulseClip() {
    auto clip = engine::AnimationClip::Create("Pulse", 0.9f, engine::WrapMode::Loop);
    clip->Scale("", {{0.f, Vec3(1.f)}, {0.45f, Vec3(1.08f)}, {0.9f, Vec3(1.f)}}, engine::KeyInterpolation::Smooth);
    return clip;
}

// Template builder: it is registered under kDailyRewardPopup and fills the root of each new copy.
// The size is set here because the root does not come from a kit call with a Place. The pop-up
// takes no taps, so the buttons under it keep working while it shows.
void BuildRewardPopup(engine::Engine&, GameObject& root) {
    ui::RectTransform& rt = ui::RectOf(root);
    rt.SetSizeDelta({560.f, 200.f});
    auto& img = root.AddComponent<ui::Image>();
    img.color = look::kGo;
    img.sprite = "rounded:28";
    img.raycastTarget = false;
    kit::Label(root, "Text", "REWARD COLLECTED!", Place::Stretch(10.f), 42);
    // Starts at a fifth of the size, overshoots to 1.12 at 0.3 s and settles at 1, which gives the
    // bounce. It plays once, as soon as a copy appears.
    auto clip = engine::AnimationClip::Create("Pop", 0.5f, engine::WrapMode::Once);
    clip->Scale("", {{0.f, Vec3(0.2f)}, {0.3f, Vec3(1.12f)}, {0.5f, Vec3(1.f)}}, engine::KeyInterpolation::Smooth);
    auto& anim = root.AddComponent<engine::Animation>();
    anim.clip = clip;
    anim.playAutomatically = true;
}

// What a day card displays. The reward is plain text and has no link to what DailyReward pays out,
// so the two have to be kept in step by hand. The flag picks icon, unit and font size, and decides
// whether coins fly on a claim.
struct DayLook {
    const char* reward;
    bool coins;
};
// The array takes its length from RewardDays. Too many entries do not compile; too few would leave
// the last ones with a null text.
constexpr std::array<DayLook, DailyReward::RewardDays> kDays{{{"100", true},
                                                              {"200", true},
                                                              {"NEW MODE", false},
                                                              {"400", true},
                                                              {"BONUS MODE", false},
                                                              {"600", true},
                                                              {"BONUS MODE", false}}};

// Adds the panel under the menu panel, so it disappears with it, and fills in the fields of
// reward. Call it once for each pair of components: the day buttons and the balance text are
// appended to lists, so a second call would double them.
void BuildDailyRewardPanel(GameObject& menuPanel, DailyReward& reward, MainMenuHandler& menu) {
    GameObject& panel = kit::Rect(menuPanel, "DailyRewardPanel", Place::Stretch());
    kit::Backdrop(panel, "Backdrop");
    GameObject& box = kit::Panel(panel, "Box", Place::At({0, 0}, {1120, 600}));
    kit::Label(box, "Title", "DAILY REWARD", Place::At({0, 245}, {700, 80}), 56, ui::TextAnchor::MiddleCenter,
               look::kGold);
    kit::Image(box, "BalanceIcon", Place::At({-500, 245}, {44, 44}), look::kGold, "circle").raycastTarget = false;
    ui::Text& balance = kit::Label(box, "Balance", "0", Place::At({-365, 245}, {220, 60}), 36, ui::TextAnchor::MiddleLeft,
                                   look::kGold);
    balance.gameObject().AddComponent<ui::CountUpText>().duration = 1.1f;  // counts as the coins land
    menu.coinsTxt.push_back(&balance);

    auto pulse = PulseClip();
    // Four cards in the upper row and three centred below, each 270 apart. The loop indexes this
    // table by day, so a longer RewardDays needs more slots here as well.
    const Vec2 slots[] = {{-405, 90}, {-135, 90}, {135, 90}, {405, 90}, {-270, -110}, {0, -110}, {270, -110}};
    for (int d = 0; d < DailyReward::RewardDays; ++d) {
        // The seventh day closes the week and gets a larger card in the accent colour.
        const Vec2 size = d == 6 ? Vec2(250, 180) : Vec2(230, 170);
        ui::Button& b = kit::Button(box, "Day" + std::to_string(d + 1), "", Place::At(slots[d], size),
                                    d == 6 ? look::kAccent : look::kPanelLight);
        b.interactable = false;  // the reward decides which day can be claimed
        // First child: the claimed mark, a green card with a tick under the day's texts.
        GameObject& claimed = kit::Panel(b.gameObject(), "Claimed", Place::Stretch(), kClaimed, "rounded:28");
        claimed.GetComponent<ui::Image>()->raycastTarget = false;
        kit::Label(claimed, "Tick", "\u2714", Place::Anchored(kit::kTopRight, {-26, -26}, {44, 44}), 34);
        claimed.SetActive(false);
        kit::Label(b.gameObject(), "Day", "DAY " + std::to_string(d + 1), Place::Anchored(kit::kTop, {0, -28}, {size.x, 44}),
                   30);
        kit::Label(b.gameObject(), "Reward", kDays[static_cast<size_t>(d)].reward,
                   Place::Anchored(kit::kCenter, {0, -18}, {size.x - 16, 60}), kDays[static_cast<size_t>(d)].coins ? 44 : 30,
                   ui::TextAnchor::MiddleCenter, look::kGold);
        // What the day gives, as a picture too: coins, or a mode unlocked.
        kit::Icon(b.gameObject(), "Icon", kDays[static_cast<size_t>(d)].coins ? "coin" : "lock",
                  Place::Anchored(kit::kBottom, {-60, 30}, {36, 36}), look::kGold);
        kit::Label(b.gameObject(), "Unit", kDays[static_cast<size_t>(d)].coins ? "COINS" : "UNLOCK",
                   Place::Anchored(kit::kBottom, {14, 30}, {size.x - 60, 36}), 24);
        auto& anim = b.gameObject().AddComponent<engine::Animation>();
        // The seven cards and the sparks share this one clip, so a change to it reaches them all.
        anim.clip = pulse;
        // The card stays still until something plays the animation.
        anim.playAutomatically = false;
        // Each card calls the same GetReward without a day number, so the day is settled inside
        // DailyReward and not by the card that was pressed.
        b.onClick.AddListener(kit::Call(reward, &DailyReward::GetReward));
        b.onClick.AddListener([] { PlayButtonSound(); });
        // Appended in day order: index 0 is day 1. The claim callback further down relies on this
        // to find the card.
        reward.rewardButton.push_back(&b);
    }
    // Claiming is a button (the countdown to the next day shows on it while it is off).
    ui::Button& claim = kit::Button(box, "Claim", "", Place::At({0, -246}, {560, 76}), look::kGo);
    auto& claimToday = claim.gameObject().AddComponent<ClaimToday>();
    claimToday.reward = &reward;
    claimToday.button = &claim;
    claim.onClick.AddListener(kit::Call(claimToday, &ClaimToday::Claim));
    // The button is built without a caption, so this label is the one text on it, and what the
    // reward writes here is what the button says.
    reward.displayText = &kit::Label(claim.gameObject(), "Timer", "", Place::Stretch(6.f), 36);
    reward.displayText->fontStyle = ui::FontStyle::Bold;
    kit::WayBack(kit::Button(box, "Close", "X", Place::At({520, 262}, {84, 84}), look::kStop, Show(panel, false), 40));

    // The look the pop-up copies take; the copies come from the reward pop-up template.
    GameObject& tmpl = kit::Panel(box, "RewardTemplate", Place::At({0, 0}, {560, 200}), look::kGo, "rounded:28");
    tmpl.GetComponent<ui::Image>()->raycastTarget = false;
    kit::Label(tmpl, "Text", "REWARD COLLECTED!", Place::Stretch(10.f), 42);
    tmpl.SetActive(false);

    // The sparks share one parent, so a single switch shows or hides the six of them and their
    // pulse scales them together.
    GameObject& particles = kit::Rect(box, "Particles", Place::Stretch());
    const Vec2 sparks[] = {{-290, 245}, {290, 245}, {-525, -10}, {525, -10}, {-525, -235}, {525, -235}};
    for (size_t i = 0; i < std::size(sparks); ++i)
        kit::Label(particles, "Spark" + std::to_string(i + 1), "\u2605", Place::At(sparks[i], {70, 70}), 56,
                   ui::TextAnchor::MiddleCenter, look::kGold);
    auto& sparkle = particles.AddComponent<engine::Animation>();
    sparkle.clip = pulse;
    // Hidden until the reward, which receives the object below, turns it on.
    particles.SetActive(false);

    reward.DailyRewardPanel = &panel;
    reward.RewardTemplate = &tmpl;
    reward.particles = &particles;
    reward.rewardTemplateName = kDailyRewardPopup;
    reward.popupParent = &box;  // the pop-up goes with the panel when it closes
    // The day's coins fly from its card to the balance, which counts up as they land.
    kit::RegisterCoinTemplate(box.engine(), "MenuCoin");
    // A child of the box, like the pop-up parent, so the flight belongs to the panel.
    GameObject& flight = kit::Rect(box, "CoinFlight", Place::At({0, 0}, {10, 10}));
    auto& coins = flight.AddComponent<CoinsManager>();
    coins.animatedCoinTemplate = "MenuCoin";
    // Coins are sent by the claim callback, so opening the panel must not start a count.
    coins.countOnEnable = false;
    // Above the 12 coins that one claim asks for.
    coins.maxCoins = 16;
    coins.minAnimDuration = 0.5f;
    coins.maxAnimDuration = 1.0f;
    coins.easeType = tween::Ease::InOutQuad;
    coins.target = &balance.gameObject();
    // Stored in the reward and run after a claim, so it keeps Refs to its three partners and
    // checks each before use. The balance is refreshed first, which means it is also done on days
    // that send no coins.
    reward.onClaimed = [menuRef = engine::Ref<MainMenuHandler>(menu), rewardRef = engine::Ref<DailyReward>(reward),
                        flyer = engine::Ref<CoinsManager>(coins)] {
        if (MainMenuHandler* m = menuRef.Get()) m->UpdateCoins();
        DailyReward* r = rewardRef.Get();
        CoinsManager* fly = flyer.Get();
        // The stored day counts from 1. A value of 1 gives index 0 and coins fly from the first
        // card; 3 gives index 2, a mode unlock, and stops at the coins test; 0 gives -1 and stops
        // at the range test. The range test uses the button list, which has the same length as
        // kDays, so it covers both lookups.
        const int day = Constants::Getprefs("Day") - 1;
        if (!r || !fly || day < 0 || day >= static_cast<int>(r->rewardButton.size())) return;
        if (!kDays[static_cast<size_t>(day)].coins) return;
        if (engine::ui::Button* card = r->rewardButton[static_cast<size_t>(day)].Get())
            fly->AddCoins(card->transform().position(), 12);
    };
    panel.SetActive(false);
}

// Despite its object name, this panel offers the choice between the missions and the runner.
// Nothing in it is opened from here: the menu gets the panel in daynightPanel and shows it. The
// info lines are children of their buttons, so they move and hide with them.
void BuildRouteChoice(GameObject& canvas, MainMenuHandler& menu, GameObject& mainPanel) {
    GameObject& panel = kit::Rect(canvas, "DayNightPanel", Place::Stretch());
    kit::Label(panel, "Title", "CHOOSE YOUR GAME", Place::Anchored(kit::kTop, {0, -150}, {900, 90}), 60,
               ui::TextAnchor::MiddleCenter, look::kGold);
    ui::Button& missions = kit::Button(panel, "Missions", "MISSIONS", Place::At({-240, -30}, {420, 300}), look::kAccent,
                                       kit::Call(menu, &MainMenuHandler::Environment_Mode), 56);
    kit::Label(missions.gameObject(), "Info", "Transport  \u00b7  Parking  \u00b7  Offroad",
               Place::Anchored(kit::kBottom, {0, 40}, {400, 44}), 26, ui::TextAnchor::MiddleCenter, look::kTextDark);
    ui::Button& runner = kit::Button(panel, "ZigzagRun", "ZIGZAG RUN", Place::At({240, -30}, {420, 300}), look::kCalm,
                                     kit::Call(menu, &MainMenuHandler::SelectCarRun), 56);
    kit::Label(runner.gameObject(), "Info", "Endless road, one tap turns",
               Place::Anchored(kit::kBottom, {0, 40}, {400, 44}), 26);
    ui::Button& back = kit::WayBack(kit::Button(panel, "Back", "BACK", Place::Anchored(kit::kBottomLeft, {150, 80}, {220, 96}),
                                   look::kStop, kit::Call(menu, &MainMenuHandler::mainmenu)));
    // A second listener beside the menu's handler: this one hides the panel and plays the click.
    back.onClick.AddListener(Show(panel, false));
    (void)mainPanel;
    menu.daynightPanel = &panel;
    panel.SetActive(false);
}

// Builds the rating panel and connects it to openButton, which has to carry a Button component, as
// the one made by BuildMainMenuScene does. The RateUs component sits on the panel and is given the
// stars and the two closing buttons.
void BuildRateUs(GameObject& canvas, GameObject& openButton) {
    GameObject& panel = kit::Rect(canvas, "RateUsPanel", Place::Stretch());
    kit::Backdrop(panel, "Backdrop");
    GameObject& box = kit::Panel(panel, "Box", Place::At({0, 0}, {780, 480}));
    kit::Label(box, "Title", "ENJOYING VELMORIN?", Place::At({0, 170}, {700, 70}), 48, ui::TextAnchor::MiddleCenter,
               look::kGold);
    kit::Label(box, "Question", "Tap the stars to rate us", Place::At({0, 105}, {700, 50}), 30);
    auto& rate = panel.AddComponent<RateUs>();
    rate.RateUsLink = std::string(addresses::GameStorePage);
    // Stars run from x -260 to 260 in steps of 130. GiveRating gets the index, so the first star
    // sends 0 and the fifth sends 4.
    for (int i = 0; i < 5; ++i) {
        ui::Button& star = kit::Button(box, "Star" + std::to_string(i + 1), "", Place::At({-260.f + 130.f * i, 5}, {116, 116}),
                                       look::kPanelLight, kit::Call(rate, &RateUs::GiveRating, i));
        // Each star is two glyphs of the same size on top of each other. The gold one is added
        // last and hides the grey one, so switching the gold one alone lights or dims the star.
        kit::Label(star.gameObject(), "Off", "\u2605", Place::Stretch(), 84, ui::TextAnchor::MiddleCenter, kStarOff);
        ui::Text& lit = kit::Label(star.gameObject(), "Lit", "\u2605", Place::Stretch(), 84,
                                   ui::TextAnchor::MiddleCenter, look::kGold);
        // Kept in star order, so a position in the list equals the index passed to GiveRating.
        rate.stars.push_back(&lit.gameObject());
        star.onClick.AddListener([] { PlayButtonSound(); });
    }
    ui::Button& thanks = kit::Button(box, "Thanks", "THANK YOU", Place::At({0, -150}, {340, 96}), look::kGo,
                                     Show(panel, false));
    // Takes exactly the same spot as the thanks button, so just one of the two may be active at a
    // time. This one starts hidden, and RateUs holds both to swap them.
    ui::Button& visit = kit::Button(box, "Visit", "RATE ON STORE", Place::At({0, -150}, {340, 96}), look::kAccent,
                                    kit::Call(rate, &RateUs::Visit));
    visit.onClick.AddListener([] { PlayButtonSound(); });
    kit::WayBack(kit::Button(box, "Close", "X", Place::At({350, 200}, {80, 80}), look::kStop, Show(panel, false), 40));
    rate.ThanksBtn = &thanks.gameObject();
    rate.VisitBtn = &visit.gameObject();
    visit.gameObject().SetActive(false);
    openButton.GetComponent<ui::Button>()->onClick.AddListener(Show(panel, true));
    panel.SetActive(false);
}

// Yes goes to the menu's QuitGame; No calls NoClick and then hides the panel. The menu receives
// the panel in exitpanel, since the Quit button on the main panel calls the menu and not a Show
// binding.
void BuildQuitPanel(GameObject& canvas, MainMenuHandler& menu) {
    GameObject& panel = kit::Rect(canvas, "ExitPanel", Place::Stretch());
    kit::Backdrop(panel, "Backdrop");
    panel.AddComponent<QuitListner>();
    GameObject& box = kit::Panel(panel, "Box", Place::At({0, 0}, {720, 420}));
    kit::Label(box, "Question", "Do you really want to quit?", Place::At({0, 120}, {660, 80}), 42);
    kit::Button(box, "Yes", "YES", Place::At({-160, -10}, {260, 100}), look::kStop,
                kit::Call(menu, &MainMenuHandler::QuitGame));
    ui::Button& no = kit::WayBack(kit::Button(box, "No", "NO", Place::At({160, -10}, {260, 100}), look::kGo,
                                 kit::Call(menu, &MainMenuHandler::NoClick)));
    // NoClick already plays the click, so the panel is hidden without a second one.
    no.onClick.AddListener([ref = engine::Ref<GameObject>(panel)] {
        if (ref) ref->SetActive(false);
    });
    auto& link = box.AddComponent<OpenURL>();
    // Opening the store page leaves this panel as it is, so the question is still there on return.
    kit::Button(box, "MoreGames", "MORE GAMES", Place::At({0, -140}, {380, 84}), look::kCalm,
                [ref = engine::Ref<OpenURL>(link)] {
                    if (ref) ref->OpenGameURL(addresses::DeveloperStorePage);
                    PlayButtonSound();
                },
                32);
    menu.exitpanel = &panel;
    panel.SetActive(false);
}

// Builds the settings panel, its controls page and the bindings between them. Three components sit
// on the panel: SettingsListner for volumes, quality and steering, MobileSetting for the controls
// page, and InterfaceSizeSetting for the size row. The widgets are created first and stored in the
// component fields near the end.
void BuildSettings(GameObject& canvas, GameObject& openButton) {
    GameObject& panel = kit::Rect(canvas, "SettingsPanel", Place::Stretch());
    kit::Backdrop(panel, "Backdrop");
    auto& settings = panel.AddComponent<SettingsListner>();
    auto& mobileSetting = panel.AddComponent<MobileSetting>();
    GameObject& box = kit::Panel(panel, "Box", Place::At({0, 0}, {960, 640}));
    kit::Label(box, "Title", "SETTINGS", Place::At({0, 265}, {600, 80}), 56, ui::TextAnchor::MiddleCenter, look::kGold);
    kit::WayBack(kit::Button(box, "Close", "X", Place::At({435, 275}, {80, 80}), kit::look::kStop,
                kit::Call(settings, &SettingsListner::OnPress_Close), 40));

    const auto left = ui::TextAnchor::MiddleLeft;
    kit::Label(box, "SoundLabel", "SOUND", Place::At({-300, 185}, {260, 60}), 34, left);
    // The start value of 1 is given before the listener is attached, so building the slider does
    // not reach OnSoundSliderValueChange. The music slider works the same way.
    ui::Slider& sound = kit::Slider(box, "SoundSlider", Place::At({110, 185}, {500, 56}), 0.f, 1.f, 1.f);
    sound.onValueChanged.AddListener([ref = engine::Ref<SettingsListner>(settings)](float v) {
        if (ref) ref->OnSoundSliderValueChange(v);
    });
    kit::Label(box, "MusicLabel", "MUSIC", Place::At({-300, 115}, {260, 60}), 34, left);
    ui::Slider& music = kit::Slider(box, "MusicSlider", Place::At({110, 115}, {500, 56}), 0.f, 1.f, 1.f);
    music.onValueChanged.AddListener([ref = engine::Ref<SettingsListner>(settings)](float v) {
        if (ref) ref->OnMusicSliderValueChange(v);
    });

    // Markers start on the device's current choices; afterwards they show the last press.
    const int quality = SettingsListner::ButtonFor(engine::Device::GetQualityLevel());
    kit::Label(box, "GraphicsLabel", "GRAPHICS", Place::At({-300, 35}, {260, 60}), 34, left);
    ui::Button& low = MarkedButton(box, "Low", "LOW", Place::At({-70, 35}, {190, 80}), look::kCalm, quality == 0);
    ui::Button& medium = MarkedButton(box, "Medium", "MEDIUM", Place::At({135, 35}, {190, 80}), look::kCalm, quality == 1);
    ui::Button& high = MarkedButton(box, "High", "HIGH", Place::At({340, 35}, {190, 80}), look::kCalm, quality == 2);
    low.onClick.AddListener(kit::Call(settings, &SettingsListner::OnPress_Low));
    medium.onClick.AddListener(kit::Call(settings, &SettingsListner::OnPress_Medium));
    high.onClick.AddListener(kit::Call(settings, &SettingsListner::OnPress_High));
    // Added after the setting's own listener, so the click is the second thing a press does.
    for (ui::Button* b : {&low, &medium, &high}) b->onClick.AddListener([] { PlayButtonSound(); });

    kit::Label(box, "ControlsLabel", "CONTROLS", Place::At({-300, -55}, {260, 60}), 34, left);
    kit::Button(box, "Controls", "TOUCH", Place::At({30, -55}, {230, 80}), look::kCalm,
                [ref = engine::Ref<MobileSetting>(mobileSetting)] {
                    if (ref) ref->EnableMobile();
                    PlayButtonSound();
                },
                32);
    // Built without an action of its own; the button is handed to BuildControlsScreen below.
    ui::Button& keys = kit::Button(box, "Keys", "KEYS & PAD", Place::At({290, -55}, {270, 80}), look::kCalm, {}, 32);
    // The interface size: smaller, larger, or following the screen.
    auto& size = panel.AddComponent<InterfaceSizeSetting>();
    kit::Label(box, "SizeLabel", "INTERFACE", Place::At({-300, -142}, {260, 60}), 34, left);
    kit::IconButton(box, "Smaller", "arrow_left", Place::At({-70, -142}, {90, 76}), look::kCalm,
                    kit::Call(size, &InterfaceSizeSetting::Smaller));
    size.valueText = &kit::Label(box, "SizeValue", "", Place::At({80, -142}, {200, 60}), 32);
    kit::IconButton(box, "Larger", "arrow_right", Place::At({230, -142}, {90, 76}), look::kCalm,
                    kit::Call(size, &InterfaceSizeSetting::Larger));
    kit::Button(box, "SizeAuto", "AUTO", Place::At({360, -142}, {150, 76}), look::kPanelLight,
                kit::Call(size, &InterfaceSizeSetting::Auto), 30);
    kit::Button(box, "Privacy", "PRIVACY POLICY", Place::At({-215, -228}, {380, 76}), look::kPanelLight,
                kit::Call(settings, &SettingsListner::OnPress_PrivacyPolicy), 30);
    kit::Button(box, "Withdraw", "WITHDRAW CONSENT", Place::At({215, -228}, {380, 76}), look::kPanelLight,
                kit::Call(settings, &SettingsListner::OnPress_Withdraw), 30);
    ui::Text& version = kit::Label(box, "Version", "", Place::At({330, -290}, {260, 40}), 26, ui::TextAnchor::MiddleRight);

    // The driving-controls page opens over the settings.
    GameObject& page = kit::Panel(box, "ControlsPage", Place::Stretch(), kPageColor);
    kit::Label(page, "Title", "DRIVING CONTROLS", Place::At({0, 240}, {700, 80}), 50, ui::TextAnchor::MiddleCenter,
               look::kGold);
    // The number of the control type doubles as the button index below. A value of 2 marks the
    // third button, TILT; a value of 3 marks none.
    const int control = static_cast<int>(vehicle::VehicleSettings::controlType());
    const char* names[] = {"Buttons", "Steering", "Tilt", "Joystick"};
    const char* captions[] = {"BUTTONS", "STEERING", "TILT", "JOYSTICK"};
    std::array<ui::Button*, 4> choices{};
    for (int i = 0; i < 4; ++i) {
        // The joystick has no marker of its own.
        choices[static_cast<size_t>(i)] =
            i < 3 ? &MarkedButton(page, names[i], captions[i], Place::At({-330.f + 220.f * i, 40}, {200, 170}),
                                  look::kCalm, control == i, 30)
                  : &kit::Button(page, names[i], captions[i], Place::At({-330.f + 220.f * i, 40}, {200, 170}),
                                 look::kCalm, {}, 30);
        // The index goes to SetRCCControls as it is, so the order of the names must stay the order
        // of the control types.
        choices[static_cast<size_t>(i)]->onClick.AddListener(kit::Call(settings, &SettingsListner::SetRCCControls, i));
        choices[static_cast<size_t>(i)]->onClick.AddListener([] { PlayButtonSound(); });
    }
    kit::Label(page, "Hint", "Pick how you steer on a phone or tablet", Place::At({0, -100}, {800, 50}), 28);
    // Closes the page through MobileSetting, the same component that opened it, and leaves the
    // settings panel open.
    kit::WayBack(kit::Button(page, "Done", "DONE", Place::At({0, -210}, {260, 96}), look::kGo,
                [ref = engine::Ref<MobileSetting>(mobileSetting)] {
                    if (ref) ref->DisableMobile();
                    PlayButtonSound();
                }));
    page.SetActive(false);

    // The component works through these fields, so they are set before the panel can be opened.
    // The choices array is local, but the buttons belong to the scene and outlive it.
    settings.soundSlider = &sound;
    settings.musicSlider = &music;
    settings.versionTxt = &version;
    settings.buttonControl = &choices[0]->gameObject();
    settings.steeringControl = &choices[1]->gameObject();
    settings.tiltControl = &choices[2]->gameObject();
    settings.lowBtn = &low.gameObject();
    settings.mediumBtn = &medium.gameObject();
    settings.highBtn = &high.gameObject();
    mobileSetting.mobile = &page;
    BuildControlsScreen(canvas, keys.gameObject());
    openButton.GetComponent<ui::Button>()->onClick.AddListener(Show(panel, true));
    panel.SetActive(false);
}
}  // namespace

// Puts the scene together. The pop-up template is registered before anything can claim a reward,
// and the menu and reward components are created before the panels that bind to them.
void BuildMainMenuScene(engine::Engine& e) {
    e.scenes().RegisterTemplate(kDailyRewardPopup, BuildRewardPopup);

    GameObject& root = e.CreateObject("MainMenu");
    auto& menu = root.AddComponent<MainMenuHandler>();
    auto& reward = root.AddComponent<DailyReward>();
    reward.secondsToWait = 86400;  // one claim a day

    GameObject& canvas = kit::Canvas(e, "Canvas");
    kit::ScreenBackground(canvas, "Background", kBackground);

    // The balance and the free-coins offer stay on top of the menu screens.
    GameObject& bar = kit::Rect(canvas, "TopBar", Place::Stretch());
    GameObject& coins = kit::Panel(bar, "CoinBox", Place::Anchored(kit::kTopLeft, {180, -60}, {300, 86}), look::kPanelLight,
                                   "pill");
    kit::Image(coins, "Icon", Place::At({-105, 0}, {58, 58}), look::kGold, "circle").raycastTarget = false;
    ui::Text& coinsText = kit::Label(coins, "CoinsText", "0", Place::At({30, 0}, {200, 70}), 42,
                                     ui::TextAnchor::MiddleLeft, look::kGold);
    coinsText.gameObject().AddComponent<ui::CountUpText>();
    // The first balance text in the list; the daily reward panel adds its own after it, so one
    // update of the menu's coins can serve both.
    menu.coinsTxt.push_back(&coinsText);
    kit::Button(bar, "FreeCoins", "+100 FREE", Place::Anchored(kit::kTopLeft, {470, -60}, {240, 86}), look::kGo,
                kit::Call(menu, &MainMenuHandler::rewarded_video), 32);
    // Created without an action, like the rate and daily buttons further down, because their
    // panels do not exist yet. The action is added once the panel is built.
    ui::Button& settingsButton =
        kit::Button(bar, "Settings", "SETTINGS", Place::Anchored(kit::kTopRight, {-150, -60}, {240, 86}), look::kCalm, {}, 32);

    GameObject& mainPanel = kit::Rect(canvas, "MainMenuPanel", Place::Stretch());
    kit::Label(mainPanel, "Title", "VELMORIN", Place::Anchored(kit::kTop, {0, -185}, {900, 130}), 110,
               ui::TextAnchor::MiddleCenter, look::kGold);
    kit::Label(mainPanel, "Subtitle", "POLICE CAR TRANSPORT MISSIONS", Place::Anchored(kit::kTop, {0, -265}, {900, 50}), 32);
    kit::Button(mainPanel, "Play", "PLAY", Place::At({0, -30}, {400, 140}), look::kGo,
                kit::Call(menu, &MainMenuHandler::PlayBTN), 64);
    GameObject& rateButton = kit::Button(mainPanel, "RateUs", "RATE US", Place::Anchored(kit::kBottom, {-450, 90}, {270, 96}),
                                         look::kCalm, {}, 32)
                                 .gameObject();
    kit::Button(mainPanel, "MoreGames", "MORE GAMES", Place::Anchored(kit::kBottom, {-150, 90}, {270, 96}), look::kCalm,
                kit::Call(menu, &MainMenuHandler::AdsIcon), 32);
    ui::Button& dailyButton = kit::Button(mainPanel, "DailyReward", "DAILY REWARD",
                                          Place::Anchored(kit::kBottom, {150, 90}, {270, 96}), look::kAccent, {}, 32);
    kit::WayBack(kit::Button(mainPanel, "Quit", "QUIT", Place::Anchored(kit::kBottom, {450, 90}, {270, 96}), look::kStop,
                kit::Call(menu, &MainMenuHandler::QuitPannel), 32));
    auto& promo = mainPanel.AddComponent<cp>();
    ui::Button& promoButton = kit::Button(mainPanel, "CrossPromo", "ZIGZAG", Place::Anchored(kit::kRight, {-150, -30}, {220, 220}),
                                          look::kPanelLight,
                                          [ref = engine::Ref<cp>(promo)] {
                                              if (ref) ref->OpenGameURL(addresses::CrossPromoGamePage);
                                              PlayButtonSound();
                                          },
                                          40);
    kit::Label(promoButton.gameObject(), "Info", "OUR NEW GAME", Place::Anchored(kit::kBottom, {0, 30}, {220, 40}), 22,
               ui::TextAnchor::MiddleCenter, look::kGold);
    // Has to run before the next line, which dereferences the DailyRewardPanel field that this
    // call sets.
    BuildDailyRewardPanel(mainPanel, reward, menu);
    dailyButton.onClick.AddListener(Show(*reward.DailyRewardPanel, true));
    menu.mainmenu_panel = &mainPanel;

    BuildRouteChoice(canvas, menu, mainPanel);
    BuildRateUs(canvas, rateButton);
    BuildQuitPanel(canvas, menu);
    BuildSettings(canvas, settingsButton.gameObject());

    // The last child of the canvas, with an opaque backdrop in the menu's own background colour,
    // so it covers whichever screen was open when loading begins. The menu shows it through
    // loadingScreenAdd.
    GameObject& loading = kit::Rect(canvas, "LoadingPanel", Place::Stretch());
    kit::Backdrop(loading, "Backdrop", kBackground);
    kit::Label(loading, "Text", "LOADING...", Place::At({0, 20}, {800, 100}), 64, ui::TextAnchor::MiddleCenter,
               look::kGold);
    kit::Label(loading, "Tip", "Tip: bring the car up the ramp slowly", Place::At({0, -70}, {900, 50}), 30);
    loading.SetActive(false);
    menu.loadingScreenAdd = &loading;
}

}  // namespace velmorin
