#pragma once
// The HUD pieces every mode's canvas is made of: level number, coin counter, timer, corner
// buttons, the control choice, the parking progress image, the guidance to the next goal (an arrow
// with the distance, and a small map of the roads), and the pause, complete, fail, message and
// loading panels with their buttons and rewarded offers. Each builder returns the parts it
// made, so a mode wires its own HUD controller from them and never looks them up by path. The
// buttons call what the mode hands in; the pieces know nothing of any mode.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "world/Ground.h"
#include "world/Kit.h"

namespace velmorin::world::hud {

using engine::GameObject;
using Action = std::function<void()>;

/// Rewarded-video offers have a colour of their own.
inline constexpr engine::Color kOffer{0.56f, 0.32f, 0.88f, 1.f};

/// A small panel with a value in it.
struct Counter {
    GameObject* panel = nullptr;
    engine::ui::Text* value = nullptr;
};

/// "LEVEL n" at the top left ("Level/LevelNumText").
Counter LevelBadge(GameObject& parent);
/// The coin counter under it, with its coin icon ("Coins/CoinsText").
Counter CoinBadge(GameObject& parent);
/// The clock at the top ("Timer/TimerText"), hidden until a mode shows it.
Counter TimerBadge(GameObject& parent);
/// A line of text in a panel at the top left, under the coins (`name`/`name`Text).
Counter InfoBadge(GameObject& parent, const std::string& name, const std::string& text);
/// A square icon button down the right edge, `row` rows from the top (0: pause).
engine::ui::Button& CornerButton(GameObject& parent, const std::string& name, const std::string& icon, int row,
                                 Action onClick);
/// A square icon button low on the right, within reach of the right thumb above the pedals (reset).
engine::ui::Button& ThumbButton(GameObject& parent, const std::string& name, const std::string& icon, Action onClick);
/// The "PARKING..." strip above the bottom edge, hidden.
GameObject& ParkingImage(GameObject& parent);
/// A rewarded-offer button.
engine::ui::Button& Offer(GameObject& parent, const std::string& name, const std::string& caption,
                          const kit::Place& place, Action onClick);

/// Keeps the guidance up: each frame it turns the arrow toward the goal as seen from `follow`
/// (0 degrees: straight ahead of it, positive: to its right), writes the distance in metres, and
/// moves the map's marks for `follow` and the goal over the roads it was given. With no goal (or
/// nothing to follow) the arrow and the map's goal mark are hidden.
class Guide : public engine::Component {
public:
    /// What the player moves (the car, or the person on foot); its forward is "ahead".
    engine::Ref<GameObject> follow;
    /// The parts BuildGuidance made.
    engine::Ref<GameObject> arrow, pointer, map, mapRoads, mapCar, mapGoal;
    engine::Ref<engine::ui::Text> distance;

    void SetGoal(const engine::Vec3& goal);
    void ClearGoal();
    bool hasGoal() const { return hasGoal_; }
    const engine::Vec3& goal() const { return goal_; }
    /// Draws `roads` on the map, scaled to fit them and `alsoShow` (start, truck, bays) with a margin.
    void SetRoads(const std::vector<Road>& roads, const std::vector<engine::Vec3>& alsoShow = {});
    /// Degrees the arrow points, clockwise from straight up; metres to the goal (flat).
    float arrowAngle() const { return angle_; }
    float metres() const { return metres_; }
    /// Where a world point falls on the map, in the map's units from its centre.
    engine::Vec2 MapPoint(const engine::Vec3& world) const;

    void LateUpdate() override;

private:
    engine::Vec3 goal_{0.f};
    bool hasGoal_ = false;
    float angle_ = 0, metres_ = 0;
    engine::Vec2 mid_{0.f};
    float scale_ = 1;
    int shownMetres_ = -1;
};

struct Guidance {
    Guide* guide = nullptr;
    /// "Guidance" at the top middle: the arrow ("Pointer") and the distance ("Distance").
    GameObject* arrow = nullptr;
    GameObject* pointer = nullptr;
    engine::ui::Text* distance = nullptr;
    /// "MiniMap" in the top right corner, left of the pause button: "Roads", "Car" and "Goal".
    GameObject* map = nullptr;
    GameObject* mapCar = nullptr;
    GameObject* mapGoal = nullptr;
};
/// The arrow and the small map under `parent` (the HUD's full-screen rect), with their Guide on
/// `parent`. Hand the guide what to follow, the roads (SetRoads) and each goal (SetGoal).
Guidance BuildGuidance(GameObject& parent);

struct PauseActions {
    Action resume, restart, home, freeCoins;
    /// Picks driving control 0 (buttons), 1 (wheel) or 2 (tilt).
    std::function<void(int)> chooseControl;
};
struct PausePanel {
    GameObject* root = nullptr;
    GameObject* box = nullptr;
    /// The three control choices, each with its selected mark as first child.
    GameObject* buttonsChoice = nullptr;
    GameObject* wheelChoice = nullptr;
    GameObject* tiltChoice = nullptr;
};
/// The pause panel ("PausePanel"), hidden, with the driving-control choice when `chooseControl` is set.
PausePanel BuildPausePanel(GameObject& canvas, const PauseActions& actions, int selectedControl = 0);

struct CompleteActions {
    Action home, restart, next;
    /// The three rewarded doublings: the whole total, the coins collected, the level reward.
    Action doubleTotal, doubleCoins, doubleReward;
};
struct CompletePanel {
    GameObject* root = nullptr;
    GameObject* box = nullptr;
    engine::ui::Text* levelReward = nullptr;
    engine::ui::Text* coinsCollected = nullptr;
    engine::ui::Text* total = nullptr;
    /// The wallet's balance at the top right.
    GameObject* wallet = nullptr;
    engine::ui::Text* balance = nullptr;
    GameObject* doubleTotal = nullptr;
    GameObject* doubleCoins = nullptr;
    GameObject* doubleReward = nullptr;
    /// Where the flying coins start from.
    GameObject* coinFlight = nullptr;
};
/// The success panel ("CompletePanel"), hidden.
CompletePanel BuildCompletePanel(GameObject& canvas, const CompleteActions& actions);

struct FailActions {
    Action moreTime, skipLevel, restart, home;
};
struct FailPanel {
    GameObject* root = nullptr;
    engine::ui::Text* reason = nullptr;
    GameObject* moreTime = nullptr;
};
/// The fail panel ("FailPanel"), hidden.
FailPanel BuildFailPanel(GameObject& canvas, const FailActions& actions);

/// A banner over the top of the screen (the time-up message), hidden.
Counter Banner(GameObject& canvas, const std::string& name);

struct MessagePanel {
    GameObject* root = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* text = nullptr;
    GameObject* ok = nullptr;
};
/// A message with an OK button that closes it and then calls `onOk` ("MessagePanel"), hidden.
MessagePanel BuildMessagePanel(GameObject& canvas, const std::string& title, const std::string& text,
                               Action onOk);

/// The full-screen "LOADING..." panel ("LoadingPanel"), hidden.
GameObject& LoadingPanel(GameObject& canvas);

}  // namespace velmorin::world::hud
