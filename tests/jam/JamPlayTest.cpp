/*
 * Plays the parking jam and checks cars, road, menus and level flow. Most tests use JamRun, which
 * loads the scene and stops at the start screen, so Play comes before a swipe can do anything.
 * Others build a few objects by hand in a bare harness to time one part alone. Waiting is done
 * with RunUntil where the moment of a change matters and with Seconds where a fixed stretch must
 * pass. A car's state is read from its fields: `drive` while it moves under its own power, `play`
 * while it is still in the lot, and its tag for picked ("Player") or at rest ("Draggable").
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "JamFixture.h"
#include "JamSolver.h"
#include "jam/CheckParking.h"
#include "jam/LookAtPlayer.h"
#include "jam/PathPoints.h"
#include "jam/Building.h"
#include "jam/DestroyThis.h"
#include "jam/Destroyer.h"
#include "platform/engine/render/Renderer.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace velmorin::jam::testing {
namespace {

// References whose object is gone are skipped, and an empty list counts as not playing.
bool AnyPlaying(const std::vector<engine::Ref<engine::ParticleSystem>>& fx) {
    for (const auto& p : fx)
        if (p && p->isPlaying()) return true;
    return false;
}

// Level 1: car 0 lies across (cells 1-2 of row 2) with a planter on its left and car 1 standing
// upright on its right (cells 1-2 of column 3).
TEST(JamPlay, ACarStopsAtTheCarInFrontStepsBackAndBothReact) {
    JamRun run;
    run.Play();
    Car* a = run.CarAt(0);
    Car* b = run.CarAt(1);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->enabled()) << "cars start with their movement off; the press still reaches them";
    const float startX = a->transform().position().x;
    const float bX = b->transform().position().x;
    run.Swipe(0, +1);
    // The car ends behind its furthest point, so the largest x is noted while waiting; the final
    // position alone would not show that it reached the other car.
    float furthest = startX;
    ASSERT_TRUE(run.h.RunUntil([&] {
        furthest = std::max(furthest, a->transform().position().x);
        return !a->drive && !a->enabled();
    }, 3.0));
    EXPECT_TRUE(a->play);
    EXPECT_EQ(a->gameObject().tag, "Draggable");
    const float x = a->transform().position().x;
    // Car 0 is 4.75 long, car 1 is 1.9 wide: they touch 3.325 apart, 0.425 ahead of car 0.
    EXPECT_GT(furthest, startX + 0.3f) << "it drove up to the other car";
    EXPECT_LT(x, furthest - 0.3f) << "and stepped back from it";
    // Half of 4.75 plus half of 1.9 is 3.325, the distance between centres at contact. The car
    // must rest at least 0.05 further back than that.
    EXPECT_LT(x, bX - 3.325f - 0.05f);
    // A stopped car is frozen, so another car that runs into it cannot push it.
    EXPECT_EQ(a->rb->constraints(), engine::FreezeAll);
    EXPECT_TRUE(a->hitPrticles->isPlaying());
    EXPECT_TRUE(AnyPlaying(b->angryEmoji)) << "the car that was hit is angry";
    EXPECT_EQ(b->anim->currentStateName(), "Hit");
    EXPECT_GT(a->soundFx->oneShotCount(), 0);
    EXPECT_NEAR(b->transform().position().x, bX, 1e-3f) << "the hit car does not move";
    // Stopped cars can be picked and swiped again: now into the planter on the left.
    run.h.Seconds(1.0);
    run.Swipe(0, -1);
    // Waits for the start before the stop: `drive` is still false from the first stop, and the
    // second wait alone could pass before the car had moved.
    ASSERT_TRUE(run.h.RunUntil([&] { return a->drive; }, 0.5));
    ASSERT_TRUE(run.h.RunUntil([&] { return !a->drive; }, 3.0));
    EXPECT_TRUE(a->play);
    EXPECT_TRUE(AnyPlaying(a->angryEmoji)) << "a car that hits an obstacle is angry itself";
    EXPECT_EQ(run.Part("Hurdle 1")->GetComponent<engine::Animator>()->currentStateName(), "Hit");
}

TEST(JamPlay, ATapOrAShortSwipeOnlyUnpicks) {
    struct Case {
        const char* name;
        float pixels;
    };
    for (const Case c : {Case{"tap", 0.f}, Case{"short", 18.f}}) {
        SCOPED_TRACE(c.name);
        JamRun run;
        run.Play();
        Car* car = run.CarAt(1);
        const engine::Vec3 at = car->transform().position();
        // A swipe of 0 pixels would hold the button through six extra frames; Tap presses and
        // releases in two.
        if (c.pixels == 0.f)
            harness::Tap(run.h, run.ScreenOf(car->gameObject()));
        else
            run.Swipe(1, +1, c.pixels);
        run.h.Seconds(0.5);
        EXPECT_FALSE(car->drive);
        EXPECT_EQ(car->gameObject().tag, "Draggable");
        EXPECT_FALSE(PlayerMovement::Get()->CurrentCar);
        // Compared exactly: a car that is merely unpicked must not have shifted at all.
        EXPECT_EQ(car->transform().position(), at);
    }
    // A second finger on another car puts the first one back at rest.
    {
        JamRun run;
        run.Play();
        Car* first = run.CarAt(2);
        Car* second = run.CarAt(3);
        // Called directly because the one mouse pointer cannot press two cars at once.
        first->OnMouseDown();
        second->OnMouseDown();
        EXPECT_EQ(first->gameObject().tag, "Draggable");
        EXPECT_EQ(second->gameObject().tag, "Player");
        EXPECT_EQ(PlayerMovement::Get()->CurrentCar.Get(), &second->gameObject());
        // Two cars that meet while both drive both stop.
        first->gameObject().tag = "Player";
        first->StartMoving();
        second->StartMoving();
        // Both cars are made to drive, then each is told of the other, as happens when two bodies
        // meet. The second call comes after the first car has dealt with the contact, and the
        // second car must stop all the same.
        engine::Collision meet;
        meet.gameObject = &second->gameObject();
        first->OnCollisionEnter(meet);
        meet.gameObject = &first->gameObject();
        second->OnCollisionEnter(meet);
        EXPECT_FALSE(first->drive);
        EXPECT_FALSE(second->drive);
        EXPECT_EQ(first->gameObject().tag, "Draggable");
        EXPECT_EQ(second->gameObject().tag, "Draggable");
    }
    // A finger works as the mouse does.
    {
        JamRun run;
        run.Play();
        Car* car = run.CarAt(1);
        const engine::Vec2 at = run.ScreenOf(car->gameObject());
        auto& in = engine::Input::Get();
        // The same id, 3, ties the begin, move and end together as one finger, which travels 80
        // and then 160 pixels up.
        in.QueueTouchBegin(3, at);
        run.h.Frame();
        in.QueueTouchMove(3, at + engine::Vec2(0, 80));
        run.h.Frame();
        in.QueueTouchEnd(3, at + engine::Vec2(0, 160));
        run.h.Frames(2);
        // Either state is proof of a start: the car is on its way, or it has already left the lot.
        EXPECT_TRUE(car->drive || !car->play) << "a touch swipe sends the car";
    }
    // The threshold is in world units: the camera puts two units within a short swipe.
    JamRun run;
    PlayerMovement* pm = PlayerMovement::Get();
    // Three screen points: a base, one 100 pixels higher and one 100 pixels to the right. More
    // than 2 units for 100 pixels means fewer than 50 pixels per unit on average.
    const engine::Vec3 a = pm->WorldPoint({640, 300}), b = pm->WorldPoint({640, 400}), c = pm->WorldPoint({740, 300});
    EXPECT_GT(b.y - a.y, 2.f) << "100 px up";
    EXPECT_GT(c.x - a.x, 2.f) << "100 px across";
}

// Runs the same exit twice, with the road free and with it taken. Free, the car lines up within
// 0.5 s of game time; taken, it first waits 0.5 s at the kerb and needs another 0.5 s to line up.
TEST(JamPlay, TopEdgeLinesUpOnTheRoadAtOnceWhenFreeAndAfterAWaitWhenTaken) {
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "free");
        JamRun run;
        run.Play();
        engine::GameObject* top = run.Part("wall-top");
        ASSERT_NE(top, nullptr);
        // startMove true means the road is free.
        top->GetComponent<PathPoints>()->startMove = !taken;
        Car* car = run.CarAt(1);  // upright, free to drive up and out
        const engine::Vec3 before = car->transform().localPosition;
        run.Swipe(1, +1);
        ASSERT_TRUE(run.h.RunUntil([&] { return !car->play; }, 3.0));
        EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 0.8f);
        EXPECT_TRUE(AnyPlaying(car->happyEmoji));
        const engine::Vec3 atKerb = car->transform().localPosition;
        const engine::Vec3 edge = top->transform().localPosition;
        // Seconds does not count in slowed game time: at scale 0.8, 0.5 s of game time takes 0.5 /
        // 0.8 = 0.625 s. The 0.02 on top lets the last frame finish.
        run.h.Seconds(0.5 / 0.8 + 0.02);  // 0.5 s of game time
        const engine::Vec3 later = car->transform().localPosition;
        EXPECT_NEAR(later.x, before.x, 0.05f) << "the car keeps its lane";
        if (!taken) {
            EXPECT_NEAR(later.z, edge.z, 0.15f) << "lined up on the road";
        } else {
            EXPECT_LT(later.z, edge.z - 2.f) << "held at the kerb, short of the road";
            // The car may settle a little while it waits, but it must stay within 0.4 of where it
            // left the lot.
            EXPECT_NEAR(later.z, atKerb.z, 0.4f);
            run.h.Seconds(0.5 / 0.8 + 0.02);
            EXPECT_NEAR(car->transform().localPosition.z, edge.z, 0.15f) << "then lined up on the road";
        }
        EXPECT_TRUE(run.CarAt(1)->lights->activeSelf());
    }
}

TEST(JamPlay, TheTimeScaleStaysSlowUntilTheNextTapOrButton) {
    JamRun run;
    run.Play();
    Car* car = run.CarAt(1);
    run.Swipe(1, +1);
    ASSERT_TRUE(run.h.RunUntil([&] { return !car->play; }, 3.0));
    // Long enough to show that the slow motion does not wear off by itself.
    run.h.Seconds(2.0);
    EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 0.8f);
    // Car 2 is only tapped, not swiped, so the press alone must restore the speed.
    harness::Tap(run.h, run.ScreenOf(*run.CarObject(2)));
    EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 1.f) << "a tap on a car";
    run.Swipe(3, +1);
    ASSERT_TRUE(run.h.RunUntil([&] { return !run.CarAt(3)->play; }, 3.0));
    EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 0.8f);
    // The buttons answer even at time scale 0, which is what lets Resume be clicked below.
    ASSERT_TRUE(harness::Click(run.h, "Canvas/InGameScreen/Pause"));
    EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 0.f);
    EXPECT_FALSE(PlayerMovement::Get()->play);
    ASSERT_TRUE(harness::Click(run.h, "Canvas/Pausescreen/Panel/Resume"));
    // Resuming gives full speed, not the 0.8 that was in force before the pause.
    EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 1.f);
    EXPECT_TRUE(PlayerMovement::Get()->play);
}

// The road from the left edge has four path objects: 0.5 s to line up, 0.2 s to turn, then one
// second per point of the path (the car's own place and the four).
TEST(JamPlay, TheExitPathTakesOneSecondPerPointAfterTheLineUpAndTheTurn) {
    // Built by hand, without the scene, so no other car or road volume can disturb the timing.
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::GameObject& root = e.CreateObject("Level");
    engine::GameObject& edge = e.CreateObject("wall-left", &root);
    edge.transform().localPosition = {-10, 0, 0};
    auto& road = edge.AddComponent<PathPoints>();
    const engine::Vec3 pts[] = {{-10, 0.6f, 10}, {10, 0.6f, 10}, {20, 0.6f, 10}, {40, 0.6f, 10}};
    for (const auto& p : pts) {
        engine::GameObject& o = e.CreateObject("P", &root);
        o.transform().localPosition = p;
        road.waypoints.emplace_back(o);
    }
    engine::GameObject& carObj = e.CreateObject("Car", &root);
    carObj.transform().localPosition = {-6, 0.6f, 2};
    auto& car = carObj.AddComponent<Car>();
    h.Frame();
    // Times are taken from the game clock, so the checks hold whatever the time scale is.
    const double t0 = engine::GameTime().timeAsDouble();
    car.MoveOnWay(edge, true);
    // Runs on until t seconds after the start and returns the car's place. Time does not go back,
    // so the calls must come with rising t.
    auto at = [&](double t) {
        h.RunUntil([&] { return engine::GameTime().timeAsDouble() - t0 >= t; }, 30.0);
        return carObj.transform().localPosition;
    };
    // After 0.5 s the car has moved across to the edge's x of -10 and kept its own z of 2.
    EXPECT_NEAR(at(0.5 + 0.02).x, -10.f, 0.05f);
    EXPECT_NEAR(carObj.transform().localPosition.z, 2.f, 0.05f);
    // The full schedule is 0.5 + 0.2 + 5 x 1 = 5.7 s. The checks look at 3.2 s, half way along the
    // path, then at 5.6 s, just before the end, and at 5.75 s, just after it.
    const engine::Vec3 mid = at(0.7 + 2.5);
    EXPECT_GT(glm::length(mid - pts[3]), 5.f) << "still on the way half through";
    EXPECT_GT(glm::length(at(0.7 + 4.9) - pts[3]), 0.5f) << "not there before 5 s";
    EXPECT_LT(glm::length(at(0.7 + 5.05) - pts[3]), 0.01f) << "there after 5 s";
    // The four road points and, in addition, the place where the car began the path.
    ASSERT_EQ(car.waypoints.size(), 5u);
}

TEST(JamFlow, ALevelIsWonThreeSecondsAfterItsLastCarIsCounted) {
    JamRun run;
    run.Play();
    EXPECT_TRUE(run.Shown("Canvas/InGameScreen/Tutorial"));
    const JamTable t = LoadJamTable();
    const auto s = Solve(t.levels[0]);
    ASSERT_TRUE(s);
    LevelManager* lm = run.Levels();
    for (const Move& m : s->moves) {
        run.Swipe(m.car, m.direction);
        // The next swipe waits until this car is out, because a later move may need the lane it
        // clears.
        ASSERT_TRUE(run.h.RunUntil([&] { return !run.CarAt(m.car)->play; }, 4.0)) << "car " << m.car;
        // Holds from the first car on: the tutorial goes away once a car has left.
        EXPECT_FALSE(run.Shown("Canvas/InGameScreen/Tutorial"));
    }
    // A car counts when it is parked, not when it leaves the lot, so the drive along the road
    // needs the longer limit.
    ASSERT_TRUE(run.h.RunUntil([&] { return lm->parkingCount == lm->totalParking; }, 30.0));
    const double counted = engine::GameTime().timeAsDouble();
    EXPECT_TRUE(lm->confettiFx->activeSelf());
    EXPECT_FALSE(PlayerMovement::Get()->play);
    ASSERT_TRUE(run.h.RunUntil([&] { return run.Shown("Canvas/levelWinScreen"); }, 10.0));
    const double won = engine::GameTime().timeAsDouble() - counted;
    // The small tolerance below is for rounding; the 0.05 above allows for the frames it takes to
    // notice the change.
    EXPECT_GE(won, 3.0 - 1e-6);
    EXPECT_LE(won, 3.0 + 0.05);
    EXPECT_FALSE(lm->confettiFx->activeSelf());
    EXPECT_FALSE(run.Shown("Canvas/InGameScreen"));
    // The 5 matches the Mode_Select value that JamRun stores, and the 0 the index of the first
    // level. Exactly one event means the win is not reported twice.
    EXPECT_EQ(analytics::Client::Current().Count("Success_Mode_5_Level_0"), 1);
}

TEST(JamFlow, NextPlaysOnAtOnceWhileSkipAndRestartGoBackToTheStartScreen) {
    JamRun run;
    run.Play();
    // Wins at once, without driving the cars out, since this test is about the buttons.
    run.gm().LevelComplete();
    ASSERT_TRUE(harness::Click(run.h, "Canvas/levelWinScreen/Next"));
    // Two values are stored: the index of the template and the number shown to the player. The
    // label adds 1, so a number of 1 reads "LEVEL 2".
    EXPECT_EQ(run.h.store().GetInt(GameManager::kLevelKey), 1);
    EXPECT_EQ(run.h.store().GetInt(GameManager::kLevelNoKey), 1);
    EXPECT_TRUE(run.Shown("Canvas/InGameScreen"));
    EXPECT_FALSE(run.Shown("Canvas/StartScreen"));
    EXPECT_FALSE(run.Shown("Canvas/levelWinScreen"));
    EXPECT_TRUE(PlayerMovement::Get()->play);
    EXPECT_EQ(harness::Text(run.h, "Canvas/TopBar/LevelText"), "LEVEL 2");
    // The new level's cars answer a swipe at once.
    run.h.Frames(2);
    run.Swipe(0, +1);
    EXPECT_TRUE(run.h.RunUntil([&] { return run.CarAt(0)->drive || !run.CarAt(0)->play; }, 1.0));

    ASSERT_TRUE(harness::Click(run.h, "Canvas/InGameScreen/Skip"));
    EXPECT_EQ(run.h.store().GetInt(GameManager::kLevelKey), 2);
    EXPECT_TRUE(run.Shown("Canvas/StartScreen"));
    EXPECT_FALSE(run.Shown("Canvas/InGameScreen"));
    EXPECT_EQ(harness::Text(run.h, "Canvas/TopBar/LevelText"), "LEVEL 3");
    run.Play();
    ASSERT_TRUE(harness::Click(run.h, "Canvas/InGameScreen/Pause"));
    ASSERT_TRUE(harness::Click(run.h, "Canvas/Pausescreen/Panel/Restart"));
    // Skip had moved the index to 2; Restart builds that level again and leaves the index alone.
    EXPECT_EQ(run.h.store().GetInt(GameManager::kLevelKey), 2);
    EXPECT_TRUE(run.Shown("Canvas/StartScreen"));
    EXPECT_FALSE(run.Shown("Canvas/Pausescreen"));
    EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 1.f);
    // One scene for every level: only the level under the holder was replaced.
    EXPECT_EQ(run.h.engine().scenes().loadCount(), 1);
    EXPECT_EQ(run.h.FindPath("GameManager/GenerateLevels")->transform().childCount(), 1);
}

// Index and number part here. If the table had 30 levels and nextLevel were 10, skipping the last
// would load "Level 11(Clone)" under the label "LEVEL 31".
TEST(JamFlow, AfterTheLastTemplatePlayGoesOnAtNextLevelWhileTheNumberKeepsRising) {
    const JamTable t = LoadJamTable();
    JamRun run(t.totalLevels - 1, t.totalLevels - 1);
    EXPECT_EQ(run.Level()->name, "Level " + std::to_string(t.totalLevels) + "(Clone)");
    run.Play();
    ASSERT_TRUE(harness::Click(run.h, "Canvas/InGameScreen/Skip"));
    EXPECT_EQ(run.h.store().GetInt(GameManager::kLevelKey), t.nextLevel);
    EXPECT_EQ(run.Level()->name, "Level " + std::to_string(t.nextLevel + 1) + "(Clone)");
    EXPECT_EQ(harness::Text(run.h, "Canvas/TopBar/LevelText"), "LEVEL " + std::to_string(t.totalLevels + 1));
    // A stored index beyond the table (an old save, a corrupt key) plays nextLevel, not an empty lot.
    JamRun odd(t.totalLevels + 7, 3);
    // An index 7 past the count has no template; the fallback is logged, so it does not go
    // unnoticed.
    EXPECT_EQ(odd.Level()->name, "Level " + std::to_string(t.nextLevel + 1) + "(Clone)");
    EXPECT_TRUE(odd.h.Logged("has no template"));
}

TEST(JamFlow, HomeGoesToTheSelectionScene) {
    JamRun run;
    ASSERT_TRUE(harness::Click(run.h, "Canvas/StartScreen/Home"));
    run.h.Frames(2);
    EXPECT_EQ(run.h.engine().scenes().activeSceneName(), "SelectionVelmorin");
    EXPECT_EQ(engine::Device::Orientation(), engine::ScreenOrientation::LandscapeLeft);
    JamRun quit;
    // Clicked before Quit to show that this button does not ask to quit.
    ASSERT_TRUE(harness::Click(quit.h, "Canvas/StartScreen/RateUs"));
    EXPECT_FALSE(engine::Device::QuitRequested());
    ASSERT_TRUE(harness::Click(quit.h, "Canvas/StartScreen/Quit"));
    EXPECT_TRUE(engine::Device::QuitRequested());
}

// Every level of the table, played with the solver's swipes through the pointer, to the win screen.
TEST(JamFlow, EveryLevelIsWonByItsSolutionThroughPressesAndSwipes) {
    const JamTable t = LoadJamTable();
    JamRun run;
    for (int i = 0; i < t.totalLevels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ASSERT_EQ(run.Level()->name, "Level " + std::to_string(i + 1) + "(Clone)");
        // Needed for the first level only: Next goes straight on without the start screen.
        if (i == 0) run.Play();
        // Next has just replaced the level; two frames pass before its cars are swiped.
        run.h.Frames(2);
        const auto s = Solve(t.levels[static_cast<size_t>(i)]);
        ASSERT_TRUE(s);
        for (const Move& m : s->moves) {
            run.Swipe(m.car, m.direction);
            ASSERT_TRUE(run.h.RunUntil([&] { return !run.CarAt(m.car)->play; }, 4.0))
                << "car " << m.car + 1 << " drive " << run.CarAt(m.car)->drive << " tag " << run.CarAt(m.car)->gameObject().tag
                << " at " << run.CarAt(m.car)->transform().position().x << "," << run.CarAt(m.car)->transform().position().z;
        }
        // The limit covers the last cars' drive to the parking and the three seconds before the
        // win screen.
        ASSERT_TRUE(run.h.RunUntil([&] { return run.Shown("Canvas/levelWinScreen"); }, 60.0));
        ASSERT_TRUE(harness::Click(run.h, "Canvas/levelWinScreen/Next"));
    }
    // Checked at the end, so an error logged in any of the levels fails the test.
    EXPECT_EQ(run.h.Errors(), 0);
}

}  // namespace
}  // namespace velmorin::jam::testing

namespace velmorin::jam::testing {
namespace {

TEST(JamProps, BuildingsWearOneOfTheirTexturesAndTheRoadEndClearsCarsAway) {
    JamRun run;
    int buildings = 0;
    for (Building* b : run.h.engine().FindObjectsOfType<Building>()) {
        ++buildings;
        auto* r = b->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        const std::string tex = r->sharedMaterial()->mainTexture();
        EXPECT_NE(std::find(b->buildingmat.begin(), b->buildingmat.end(), tex), b->buildingmat.end()) << tex;
        // The glow uses the same picture as the surface, so the two must be changed together.
        EXPECT_EQ(r->sharedMaterial()->GetTexture("_EmissionMap"), tex);
    }
    // Without this the loop would pass in a scene that has no buildings.
    EXPECT_GT(buildings, 8);
}

TEST(JamProps, TheDestroyerRemovesBodiesButNotTheGround) {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::GameObject& zone = e.CreateObject("Road End");
    // The zone is 4 units wide around the origin. Both bodies are placed inside it and have no
    // gravity, so they cannot fall out before it reacts.
    zone.AddComponent<engine::BoxCollider>(engine::Vec3(4.f)).SetTrigger(true);
    zone.AddComponent<Destroyer>();
    auto body = [&](const char* name, const char* tag) {
        engine::GameObject& o = e.CreateObject(name);
        o.tag = tag;
        o.transform().localPosition = {0, 0.5f, 0};
        o.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        o.AddComponent<engine::BoxCollider>();
        // Returned as a Ref, which tests false once its object is destroyed; a plain reference
        // would dangle.
        return engine::Ref<engine::GameObject>(o);
    };
    // The two bodies differ in name and tag alone, so the difference in outcome comes from there.
    auto car = body("Car", "Player");
    auto ground = body("Ground", "Ground");
    h.Seconds(0.2);
    EXPECT_FALSE(car);
    EXPECT_TRUE(ground);
}

}  // namespace
}  // namespace velmorin::jam::testing

namespace velmorin::jam::testing {
namespace {

// The road's volumes as a car out of the lot meets them: a yield point while the guarded road is
// taken, a turn point, and the parking trigger.
TEST(JamRoad, YieldTurnAndParkingVolumes) {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::GameObject& root = e.CreateObject("Level");
    auto& lm = root.AddComponent<LevelManager>();
    // Two, so that the one car counted below does not complete the level.
    lm.totalParking = 2;
    engine::GameObject& edge = e.CreateObject("wall-top", &root);
    auto& road = edge.AddComponent<PathPoints>();
    auto volume = [&](const char* name, const char* tag, engine::Vec3 at) -> engine::GameObject& {
        engine::GameObject& o = e.CreateObject(name, &root);
        o.tag = tag;
        o.transform().localPosition = at;
        o.AddComponent<engine::BoxCollider>().SetTrigger(true);
        return o;
    };
    engine::GameObject& yield = volume("Yield", "Finish", {0, 0, 50});
    yield.AddComponent<CheckParking>().associateObject = engine::Ref<PathPoints>(road);
    engine::GameObject& turn = volume("Turn", "waypoint", {0, 0, 60});
    turn.transform().SetLocalEulerAngles({0, 90, 0});
    engine::GameObject& target = e.CreateObject("Next", &root);
    target.transform().localPosition = {30, 0, 60};
    turn.AddComponent<LookAtPlayer>().lookat = engine::Ref<engine::GameObject>(target);
    engine::GameObject& park = volume("Parking", "parking", {0, 0, 70});
    engine::GameObject& carObj = e.CreateObject("Car", &root);
    // Starts 90 units short of the first volume, so the trigger handler runs when `hit` calls it
    // and not through contact.
    carObj.transform().localPosition = {0, 0, -40};
    auto& own = carObj.AddComponent<engine::BoxCollider>();
    auto& car = carObj.AddComponent<Car>();
    h.Frame();
    car.play = false;  // out of the lot, driving its road
    car.drive = true;
    // Stands in for the road trip, so that pausing and resuming can be watched on its handle.
    tween::Tween trip = tween::MoveLocal(carObj, {0, 0, 100}, 50.f);
    h.Frame();
    auto hit = [&](engine::GameObject& v) { car.OnTriggerEnter(*v.GetComponent<engine::Collider>()); };

    road.startMove = true;  // free road: drive on
    hit(yield);
    EXPECT_TRUE(car.drive);
    EXPECT_FALSE(car.move);
    road.startMove = false;  // taken: wait half a second, once
    hit(yield);
    EXPECT_FALSE(car.drive);
    EXPECT_TRUE(car.move);
    EXPECT_TRUE(trip.paused());
    // The wait is bracketed: still paused after 0.45 s, moving again after 0.55 s.
    h.Seconds(0.45);
    EXPECT_TRUE(trip.paused());
    h.Seconds(0.1);
    EXPECT_TRUE(car.drive);
    EXPECT_FALSE(trip.paused());

    hit(turn);
    h.Seconds(0.25);
    // A yaw of 90 degrees faces +x, so forward is (1, 0, 0). The target is about 100 units ahead
    // of the car and 30 to the side, so looking at it from the car would give an x near 0.3 and
    // fail.
    const engine::Vec3 facing = carObj.transform().forward();
    EXPECT_NEAR(facing.x, 1.f, 1e-3f) << "turned to the volume's own heading";
    EXPECT_NEAR(facing.z, 0.f, 1e-3f);

    hit(park);
    EXPECT_EQ(lm.parkingCount, 1);
    // Counted and its collider switched off at once, so the parked car cannot set off the volume
    // again.
    EXPECT_FALSE(own.enabled());
    // Again bracketed: the car is still there after 2.9 s and gone after 3.1 s.
    h.Seconds(2.9);
    EXPECT_TRUE(carObj.activeSelf());
    h.Seconds(0.2);
    EXPECT_FALSE(carObj.activeSelf());
    EXPECT_FALSE(car.enabled());
    EXPECT_TRUE(trip.paused()) << "a disabled car's tweens are paused";
}

}  // namespace
}  // namespace velmorin::jam::testing

namespace velmorin::jam::testing {
namespace {

TEST(JamRoute, TheModeCardsOpenTheJamAndHomeComesBack) {
    harness::Harness h;
    RegisterScenes(h.engine());
    ASSERT_TRUE(h.engine().scenes().LoadScene("SelectionVelmorin"));
    h.Frames(3);
    ASSERT_TRUE(harness::Click(h, "Canvas/ModePanel/MiniGames/ParkingJam"));
    // The click need not change the scene at once, so up to six seconds are allowed.
    ASSERT_TRUE(h.RunUntil([&] { return h.engine().scenes().activeSceneName() == kJamSceneName; }, 6.0));
    h.Frames(2);
    engine::GameObject* start = h.FindPath("Canvas/StartScreen");
    ASSERT_TRUE(start && start->activeInHierarchy());
    EXPECT_EQ(harness::Text(h, "Canvas/TopBar/LevelText"), "LEVEL 1");
    ASSERT_TRUE(harness::Click(h, "Canvas/StartScreen/Play"));
    ASSERT_TRUE(harness::Click(h, "Canvas/InGameScreen/Pause"));
    ASSERT_TRUE(harness::Click(h, "Canvas/Pausescreen/Panel/Home"));
    h.Frames(3);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "SelectionVelmorin");
    // Home was chosen from the pause screen, where the time scale is 0; it must not be carried
    // into the next scene.
    EXPECT_FLOAT_EQ(engine::GameTime().timeScale(), 1.f);
    EXPECT_EQ(h.Errors(), 0);
}

// Two objects with the same component: one has no collider and can go by time alone, the other is
// bumped long before its time is up.
TEST(JamProps, DestroyThisGoesAfterFourSecondsOrAtItsFirstBump) {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::GameObject& a = e.CreateObject("Puff");
    a.AddComponent<DestroyThis>();
    engine::Ref<engine::GameObject> timed(a);
    engine::GameObject& b = e.CreateObject("Chip");
    b.transform().localPosition = {10, 0, 0};
    b.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    b.AddComponent<engine::BoxCollider>();
    b.AddComponent<DestroyThis>();
    engine::Ref<engine::GameObject> bumped(b);
    engine::GameObject& wall = e.CreateObject("Wall");
    wall.transform().localPosition = {10, 0, 3};
    wall.AddComponent<engine::BoxCollider>();
    h.Seconds(1.0);
    EXPECT_TRUE(bumped);
    // Brings the wall from 3 units away to half a unit, into the chip. This is 1 s after the
    // start, so the timer cannot be what removes the chip.
    wall.transform().localPosition = {10, 0, 0.5f};
    h.Seconds(0.2);
    EXPECT_FALSE(bumped) << "gone at its first collision";
    // 1.0 + 0.2 + 2.7 = 3.9 s since the start, just short of four; the next 0.2 s pass the mark.
    h.Seconds(2.7);
    EXPECT_TRUE(timed);
    h.Seconds(0.2);
    EXPECT_FALSE(timed) << "gone 4 s after it started";
}

}  // namespace
}  // namespace velmorin::jam::testing
