/*
 * Builds the driving overlay out of kit widgets: badges, corner buttons, the goal arrow with its
 * small map, and the pause, complete, fail, message and loading panels. The builders lay parts out
 * once under a parent and hand back the ones a mode changes later, such as a number or an offer.
 * Presses leave through the caller's actions, mostly wrapped by Run. Dialogs start from OpenDialog
 * and are hidden before their builder returns, so showing one is a separate step. Guide is the
 * piece that works over time: SetRoads fixes the map's centre and scale, SetGoal or ClearGoal sets
 * the target, and LateUpdate places the marks from both.
 */
#include "world/Hud.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/ui/CountUpText.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace velmorin::world::hud {

namespace {

using kit::Place;
namespace look = kit::look;
namespace ui = engine::ui;

/// A binding that runs `action` when there is one.
std::function<void()> Run(const Action& action) {
    // The action is captured by copy, because the button outlives the struct of actions the caller
    // passed in. The test inside keeps an empty action from being called, which would throw.
    return [action] {
        if (action) action();
    };
}

/// A caption and a value side by side in a row of a result panel.
ui::Text& ValueRow(GameObject& parent, const std::string& name, const std::string& caption, float y,
                   engine::Color valueColor = look::kText) {
    GameObject& row = kit::Rect(parent, name, Place::At({0, y}, {620, 56}));
    kit::Label(row, "Caption", caption, Place::Anchored(kit::kLeft, {150, 0}, {300, 56}), 34,
               ui::TextAnchor::MiddleLeft);
    // The value's middle lies 130 in from the row's right end, so at x = 620 / 2 - 130 = 180 in
    // the box. BuildCompletePanel's coin flight point relies on that number.
    ui::Text& value = kit::Label(row, "Value", "0", Place::Anchored(kit::kRight, {-130, 0}, {260, 56}), 40,
                                 ui::TextAnchor::MiddleRight, valueColor);
    value.gameObject().AddComponent<ui::CountUpText>().fromZeroWhenShown = true;  // counts up as the panel opens
    return value;
}

/// A control-choice button whose first child is its selected mark.
GameObject& ControlChoice(GameObject& parent, const std::string& name, const std::string& caption, float x,
                          Action onClick, bool selected) {
    // The action goes to the button without Run's test for an empty one, so callers pass an action
    // that can be called. BuildPausePanel does so by making these buttons only when there is a
    // chooser.
    auto& b = kit::Button(parent, name, caption, Place::At({x, -30}, {210, 100}), look::kCalm,
                          std::move(onClick), 30);
    auto& mark = kit::Panel(b.gameObject(), "Selected", Place::Anchored(kit::kBottom, {0, 12}, {150, 12}),
                            look::kGold, "pill");
    // The mark lies over the button, so it must not catch the touches meant for the button.
    mark.GetComponent<ui::Image>()->raycastTarget = false;
    // The mark is added after the button's own parts, so it has to be moved to the front to be the
    // first child.
    mark.transform().SetAsFirstSibling();
    // This sets only the starting choice. A click runs the action and leaves the marks of the
    // three buttons as they were.
    mark.SetActive(selected);
    return b.gameObject();
}

/// A dimmed backdrop named `name` with a box `size` at `at` and a title across its top.
struct Dialog {
    // The whole dialog, backdrop included; this is the object to show or hide, while the box is
    // the parent for the contents.
    GameObject* root = nullptr;
    GameObject* box = nullptr;
    ui::Text* title = nullptr;
};
// The dialog is left showing, so a builder that uses it hides the root once the contents are in.
// `titleTop` is negative to go down from the box's top edge.
Dialog OpenDialog(GameObject& canvas, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                  const std::string& title, float titleTop, float titleWidth, int fontSize,
                  engine::Color color) {
    GameObject& root = kit::Backdrop(canvas, name);
    GameObject& box = kit::Panel(root, "Box", Place::At(at, size));
    ui::Text& text =
        kit::Label(box, "Title", title, Place::Anchored(kit::kTop, {0, titleTop}, {titleWidth, 80}), fontSize,
                   ui::TextAnchor::MiddleCenter, color);
    return {&root, &box, &text};
}

}  // namespace

