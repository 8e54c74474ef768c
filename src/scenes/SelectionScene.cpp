/*
 * Builds the screen where a game mode is chosen and then a level or an offroad environment. Its
 * screens are panels on one canvas, all built up front; button actions switch them on and off, and
 * the mode panel is the one shown first. A press on one of the first three cards tells the focus
 * animator, then the mode component, and then swaps panels. Level slides report to the menu
 * handler, while offroad and the parking jam leave through route objects. Shared objects such as
 * the loading panel are built before whatever points to them.
 */
#include "scenes/SelectionScene.h"

#include <string>

#include "frontend/MainMenuHandler.h"
#include "frontend/ModeRoute.h"
#include "frontend/ScrollPosition.h"
#include "frontend/SliderMenu.h"
#include "frontend/VideoCounter.h"
#include "frontend/modeanimator.h"
#include "frontend/modeoffroads.h"
#include "frontend/modeselction.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/PanelPop.h"
#include "world/Kit.h"

namespace velmorin {

namespace {

using namespace kit;
namespace ui = engine::ui;

constexpr int kTransportLevels = 21;
constexpr int kParkingLevels = 25;

constexpr Color kBackground{0.05f, 0.10f, 0.20f, 1.f};
// Every level slide is built in this colour. The open and current looks reach SliderMenu as two
// hidden pictures made from the next two colours.
constexpr Color kLockedSlide{0.30f, 0.32f, 0.38f, 1.f};
constexpr Color kOpenSlide{0.18f, 0.55f, 0.32f, 1.f};
constexpr Color kCurrentSlide{1.f, 0.72f, 0.12f, 1.f};
constexpr Color kCover{0.02f, 0.03f, 0.06f, 0.78f};

// A label whose text shrinks to fit its box.
ui::Text& Fit(ui::Text& text, int minSize = 16) {
    // The size already set becomes the upper limit, so a label made at 72 can shrink down to 16.
    // The label takes no pointer hits, which leaves taps to the card beneath it.
    text.resizeTextForBestFit = true;
    text.resizeTextMaxSize = text.fontSize;
    text.resizeTextMinSize = minSize;
    text.raycastTarget = false;
    return text;
}

// The object is held as a Ref and tested when the action runs, so the action may outlive it. The
// flag is fixed when the action is made.
std::function<void()> Show(GameObject& object, bool shown) {
    return [ref = engine::Ref<GameObject>(object), shown] {
        if (ref) ref->SetActive(shown);
    };
}

// A gentle bob of the card's picture while the card is the one in focus.
engine::AnimationClipPtr CardIdleClip() {
    // Moves the child named Icon, starting and ending at 40, the height at which the cards place
    // that label. The equal ends let the loop run without a jump; the name and the height must be
    // changed in both places.
    auto clip = engine::AnimationClip::Create("CardIdle", 1.6f, engine::WrapMode::Loop);
    clip->Position("Icon", {{0.f, {0.f, 40.f, 0.f}}, {0.8f, {0.f, 52.f, 0.f}}, {1.6f, {0.f, 40.f, 0.f}}},
                   engine::KeyInterpolation::Smooth);
    return clip;
}

// The texts and colour of one mode card. The icon is a short text drawn large on the card, not the
// name of a picture.
struct CardSpec {
    const char* title;
    const char* info;
    Color color;
    const char* icon;
};

// Returned hidden. It is made early so that the menu handler and both routes can point to it, and
// it is moved to the top of the canvas once the rest is built.
GameObject& LoadingPanel(GameObject& canvas) {
    GameObject& panel = Backdrop(canvas, "LoadingPanel", {0.02f, 0.04f, 0.09f, 0.97f});
    Label(panel, "Text", "LOADING...", Place::At({0, 20}, {800, 90}), 64, ui::TextAnchor::MiddleCenter, look::kGold);
    Label(panel, "Hint", "Get ready to drive!", Place::At({0, -60}, {800, 60}), 32);
    panel.SetActive(false);
    return panel;
}

// One level list: slides in a horizontal scroll view, each with its lock cover and number. The list
// scrolls `slots` slide widths from end to end, so a scroll position of level / slots centres that
// level in the view; room left over after the last slide holds a "more levels" card.
GameObject& LevelList(GameObject& canvas, const std::string& name, const std::string& title, int levels, int slots,
                      MainMenuHandler& menu, bool parking, ui::Image& current, ui::Image& open,
                      GameObject& modePanel, ui::ScrollRect*& scrollOut) {
    GameObject& panel = Rect(canvas, name, Place::Stretch());
    panel.SetActive(false);
    Label(panel, "Title", title, Place::Anchored(kTop, {0, -70}, {1000, 80}), 52, ui::TextAnchor::MiddleCenter,
          look::kGold);

    constexpr float kView = 1200.f;
    constexpr float kStep = 240.f;
    GameObject& view = Panel(panel, "Scroll", Place::At({0, -10}, {kView, 360}), {1.f, 1.f, 1.f, 0.06f});
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.vertical = false;
    scroll.movementType = ui::MovementType::Clamped;
    // The content is one view width longer than the scroll distance, so a full scroll is exactly
    // `slots` steps. For 26 slots that is 1200 + 240 * 26 = 7440, of which 6240 scroll. The lead
    // of 480 lets even the first slide sit in the middle of the view.
    const float width = kView + kStep * static_cast<float>(slots);
    const float lead = kView / 2.f - kStep / 2.f;
    GameObject& content = Rect(view, "Content", Place::Anchored(kLeft, {width / 2.f, 0}, {width, 340}));
    scroll.content = &ui::RectOf(content);
    scroll.viewport = &ui::RectOf(view);
    scrollOut = &scroll;
    // The room after the last slide. Transport has 7440 - 480 - 240 * 21 = 1920 and parking, with
    // 25 slots, 7200 - 480 - 240 * 25 = 720. Both are above 480, so both lists get the card.
    const float tail = width - lead - kStep * static_cast<float>(levels);
    if (tail > kStep * 2.f) {
        // 40 is the gap after the last slide's step and 260 is half the card's width of 520. The
        // card thus ends 560 past that step, within the 720 that the parking list has left.
        const float moreX = -width / 2.f + lead + kStep * static_cast<float>(levels) + 40.f + 260.f;
        GameObject& more = Panel(content, "MoreLevels", Place::At({moreX, 0}, {520, 280}),
                                 look::kPanelLight, "rounded:28");
        Label(more, "Text", "MORE LEVELS\nCOMING SOON", Place::Stretch(20.f), 44, ui::TextAnchor::MiddleCenter,
              look::kGold)
            .raycastTarget = false;
    }

    auto& slider = panel.AddComponent<SliderMenu>();
    slider.selected = &current;
    slider.complete = &open;
    for (int i = 0; i < levels; ++i) {
        // Counted from the content's middle, so -width / 2 is its left edge. Slide 0 lies 480 +
        // 120 = 600 from that edge, the middle of the view at scroll 0. Transport's last slide, i
        // = 20, lies at 5400; a scroll of 20 / 26 moves 4800 of the 6240, and 4800 + 600 meets it.
        const float x = -width / 2.f + lead + kStep * (static_cast<float>(i) + 0.5f);
        GameObject& level = Rect(content, "Level" + std::to_string(i + 1), Place::At({x, 0}, {210, 280}));
        // The handlers get the index counted from 0, while the names and the numbers on the slides
        // count from 1: the slide that shows 3 sends 2.
        auto onClick = parking ? Call(menu, &MainMenuHandler::SelectLevelParking, i)
                               : Call(menu, &MainMenuHandler::SelectLevel, i);
        auto& slideButton = Button(level, "Slide", "", Place::Stretch(), kLockedSlide, onClick);
        GameObject& slide = slideButton.gameObject();
        auto& marker = Label(slide, "Open", "\u2605", Place::Anchored(kTop, {0, -36}, {120, 60}), 48,
                             ui::TextAnchor::MiddleCenter, look::kText);
        marker.raycastTarget = false;
        marker.gameObject().SetActive(false);
        auto& number = Label(slide, "Number", std::to_string(i + 1), Place::At({0, 0}, {180, 120}), 84);
        number.raycastTarget = false;
        Label(slide, "Caption", "LEVEL", Place::Anchored(kBottom, {0, 34}, {180, 50}), 30).raycastTarget = false;

        // The cover sits beside the slide, not inside it, so a tap on a locked level reaches no button.
        GameObject& cover = Panel(level, "Lock", Place::Stretch(), kCover, "rounded:28");
        Label(cover, "Icon", "LOCKED", Place::Anchored(kTop, {0, -40}, {190, 50}), 30,
              ui::TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.9f, 1.f})
            .raycastTarget = false;
        Button(cover, "WatchVideo", "VIDEO", Place::Anchored(kTop, {0, -40}, {160, 60}), look::kCalm, {}, 26)
            .gameObject()
            .SetActive(false);

        // The three lists run in parallel: entry i of each belongs to level i, so every pass has
        // to push to all of them.
        slider.Slides.push_back(&slide);
        slider.Slide_Locks.push_back(&cover);
        slider.levelNo.push_back(&ui::RectOf(number.gameObject()));
    }

