// The HUD pieces hand back the parts they made, and their buttons reach what the mode gave them.
#include <gtest/gtest.h>

#include <cmath>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "world/Hud.h"
#include "world/Kit.h"
#include "platform/engine/ui/RectTransform.h"

namespace hud = velmorin::world::hud;
namespace kit = velmorin::kit;

TEST(Hud, TheMessagePanelsPartsAreItsOwnAndOkClosesItBeforeTheModeHears) {
    harness::Harness h;
    auto& e = h.engine();
    int oks = 0;
    bool closedFirst = false;
    hud::MessagePanel msg;
    {
        engine::Engine::BuildScope build(e);
        auto& canvas = kit::Canvas(e, "Canvas");
        msg = hud::BuildMessagePanel(canvas, "DONE", "Well driven.", [&] {
            ++oks;
            closedFirst = !msg.root->activeSelf();
        });
    }
    ASSERT_NE(msg.root, nullptr);
    EXPECT_FALSE(msg.root->activeSelf()) << "built hidden";
    msg.title->text = "ALL CLEAR";
    msg.root->SetActive(true);
    h.Frame();
    EXPECT_EQ(harness::Text(h, "Canvas/MessagePanel/Box/Title"), "ALL CLEAR")
        << "the part is the shown title";
    EXPECT_EQ(harness::Text(h, "Canvas/MessagePanel/Box/Text"), "Well driven.");
    EXPECT_TRUE(harness::Click(h, "Canvas/MessagePanel/Box/Ok"));
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(closedFirst);
}