// The badges of the top left corner share one column in steps of 90: this one at -56, the coins at
// -146, InfoBadge at -236. Changing the height of one means moving those below it.
Counter LevelBadge(GameObject& parent) {
    auto& level = kit::Panel(parent, "Level", Place::Anchored(kit::kTopLeft, {120, -56}, {210, 80}));
    kit::Label(level, "Caption", "LEVEL", Place::Anchored(kit::kLeft, {62, 0}, {110, 60}), 28,
               ui::TextAnchor::MiddleLeft, look::kGold);
    auto& value = kit::Label(level, "LevelNumText", "1", Place::Anchored(kit::kRight, {-44, 0}, {80, 70}), 44,
                             ui::TextAnchor::MiddleCenter);
    return {&level, &value};
}

Counter CoinBadge(GameObject& parent) {
    auto& coins = kit::Panel(parent, "Coins", Place::Anchored(kit::kTopLeft, {120, -146}, {210, 80}));
    kit::Image(coins, "Icon", Place::Anchored(kit::kLeft, {40, 0}, {48, 48}), look::kGold, "circle");
    auto& value = kit::Label(coins, "CoinsText", "0", Place::Anchored(kit::kRight, {-70, 0}, {130, 70}), 40,
                             ui::TextAnchor::MiddleRight);
    value.gameObject().AddComponent<ui::CountUpText>().duration = 0.5f;  // a pickup counts on
    return {&coins, &value};
}

// Hidden at first, so a level without a clock needs no extra step; a timed one shows the returned
// panel.
Counter TimerBadge(GameObject& parent) {
    auto& timer = kit::Panel(parent, "Timer", Place::Anchored(kit::kTop, {0, -56}, {240, 84}));
    auto& clock =
        kit::Label(timer, "TimerText", "00:00", Place::Stretch(4.f), 50, ui::TextAnchor::MiddleCenter);
    timer.SetActive(false);
    return {&timer, &clock};
}

// The place is fixed, so two of these under one parent would cover each other. Its x differs from
// the badges above to keep the left edges in line: 145 - 260 / 2 = 15, as 120 - 210 / 2 = 15.
Counter InfoBadge(GameObject& parent, const std::string& name, const std::string& text) {
    auto& panel = kit::Panel(parent, name, Place::Anchored(kit::kTopLeft, {145, -236}, {260, 72}));
    auto& value = kit::Label(panel, name + "Text", text, Place::Stretch(6.f), 32);
    return {&panel, &value};
}

// `row` counts down from 0 at the top, 130 units a step: row 0 sits at -70 and row 2 at -330.
ui::Button& CornerButton(GameObject& parent, const std::string& name, const std::string& icon, int row,
                         Action onClick) {
    return kit::IconButton(parent, name, icon,
                           Place::Anchored(kit::kTopRight, {-80, -70.f - 130.f * float(row)}, look::kSmallButton),
                           look::kPanelLight, Run(onClick));
}

ui::Button& ThumbButton(GameObject& parent, const std::string& name, const std::string& icon, Action onClick) {
    // Within reach of the right thumb, above the handbrake.
    return kit::IconButton(parent, name, icon, Place::Anchored(kit::kBottomRight, {-100, 420}, {100, 100}),
                           look::kPanelLight, Run(onClick));
}

GameObject& ParkingImage(GameObject& parent) {
    auto& parking =
        kit::Panel(parent, "ParkingImage", Place::Anchored(kit::kBottom, {0, 150}, {520, 90}), look::kGo);
    kit::Label(parking, "Text", "PARKING...", Place::Stretch(6.f), 40);
    parking.SetActive(false);
    return parking;
}