    kit::WayBack(Button(panel, "Back", "BACK", Place::Anchored(kBottomLeft, {170, 80}, {260, 100}), look::kStop,
           [panelRef = engine::Ref<GameObject>(panel), modeRef = engine::Ref<GameObject>(modePanel)] {
               if (panelRef) panelRef->SetActive(false);
               if (modeRef) modeRef->SetActive(true);
           }));
    return panel;
}

}  // namespace

void BuildSelectionScene(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);
    kit::Camera(e, "Main Camera", {0, 1, -10}, {0, 0, 0});

    GameObject& canvas = kit::Canvas(e, "Canvas");
    ScreenBackground(canvas, "Background", kBackground);
    GameObject& loading = LoadingPanel(canvas);

    GameObject& menuObject = e.CreateObject("MenuHandler");
    // Sits on an object outside the canvas, so switching panels does not deactivate it.
    auto& menu = menuObject.AddComponent<MainMenuHandler>();
    menu.loadingScreenAdd = &loading;

    // Routes that leave for scenes of their own live on an object that stays active.
    GameObject& routes = e.CreateObject("Routes");
    GameObject& offroadRouteObject = e.CreateObject("Offroad", &routes);
    auto& offroadRoute = offroadRouteObject.AddComponent<ModeRoute>();
    offroadRoute.sceneName = "Offroad_GamePlay";
    offroadRoute.delay = 3.f;
    offroadRoute.loadingPanel = &loading;
    GameObject& jamRouteObject = e.CreateObject("ParkingJam", &routes);
    auto& jamRoute = jamRouteObject.AddComponent<ModeRoute>();
    jamRoute.sceneName = kParkingJamScene;
    jamRoute.delay = 3.f;
    jamRoute.loadingPanel = &loading;

    // ---- mode cards
    GameObject& modePanel = Rect(canvas, "ModePanel", Place::Stretch());
    auto& modes = modePanel.AddComponent<modeselction>();
    auto& animator = modePanel.AddComponent<modeanimator>();
    Label(modePanel, "Title", "SELECT MODE", Place::Anchored(kTop, {0, -64}, {900, 80}), 56,
          ui::TextAnchor::MiddleCenter, look::kGold);

    GameObject& cards = Rect(modePanel, "Cards", Place::At({0, 20}, {1240, 440}));
    // The order matters: entry i becomes card i, and card i stands for mode i + 1 in the wiring
    // further down.
    const CardSpec layouts[4] = {
        {"CAR TRANSPORT", "Deliver the police car", {0.16f, 0.36f, 0.78f, 1.f}, "TRUCK"},
        {"PARKING & TAXI", "Park, pick up, drop off", {0.72f, 0.50f, 0.10f, 1.f}, "TAXI"},
        {"OFFROAD", "Snow, forest and desert", {0.30f, 0.55f, 0.20f, 1.f}, "4x4"},
        {"NEW MODE", "Coming soon", {0.45f, 0.22f, 0.55f, 1.f}, "?"},
    };
    // One clip serves all four cards, since each card's own Animation applies it to that card's
    // Icon.
    auto idle = CardIdleClip();
    engine::Ref<GameObject> cardRefs[4];
    for (int i = 0; i < 4; ++i) {
        // Card centres fall at -465, -155, 155 and 465, which leaves 30 between cards 280 wide.
        // The hover panel is made before its card and lies behind it; at 296 by 436 it shows as a
        // rim of 8 units on each side.
        const float x = -465.f + 310.f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        GameObject& hover = Panel(cards, "Hover" + n, Place::At({x, 0}, {296, 436}), look::kGold, "rounded:32");
        hover.SetActive(false);
        auto& cardButton = Button(cards, "Card" + n, "", Place::At({x, 0}, {280, 420}), layouts[i].color);
        GameObject& card = cardButton.gameObject();
        Fit(Label(card, "Icon", layouts[i].icon, Place::At({0, 40}, {250, 140}), 72));
        Fit(Label(card, "Name", layouts[i].title, Place::Anchored(kTop, {0, -44}, {260, 60}), 34));
        Fit(Label(card, "Info", layouts[i].info, Place::Anchored(kBottom, {0, 110}, {260, 90}), 26));
        auto& anim = card.AddComponent<engine::Animation>();
        anim.clip = idle;
        // Lies over the whole card as a button of its own, so a press on a locked card runs
        // DisplayMsg and the shake instead of the card's actions.
        auto& lockButton = Button(card, "Lock", "LOCKED", Place::Stretch(), kCover, Call(modes, &modeselction::DisplayMsg), 40);
        Icon(lockButton.gameObject(), "LockIcon", "lock", Place::At({0, 90}, {96, 96}));
        // A locked card shakes its head when tapped.
        lockButton.onClick.AddListener([rect = engine::Ref<ui::RectTransform>(&ui::RectOf(card))] {
            if (ui::RectTransform* r = rect.Get()) tween::Shake(*r);
        });
        lockButton.gameObject().SetActive(false);
        GameObject& video = Button(card, "WatchVideo", "WATCH VIDEO", Place::Anchored(kBottom, {0, 46}, {240, 70}),
                                   look::kCalm, {}, 26)
                                .gameObject();
        video.SetActive(false);

        // Index i ties these lists together, and cardRefs keeps the same order for the animator
        // and the card wiring below.
        modes.Modes.push_back(&card);
        modes.modeshover.push_back(&hover);
        modes.locks.push_back(&lockButton.gameObject());
        modes.watchvideobtn.push_back(&video);
        cardRefs[i] = &card;
    }
    animator.mode1 = cardRefs[0];
    animator.mode2 = cardRefs[1];
    animator.mode3 = cardRefs[2];
    animator.mode4 = cardRefs[3];

    // ---- offroad environments
    GameObject& offroad = Rect(canvas, "OffroadPanel", Place::Stretch());
    offroad.SetActive(false);
    auto& offroads = offroad.AddComponent<modeoffroads>();
    Label(offroad, "Title", "CHOOSE ENVIRONMENT", Place::Anchored(kTop, {0, -70}, {1000, 80}), 52,
          ui::TextAnchor::MiddleCenter, look::kGold);
    struct Env {
        const char* name;
        const char* caption;
        Color color;
        int choice;
    };
    const Env envs[3] = {{"Snow", "SNOW", {0.70f, 0.82f, 0.95f, 1.f}, 1},
                         {"Forest", "FOREST", {0.20f, 0.50f, 0.22f, 1.f}, 2},
                         {"Desert", "DESERT", {0.85f, 0.62f, 0.30f, 1.f}, 3}};
    // The buttons land at -400, 0 and 400. The desert lock below is placed at 400 by hand, so a
    // new order or spacing here must move the lock too.
    for (int i = 0; i < 3; ++i) {
        auto& b = Button(offroad, envs[i].name, envs[i].caption, Place::At({-400.f + 400.f * i, 0}, {340, 300}),
                         envs[i].color, Call(offroads, &modeoffroads::modeselect, envs[i].choice), 48);
        // Added after the modeselect action, so the environment is chosen before the route is told
        // to leave.
        b.onClick.AddListener(Call(offroadRoute, &ModeRoute::Go));
    }
    // The desert opens after three rewarded videos. Its lock lies over the button as a sibling, so a
    // tap on the lock does not reach the button.
    GameObject& desertLock =
        Panel(offroad, "DesertLock", Place::At({400, 0}, {340, 300}), {0.02f, 0.03f, 0.06f, 0.92f}, "rounded:28");
    Label(desertLock, "Text", "LOCKED", Place::Anchored(kTop, {0, -60}, {300, 60}), 40).raycastTarget = false;
    auto& unlock = Button(desertLock, "DesertVideoUnlock", "WATCH VIDEO", Place::Anchored(kBottom, {0, 90}, {290, 110}),
                          look::kCalm, {}, 30);
    auto& count = Label(desertLock, "Count", "0/3", Place::Anchored(kTop, {0, -122}, {200, 60}), 40, ui::TextAnchor::MiddleCenter,
                        look::kGold);
    count.raycastTarget = false;
    // Sits on the panel and not on the lock, so hiding the lock does not deactivate it. The total
    // of 3 and the 0/3 in the label have to agree.
    auto& counter = offroad.AddComponent<VideoCounter>();
    counter.totalVdeos = 3;
    counter.modeVideoCounter = "DesertVideoCount";
    counter.videoCounterTxt = &count;
    counter.unlockwatchvideo = &unlock.gameObject();
    counter.lockBtn = &desertLock;
    unlock.onClick.AddListener(Call(counter, &VideoCounter::On_presswatchvideo));
    kit::WayBack(Button(offroad, "Back", "BACK", Place::Anchored(kBottomLeft, {170, 80}, {260, 100}), look::kStop,
           [o = engine::Ref<GameObject>(offroad), m = engine::Ref<GameObject>(modePanel)] {
               if (o) o->SetActive(false);
               if (m) m->SetActive(true);
           }));

    // ---- level lists (the slide looks are hidden pictures the lists copy from)
    GameObject& looks = Rect(canvas, "SlideLooks", Place::At({0, 0}, {10, 10}));
    auto& current = kit::Image(looks, "Current", Place::At({0, 0}, {10, 10}), kCurrentSlide, "rounded:28");
    auto& open = kit::Image(looks, "Open", Place::At({0, 0}, {10, 10}), kOpenSlide, "rounded:28");
    looks.SetActive(false);

    ui::ScrollRect* transportScroll = nullptr;
    ui::ScrollRect* parkingScroll = nullptr;
    GameObject& transport = LevelList(canvas, "TransportLevels", "CAR TRANSPORT  -  SELECT LEVEL", kTransportLevels,
                                      26, menu, false, current, open, modePanel, transportScroll);
    GameObject& parking = LevelList(canvas, "ParkingLevels", "PARKING & TAXI  -  SELECT LEVEL", kParkingLevels, 25, menu,
                                    true, current, open, modePanel, parkingScroll);
    // Runs after both lists exist, because each ScrollPosition is given both scroll views and not
    // just the one of its own list.
    for (GameObject* list : {&transport, &parking}) {
        auto& sp = list->AddComponent<ScrollPosition>();
        sp.scrollRect1 = transportScroll;
        sp.scrollRect2 = parkingScroll;
    }

    // Card buttons: focus animation, the mode choice, then the mode's next screen.
    auto card = [&](int i) -> ui::Button& { return *cardRefs[i]->GetComponent<ui::Button>(); };
    // Added before the cards' own actions, so the focus change comes first. Card 0 passes 1, card
    // 3 passes 4.
    for (int i = 0; i < 4; ++i) card(i).onClick.AddListener(Call(animator, &modeanimator::mode_select, i + 1));
    // The mode is picked while the mode panel, which carries this component, is still active; then
    // that panel is hidden and the next one shown. The second and third cards keep the same order.
    card(0).onClick.AddListener(Call(modes, &modeselction::mode_select, 1));
    card(0).onClick.AddListener(Show(modePanel, false));
    card(0).onClick.AddListener(Show(transport, true));
    card(1).onClick.AddListener(Call(modes, &modeselction::mode_select, 2));
    card(1).onClick.AddListener(Show(modePanel, false));
    card(1).onClick.AddListener(Show(parking, true));
    card(2).onClick.AddListener(Call(modes, &modeselction::mode_select, 3));
    card(2).onClick.AddListener(Show(modePanel, false));
    card(2).onClick.AddListener(Show(offroad, true));
    // There is no panel swap for the fourth card, so the player stays on the mode panel.
    card(3).onClick.AddListener(Call(modes, &modeselction::DisplayMsg1));

    // ---- the two mini-games, outside the cards. The jam writes mode 5 for its events (4 is kept for
    // the card that is still to come); the runner logs the mode stored last, as on the main menu.
    GameObject& minis = Rect(modePanel, "MiniGames", Place::Anchored(kBottom, {120, 80}, {760, 110}));
    auto& jam = Button(minis, "ParkingJam", "PARKING JAM", Place::At({-200, 0}, {340, 100}), look::kCalm,
                       Call(modes, &modeselction::mode_select, 5), 34);
    // The mode action given at creation comes before this one, so mode 5 is selected before the
    // route is told to leave.
    jam.onClick.AddListener(Call(jamRoute, &ModeRoute::Go));
    Button(minis, "CarRun", "ZIGZAG RUN", Place::At({200, 0}, {340, 100}), look::kGo,
           Call(menu, &MainMenuHandler::SelectCarRun), 34);
    // This is the first panel, with none before it to show again, so BACK goes to the menu
    // handler. The other BACK buttons here bring this panel back.
    kit::WayBack(Button(modePanel, "Back", "BACK", Place::Anchored(kBottomLeft, {170, 80}, {260, 100}), look::kStop,
           Call(menu, &MainMenuHandler::BackBTN)));

    // Made after the cards and the mini-games, so it lies over them when shown. The mode component
    // gets both the label to write to and the box around it.
    GameObject& msgPanel = Panel(modePanel, "MsgPanel", Place::At({0, 0}, {820, 200}), look::kPanelLight);
    modes.msg = &Label(msgPanel, "Msg", "", Place::Stretch(20.f), 44, ui::TextAnchor::MiddleCenter, look::kGold);
    msgPanel.SetActive(false);
    modes.msgPanel = &msgPanel;

    // The loading panel covers everything.
    loading.transform().SetAsLastSibling();
}

}  // namespace velmorin