TEST(Hud, PanelButtonsCallTheirActionsAndAMissingActionIsHarmless) {
    harness::Harness h;
    auto& e = h.engine();
    int restarts = 0, chosen = -1;
    hud::PausePanel pause;
    hud::FailPanel fail;
    {
        engine::Engine::BuildScope build(e);
        auto& canvas = kit::Canvas(e, "Canvas");
        hud::PauseActions actions;
        actions.restart = [&] { ++restarts; };
        actions.chooseControl = [&](int i) { chosen = i; };
        pause = hud::BuildPausePanel(canvas, actions, 1);
        fail = hud::BuildFailPanel(canvas, {});
    }
    ASSERT_NE(pause.wheelChoice, nullptr);
    EXPECT_TRUE(pause.wheelChoice->transform().children().front()->activeSelf())
        << "the stored choice is marked";
    EXPECT_FALSE(pause.buttonsChoice->transform().children().front()->activeSelf());
    pause.root->SetActive(true);
    h.Frame();
    EXPECT_TRUE(harness::Click(h, "Canvas/PausePanel/Box/Restart"));
    EXPECT_TRUE(harness::Click(h, "Canvas/PausePanel/Box/Controls/TiltControl"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(h.FindPath("Canvas/PausePanel/Box/FreeCoins"), nullptr) << "no offer without an action";
    pause.root->SetActive(false);
    fail.root->SetActive(true);
    h.Frame();
    EXPECT_TRUE(harness::Click(h, "Canvas/FailPanel/Box/Home")) << "a button without an action does nothing";
    EXPECT_EQ(fail.moreTime, h.FindPath("Canvas/FailPanel/Box/MoreTime"));
}

namespace {
/// Degrees a HUD object is turned, clockwise on the screen.
float TurnedClockwise(const engine::GameObject& o) {
    const engine::Quat& q = o.transform().localRotation;
    return -2.f * std::atan2(q.z, q.w) * engine::kRad2Deg;
}
float Wrap(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

/// A canvas with the guidance on its HUD rect and a car for it to follow.
struct GuidanceRig {
    harness::Harness h;
    hud::Guidance g;
    engine::GameObject* car = nullptr;
    GuidanceRig() {
        auto& e = h.engine();
        engine::Engine::BuildScope build(e);
        auto& canvas = kit::Canvas(e, "Canvas");
        g = hud::BuildGuidance(kit::Rect(canvas, "Hud", kit::Place::Stretch()));
        car = &e.CreateObject("Car");
    }
};
}  // namespace

TEST(Hud, TheGuidanceArrowPointsAtTheGoalAsTheCarTurnsAndReadsTheDistance) {
    GuidanceRig rig;
    auto& [h, g, car] = rig;
    ASSERT_TRUE(g.guide && g.arrow && g.pointer && g.distance && g.map && g.mapCar && g.mapGoal);
    g.guide->follow = car;
    h.Frame();
    EXPECT_FALSE(g.arrow->activeInHierarchy()) << "no goal, no arrow";
    // The goal 40 m ahead and 30 m to the right of a car at (10, 0, 20): 50 m off.
    g.guide->SetGoal({40, 0, 60});
    const float bearing = std::atan2(30.f, 40.f) * engine::kRad2Deg;  // about 36.9 degrees right of +z
    // The car turns through a full circle, a few degrees a frame.
    car->transform().localPosition = {10, 0, 20};
    for (float yaw = -180; yaw <= 180; yaw += 7.5f) {
        SCOPED_TRACE("car yaw " + std::to_string(yaw));
        car->transform().localRotation = engine::EulerDegrees({0, yaw, 0});
        h.Frame();
        ASSERT_TRUE(g.arrow->activeInHierarchy());
        const float want = Wrap(bearing - yaw);
        EXPECT_NEAR(Wrap(g.guide->arrowAngle() - want), 0.f, 2.f);
        EXPECT_NEAR(Wrap(TurnedClockwise(*g.pointer) - want), 0.f, 2.f) << "the drawn arrow is turned as much";
        EXPECT_EQ(g.distance->text, "50 m");
    }
    // Nearer: the metres count down.
    car->transform().localPosition = {37, 0, 56};
    h.Frame();
    EXPECT_EQ(g.distance->text, "5 m");
    // Nothing to follow (the car is gone): the arrow hides; the goal stays on the map.
    car->SetActive(false);
    h.Frame();
    EXPECT_FALSE(g.arrow->activeInHierarchy());
    EXPECT_TRUE(g.mapGoal->activeInHierarchy());
    g.guide->ClearGoal();
    h.Frame();
    EXPECT_FALSE(g.mapGoal->activeInHierarchy());
}

TEST(Hud, TheMapDrawsTheRoadsAlongTheirCourseAndKeepsTheMarksOnIt) {
    GuidanceRig rig;
    auto& [h, g, car] = rig;
    velmorin::world::Road road;
    road.points = {{0, 0, 0}, {0, 0, 100}, {100, 0, 200}};
    road.width = 10;
    g.guide->SetRoads({road});
    g.guide->follow = car;
    g.guide->SetGoal({100, 0, 200});
    car->transform().localPosition = {0, 0, 50};
    car->transform().localRotation = engine::EulerDegrees({0, 90, 0});
    h.Frames(2);
    engine::Transform* roads = g.map->transform().Find("Roads");
    ASSERT_NE(roads, nullptr);
    std::vector<engine::Vec2> dots;
    const auto at = [](engine::GameObject& o) { return engine::ui::RectOf(o).anchoredPosition(); };
    for (engine::GameObject* c : roads->children())
        if (c->activeInHierarchy()) dots.push_back(at(*c));
    ASSERT_GE(dots.size(), 10u);
    // North (world +z) is up: the first leg runs straight up, the second up to the right at 45
    // degrees, with no gaps wider than the road along the way.
    const engine::Vec2 start = dots.front(), whole = dots.back() - dots.front();
    int firstLeg = 0, secondLeg = 0;
    for (size_t i = 0; i < dots.size(); ++i) {
        const engine::Vec2 d = dots[i] - start;
        if (std::abs(d.x) < 0.5f) {
            ++firstLeg;
        } else {
            ++secondLeg;
            EXPECT_NEAR(d.y - d.x, whole.y - whole.x, 1.f) << "dot " << i << " off the diagonal";
        }
        if (i > 0) {
            EXPECT_LT(glm::length(dots[i] - dots[i - 1]), 10.f) << "a gap at dot " << i;
        }
    }
    EXPECT_GT(firstLeg, 3);
    EXPECT_GT(secondLeg, 3);
    // The car's mark sits on the first leg, pointing east; the goal's at the far end.
    EXPECT_NEAR(at(*g.mapCar).x, start.x, 1.f);
    EXPECT_NEAR(Wrap(TurnedClockwise(*g.mapCar)), 90.f, 1.f);
    EXPECT_GT(at(*g.mapGoal).x, at(*g.mapCar).x + 50);
    EXPECT_GT(at(*g.mapGoal).y, at(*g.mapCar).y + 50);
    // Everything inside the map.
    for (engine::GameObject* o : {g.mapCar, g.mapGoal}) {
        EXPECT_LE(std::abs(at(*o).x), 110.f);
        EXPECT_LE(std::abs(at(*o).y), 110.f);
    }
}