ui::Button& Offer(GameObject& parent, const std::string& name, const std::string& caption, const Place& place,
                  Action onClick) {
    return kit::Button(parent, name, caption, place, kOffer, Run(onClick), 32);
}

namespace {
/// Reference units of the map's side, of the arrow and of the car's mark, and the most road dots
/// it draws.
constexpr float kMapSide = 220;
constexpr float kPointerSide = 58, kCarMarkSide = 26;
// Counted over the whole network, not per road, since each dot is an object of its own.
constexpr size_t kMapDots = 1500;

// A positive turn about +Z runs anticlockwise with x right and y up, so the sign is flipped to
// suit headings, which grow clockwise seen from above.
engine::Quat TurnedClockwise(float degrees) {
    return glm::angleAxis(-degrees * engine::kDeg2Rad, engine::Vec3(0, 0, 1));
}

/// Turns a square icon by `degrees`, shrinking its rectangle so that the box round the turned
/// square (what the screen lays the icon in) keeps the side `side`.
void TurnIcon(GameObject& icon, float degrees, float side) {
    icon.transform().localRotation = TurnedClockwise(degrees);
    const float a = degrees * engine::kDeg2Rad;
    // How much wider the box round a turned square is than the square: 1 at 0 or 90 degrees, about
    // 1.414 at 45, never below 1, so the division is sound. At 45 degrees a side of 58 becomes
    // about 41. Working from `side` and not from the current size keeps repeated calls from
    // shrinking the icon further.
    const float k = std::abs(std::cos(a)) + std::abs(std::sin(a));
    ui::RectOf(icon).SetSizeDelta(engine::Vec2(side / k));
}

// Degrees clockwise from world +Z, which is up on the map: facing +X gives 90. Height is left out,
// so a car on a slope keeps its heading.
float Heading(const engine::Transform& t) {
    const engine::Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}
}  // namespace

Guidance BuildGuidance(GameObject& parent) {
    Guidance g;
    auto& arrow = kit::Panel(parent, "Guidance", Place::Anchored(kit::kTop, {0, -150}, {250, 72}));
    auto& pointer = kit::Icon(arrow, "Pointer", "arrow_up", Place::Anchored(kit::kLeft, {40, 0}, engine::Vec2(kPointerSide)),
                              look::kGold);
    auto& distance = kit::Label(arrow, "Distance", "", Place::Anchored(kit::kRight, {-82, 0}, {150, 60}), 36,
                                ui::TextAnchor::MiddleRight);
    auto& map = kit::Panel(parent, "MiniMap", Place::Anchored(kit::kTopRight, {-290, -130}, {kMapSide, kMapSide}),
                           {0.10f, 0.14f, 0.12f, 0.78f}, "rounded:18");
    auto& roads = kit::Rect(map, "Roads", Place::Stretch());
    auto& goal = kit::Image(map, "Goal", Place::At({0, 0}, {22, 22}), look::kGold, "circle");
    auto& car = kit::Icon(map, "Car", "arrow_up", Place::At({0, 0}, engine::Vec2(kCarMarkSide)), {0.35f, 0.75f, 1.f, 1.f});
    // These parts are only looked at, so touches pass through them to whatever lies beneath.
    for (ui::Image* i : {map.GetComponent<ui::Image>(), arrow.GetComponent<ui::Image>(), &goal})
        if (i) i->raycastTarget = false;
    // Guide sits on the parent and not on the arrow, because it switches the arrow off and must
    // still run to switch it on again. Its `follow` is not set here; until it is, the arrow stays
    // hidden.
    auto& guide = parent.AddComponent<Guide>();
    guide.arrow = &arrow;
    guide.pointer = &pointer.gameObject();
    guide.distance = &distance;
    guide.map = &map;
    guide.mapRoads = &roads;
    guide.mapCar = &car.gameObject();
    guide.mapGoal = &goal.gameObject();
    arrow.SetActive(false);
    goal.gameObject().SetActive(false);
    g.guide = &guide;
    g.arrow = &arrow;
    g.pointer = &pointer.gameObject();
    g.distance = &distance;
    g.map = &map;
    g.mapCar = &car.gameObject();
    g.mapGoal = &goal.gameObject();
    return g;
}

// The position is copied, so a goal that moves needs another call. The marks change at the next
// LateUpdate.
void Guide::SetGoal(const engine::Vec3& goal) {
    goal_ = goal;
    hasGoal_ = true;
}

// The old position stays in goal_ but is not used while the flag is off. A separate flag lets any
// position, the world's origin included, be a goal.
void Guide::ClearGoal() { hasGoal_ = false; }

// World x goes right and world z goes up, measured from the network's middle, so SetRoads must
// have set mid_ and scale_ first. Each axis is clamped on its own to 220 / 2 - 10 = 100 units,
// which holds a far mark at the map's border: at a scale of 0.46, a goal 250 m east would fall at
// 115 and is shown at 100.
engine::Vec2 Guide::MapPoint(const engine::Vec3& w) const {
    const engine::Vec2 p = (engine::Vec2(w.x, w.z) - mid_) * scale_;
    const float edge = kMapSide * 0.5f - 10;
    return {std::clamp(p.x, -edge, edge), std::clamp(p.y, -edge, edge)};
}

void Guide::SetRoads(const std::vector<Road>& roads, const std::vector<engine::Vec3>& alsoShow) {
    // The bounds start inside out, so the first point taken sets both corners.
    engine::Vec2 lo(1e9f), hi(-1e9f);
    const auto take = [&](const engine::Vec3& p) {
        lo = glm::min(lo, engine::Vec2(p.x, p.z));
        hi = glm::max(hi, engine::Vec2(p.x, p.z));
    };
    for (const Road& r : roads)
        for (const engine::Vec3& p : r.points) take(p);
    // These points widen the area the map covers but get no dots, so a goal off the roads can
    // still fall inside it.
    for (const engine::Vec3& p : alsoShow) take(p);
    // Without a single point the bounds are still inside out; they collapse to the origin.
    if (lo.x > hi.x) lo = hi = engine::Vec2(0.f);
    mid_ = (lo + hi) * 0.5f;
    // North up (world +z), the whole network inside the map with a margin.
    scale_ = (kMapSide - 36) / std::max({hi.x - lo.x, hi.y - lo.y, 40.f});
    // The centre and scale are already set by now, so the car and goal marks are placed rightly
    // even when there is nothing to hold the dots.
    GameObject* holder = mapRoads.Get();
    if (!holder) return;
    // Clears the dots of an earlier call, so a new set of roads replaces the old one.
    for (GameObject* c : holder->transform().children()) engine::CurrentEngine().Destroy(c);
    // Each road as a row of overlapping dots along its course (bends come out round, and nothing
    // needs turning on the screen).
    size_t dots = 0;
    for (const Road& r : roads) {
        // A dot is as wide as the road but at least 5 units, or narrow roads would vanish: 10 m at
        // 0.46 gives 4.6, drawn as 5.
        const float side = std::max(5.f, r.width * scale_);
        for (size_t i = 0; i + 1 < r.points.size() && dots < kMapDots; ++i) {
            const engine::Vec2 a = (engine::Vec2(r.points[i].x, r.points[i].z) - mid_) * scale_;
            const engine::Vec2 b = (engine::Vec2(r.points[i + 1].x, r.points[i + 1].z) - mid_) * scale_;
            // Dots are at most half a dot apart. A stretch of 46 units with dots of 5 takes
            // ceil(46 / 2.5) = 19 steps. The minimum of 1 keeps a stretch of no length from
            // dividing by zero below.
            const int n = std::max(1, int(std::ceil(glm::length(b - a) / (side * 0.5f))));
            // Later stretches start at 1, since their first point already has the dot that ended
            // the stretch before. Once the limit is reached the remaining course is left undrawn,
            // so roads early in the list come first.
            for (int k = (i == 0 ? 0 : 1); k <= n && dots < kMapDots; ++k, ++dots) {
                auto& dot = kit::Image(*holder, "Road", Place::At(a + (b - a) * (float(k) / float(n)), {side, side}),
                                       {0.72f, 0.74f, 0.78f, 1.f}, "circle");
                dot.raycastTarget = false;
            }
        }
    }
}

void Guide::LateUpdate() {
    GameObject* who = follow.Get();
    // With nothing to follow, or with it switched off, the arrow is hidden and the car's mark
    // stays where it was. The goal's mark does not depend on this and is kept up to date before
    // the early return.
    const bool on = who && who->activeInHierarchy();
    const bool aiming = on && hasGoal_;
    if (GameObject* a = arrow.Get(); a && a->activeSelf() != aiming) a->SetActive(aiming);
    if (GameObject* g = mapGoal.Get(); g && g->activeSelf() != hasGoal_) g->SetActive(hasGoal_);
    if (hasGoal_)
        if (GameObject* g = mapGoal.Get()) ui::RectOf(*g).SetAnchoredPosition(MapPoint(goal_));
    if (!on) return;
    const engine::Transform& t = who->transform();
    const float heading = Heading(t);
    if (GameObject* c = mapCar.Get()) {
        ui::RectOf(*c).SetAnchoredPosition(MapPoint(t.position()));
        TurnIcon(*c, heading, kCarMarkSide);
    }
    if (!aiming) return;
    const engine::Vec3 to = goal_ - t.position();
    // Distance over the ground: a goal on a bridge straight overhead counts as 0 m.
    metres_ = glm::length(engine::Vec2(to.x, to.z));
    // Bearing of the goal less the car's heading, brought into -180 to 180 so the arrow turns the
    // short way. A bearing of 170 with a heading of -170 gives 340, which becomes -20: a little to
    // the left.
    float rel = std::atan2(to.x, to.z) * engine::kRad2Deg - heading;
    while (rel > 180) rel -= 360;
    while (rel < -180) rel += 360;
    angle_ = rel;
    if (GameObject* p = pointer.Get()) TurnIcon(*p, angle_, kPointerSide);
    const int shown = int(std::lround(metres_));
    // The text is written only when the rounded metre changes, not every frame. shownMetres_ is
    // updated together with the text, so the two stay in step.
    if (ui::Text* d = distance.Get(); d && shown != shownMetres_) {
        shownMetres_ = shown;
        d->text = std::to_string(shown) + " m";
    }
}

PausePanel BuildPausePanel(GameObject& canvas, const PauseActions& actions, int selectedControl) {
    PausePanel parts;
    const Dialog d =
        OpenDialog(canvas, "PausePanel", {0, 0}, {820, 660}, "PAUSED", -50, 600, 60, look::kText);
    GameObject& pausePanel = *d.root;
    GameObject& pauseBox = *d.box;
    kit::WayBack(kit::Button(pauseBox, "Resume", "RESUME", Place::At({0, 180}, {360, 100}), look::kGo,
                             Run(actions.resume)));
    kit::Button(pauseBox, "Restart", "RESTART", Place::At({-190, 65}, {340, 100}), look::kAccent,
                Run(actions.restart));
    kit::Button(pauseBox, "Home", "HOME", Place::At({190, 65}, {340, 100}), look::kCalm, Run(actions.home));
    // Without a chooser the whole row is left out and the three choice fields of the result are
    // not filled in.
    if (actions.chooseControl) {
        auto& controls = kit::Rect(pauseBox, "Controls", Place::At({0, -80}, {760, 200}));
        kit::Label(controls, "Caption", "DRIVING CONTROLS", Place::At({0, 40}, {600, 50}), 32,
                   ui::TextAnchor::MiddleCenter, look::kGold);
        // The inner function keeps its own copy of the chooser, since `actions` may be gone by the
        // time of a click. The numbers are those `selectedControl` uses: 0 buttons, 1 wheel, 2
        // tilt; any other value marks none.
        const auto choose = [&actions](int i) -> Action { return [f = actions.chooseControl, i] { f(i); }; };
        parts.buttonsChoice =
            &ControlChoice(controls, "ButtonsControl", "BUTTONS", -240, choose(0), selectedControl == 0);
        parts.wheelChoice =
            &ControlChoice(controls, "SteeringControl", "WHEEL", 0, choose(1), selectedControl == 1);
        parts.tiltChoice =
            &ControlChoice(controls, "TiltControl", "TILT", 240, choose(2), selectedControl == 2);
    }
    // Left out when there is no action, unlike the other offers here, which are built in any case
    // and would do nothing when pressed.
    if (actions.freeCoins)
        Offer(pauseBox, "FreeCoins", "+100 COINS", Place::Anchored(kit::kBottom, {0, 70}, {320, 96}),
              actions.freeCoins);
    pausePanel.SetActive(false);
    parts.root = &pausePanel;
    parts.box = &pauseBox;
    return parts;
}

CompletePanel BuildCompletePanel(GameObject& canvas, const CompleteActions& actions) {
    CompletePanel parts;
    const Dialog d = OpenDialog(canvas, "CompletePanel", {0, -40}, {900, 580}, "LEVEL COMPLETE!", -55, 800,
                                60, look::kGold);
    GameObject& complete = *d.root;
    GameObject& box = *d.box;
    parts.levelReward = &ValueRow(box, "LevelReward", "Level reward", 150);
    parts.coinsCollected = &ValueRow(box, "CoinsCollected", "Coins collected", 92);
    parts.total = &ValueRow(box, "Total", "Total", 34, look::kGold);
    // Hung on the root and not on the box, so it is placed from the backdrop's corner and still
    // hides with the panel.
    auto& wallet = kit::Panel(complete, "Balance", Place::Anchored(kit::kTopRight, {-160, -56}, {260, 80}),
                              look::kPanelLight);
    kit::Image(wallet, "Icon", Place::Anchored(kit::kLeft, {44, 0}, {52, 52}), look::kGold, "circle");
    parts.balance = &kit::Label(wallet, "Value", "0", Place::Anchored(kit::kRight, {-85, 0}, {150, 70}), 40,
                                ui::TextAnchor::MiddleRight, look::kGold);
    parts.wallet = &wallet;

    // The three offers are returned one by one, so a mode can hide any of them without touching
    // the rest.
    auto& offers = kit::Rect(box, "Offers", Place::At({0, -65}, {860, 104}));
    parts.doubleTotal =
        &Offer(offers, "DoubleCoins", "x2 TOTAL", Place::At({-285, 0}, {270, 100}), actions.doubleTotal)
             .gameObject();
    parts.doubleCoins =
        &Offer(offers, "DoubleLevelCash", "x2 COINS", Place::At({0, 0}, {270, 100}), actions.doubleCoins)
             .gameObject();
    parts.doubleReward = &Offer(offers, "DoubleLevelReward", "x2 REWARD", Place::At({285, 0}, {270, 100}),
                                actions.doubleReward)
                              .gameObject();

    auto& buttons = kit::Rect(box, "Actions", Place::Anchored(kit::kBottom, {0, 72}, {860, 110}));
    kit::Button(buttons, "Home", "HOME", Place::At({-285, 0}, {260, 104}), look::kCalm, Run(actions.home));
    kit::Button(buttons, "Restart", "RESTART", Place::At({0, 0}, {260, 104}), look::kAccent,
                Run(actions.restart));
    kit::Button(buttons, "Next", "NEXT", Place::At({285, 0}, {260, 104}), look::kGo, Run(actions.next));

    // An empty point over the middle of the Total row's value: the same y of 34, and x = 180 from
    // ValueRow's layout. Move it whenever that row moves.
    parts.coinFlight = &kit::Rect(box, "CoinFlight", Place::At({180, 34}, {10, 10}));
    complete.SetActive(false);
    parts.root = &complete;
    parts.box = &box;
    return parts;
}

FailPanel BuildFailPanel(GameObject& canvas, const FailActions& actions) {
    FailPanel parts;
    const Dialog d =
        OpenDialog(canvas, "FailPanel", {0, 0}, {820, 480}, "MISSION FAILED", -60, 700, 60, look::kStop);
    GameObject& fail = *d.root;
    GameObject& failBox = *d.box;
    // Starts empty; the mode writes why the level was lost before it shows the panel.
    parts.reason = &kit::Label(failBox, "Reason", "", Place::At({0, 118}, {740, 52}), 34);
    parts.moreTime =
        &Offer(failBox, "MoreTime", "+30 SECONDS", Place::At({-190, 30}, {340, 104}), actions.moreTime)
             .gameObject();
    Offer(failBox, "SkipLevel", "SKIP LEVEL", Place::At({190, 30}, {340, 104}), actions.skipLevel);
    kit::Button(failBox, "Restart", "RESTART", Place::At({-190, -120}, {340, 104}), look::kAccent,
                Run(actions.restart));
    kit::Button(failBox, "Home", "HOME", Place::At({190, -120}, {340, 104}), look::kCalm, Run(actions.home));
    fail.SetActive(false);
    parts.root = &fail;
    return parts;
}

// Takes nearly the same place at the top centre as TimerBadge, so under a shared parent it covers
// the clock while it shows.
Counter Banner(GameObject& canvas, const std::string& name) {
    auto& banner = kit::Panel(canvas, name, Place::Anchored(kit::kTop, {0, -62}, {620, 90}), look::kStop);
    auto& text = kit::Label(banner, name + "Text", "", Place::Stretch(6.f), 42);
    banner.SetActive(false);
    return {&banner, &text};
}

MessagePanel BuildMessagePanel(GameObject& canvas, const std::string& title, const std::string& text,
                               Action onOk) {
    MessagePanel parts;
    const Dialog d = OpenDialog(canvas, "MessagePanel", {0, 0}, {760, 420}, title, -60, 700, 52, look::kGo);
    GameObject& msg = *d.root;
    GameObject& msgBox = *d.box;
    parts.title = d.title;
    parts.text = &kit::Label(msgBox, "Text", text, Place::At({0, 10}, {660, 120}), 32);
    // The handler holds a Ref and not a plain pointer, so it can tell when the panel no longer
    // exists.
    auto& ok = kit::Button(msgBox, "Ok", "OK", Place::Anchored(kit::kBottom, {0, 80}, {300, 104}), look::kGo,
                           [panel = engine::Ref<GameObject>(&msg), onOk = std::move(onOk)] {
                               // The panel closes before the action runs, so an action that opens
                               // it again with a new message is not undone.
                               if (auto* p = panel.Get()) p->SetActive(false);
                               if (onOk) onOk();
                           });
    msg.SetActive(false);
    parts.root = &msg;
    parts.ok = &ok.gameObject();
    return parts;
}

GameObject& LoadingPanel(GameObject& canvas) {
    // Its own colour has an alpha of 1, so nothing of the scene shows through while loading.
    auto& loading = kit::Backdrop(canvas, "LoadingPanel", {0.04f, 0.05f, 0.08f, 1.f});
    kit::Label(loading, "Text", "LOADING...", Place::At({0, 0}, {700, 100}), 64);
    loading.SetActive(false);
    return loading;
}

}  // namespace velmorin::world::hud
