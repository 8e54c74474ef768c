// The parking and taxi rules on the real scene: the level start, the shared time slots, the single
// time-up, strikes and their blinking, the bays' timings, the hand-over, the taxi's stops, the race
// starts and losses, both truck loadings, and the complete panel's payments and routes.
#include <gtest/gtest.h>

#include <string>

#include "ParkingTaxiFixture.h"
#include "harness/FakeAds.h"
#include "parking_taxi/Fail.h"
#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingCountdown.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/PathMover.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/GameScenes.h"
#include "state/Constants.h"

using engine::GameObject;
using velmorin::Constants;
using velmorin::Fail;
using velmorin::ParkingCountdown;
using velmorin::testing::ParkingRun;

namespace {

// Frame length used to turn frame counts into seconds; the fixture's Until steps its own clock by
// the same 1/60 s, so 100 frames count as about 1.67 s.
constexpr double kFrame = 1.0 / 60.0;

ParkingCountdown* Clock(ParkingRun& r) { return r.h.engine().FindObjectOfType<ParkingCountdown>(); }
bool Complete(ParkingRun& r) { return r.Shown("ParkingHud/CompletePanel"); }
bool Failed(ParkingRun& r) { return r.Shown("ParkingHud/FailPanel"); }
// Gives null both when there is no CarCamera and when it carries no chase camera, so Follows can
// test one pointer.
vehicle::ChaseCamera* Chase(ParkingRun& r) {
    GameObject* cam = r.h.FindPath("CarCamera");
    return cam ? cam->GetComponent<vehicle::ChaseCamera>() : nullptr;
}
// The object the chase camera is set to follow. A missing camera or an unset car gives null, so a
// comparison in a test fails with a message instead of crashing.
GameObject* Follows(ParkingRun& r) {
    vehicle::ChaseCamera* c = Chase(r);
    return c && c->playerCar ? &c->playerCar->gameObject() : nullptr;
}

/// A collision of the player's vehicle with `obstacle`, as the physics reports it.
void Bump(GameObject& car, GameObject& obstacle) {
    // The handler is called directly, with no real contact and no frame in between, so one call is
    // exactly one hit. Only the collider and the object are filled in; the car must carry a Fail
    // component.
    engine::Collision c;
    c.collider = obstacle.GetComponent<engine::Collider>();
    c.gameObject = &obstacle;
    car.GetComponent<Fail>()->OnCollisionEnter(c);
}

}  // namespace

// Object names count levels from 1 while the index counts from 0, so index 2 is looked up under
// Level3.
TEST(ParkingTaxiScene, LevelIndexTwoKeepsItsOwnVehicleWhereTheLevelStandsIt) {
    ParkingRun run(2);
    GameObject* second = run.Vehicle0();
    GameObject* jeep = run.h.FindPath("Levels/Level3/FirstVehicle");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(jeep, nullptr);
    // Vehicle 0 is neither moved to the start marker nor switched on: it waits for the hand-over.
    EXPECT_FALSE(second->activeSelf());
    // Only x is compared, within 0.1.
    EXPECT_NEAR(second->transform().position().x, run.L().start.position.x, 0.1f);
    // The level's own jeep is the one the player drives, and the camera follows it.
    EXPECT_EQ(run.Driven(), jeep);
    EXPECT_EQ(Follows(run), jeep);
    EXPECT_TRUE(run.Controls());

    // Any other level puts vehicle 0 on its start marker and hands it over.
    ParkingRun other(3);
    EXPECT_TRUE(other.Vehicle0()->activeSelf());
    EXPECT_EQ(other.Driven(), other.Vehicle0());
    EXPECT_EQ(Follows(other), other.Vehicle0());
}

TEST(ParkingTaxiScene, LevelsOfOneSlotShareTheirTimeAndTheTimeUpComesOnce) {
    // These three indices all leave 0 when divided by 10, which makes them one slot with one
    // shared time of 120 s.
    for (int L : {0, 10, 20}) {
        ParkingRun run(L);
        EXPECT_EQ(Clock(run)->remainder, 0) << L;
        // Two frames are taken as already spent once the run is set up: 120 - 2/60 = 119.967. The
        // 0.05 tolerance is three frames either way.
        EXPECT_NEAR(Clock(run)->timeToCompleteLevel, 120.f - 2 * kFrame, 0.05f) << L;
    }
    ParkingRun run(0);
    auto* clock = Clock(run);
    // About 119.97 - 25.4 = 94.57 s remain, and the text drops the fraction: 94 s reads 01:34,
    // where rounding would give 01:35.
    run.h.Seconds(25.4);
    EXPECT_EQ(run.h.FindPath("ParkingHud/Hud/Timer/TimerText")->GetComponent<engine::ui::Text>()->text, "01:34");
    // Nobody drives: the clock runs out once.
    ASSERT_TRUE(run.Until([&] { return Failed(run); }, 100, false));
    EXPECT_TRUE(ParkingCountdown::isTimeOver.Get());
    EXPECT_FALSE(run.Controls());
    // The extra five seconds give a second time-up the chance to happen; both log counts below
    // must still be 1.
    run.h.Seconds(5);
    EXPECT_EQ(run.h.console().Count(engine::LogLevel::Info, "after p failing"), 1);
    EXPECT_EQ(run.h.console().Count(engine::LogLevel::Info, "lost: Time's up"), 1);
    // The clock value itself runs on below zero, while the text stops at 00:00.
    EXPECT_LT(clock->timeToCompleteLevel, 0.f);
    EXPECT_EQ(run.h.FindPath("ParkingHud/Hud/Timer/TimerText")->GetComponent<engine::ui::Text>()->text, "00:00");
    EXPECT_EQ(run.h.FindPath("ParkingHud/TimeUp/TimeUpText")->GetComponent<engine::ui::Text>()->text,
              "Time's Up You Are Late ");
    EXPECT_EQ(Constants::Getprefs("UnlockedLevelsParking"), 24) << "nothing is stored on a loss";
}

TEST(ParkingTaxiScene, ThreeStrikesWarnAndTheFourthFailsTwoSecondsLaterWhileTheStruckConeBlinks) {
    ParkingRun run(0);
    GameObject* car = run.Vehicle0();
    GameObject* cone = run.h.FindPath("Levels/Level1/Cone0");
    ASSERT_TRUE(cone);
    auto* renderer = cone->GetComponentInChildren<engine::Renderer>();
    // Taken before the first strike, as the look that both phases of the blinking are compared
    // with.
    const auto own = renderer->sharedMaterials();
    Bump(*car, *cone);
    EXPECT_NE(renderer->sharedMaterials(), own) << "the struck cone wears the warning look";
    EXPECT_TRUE(run.Shown("ParkingHud/Hud/StrikePanel"));
    // The look changes every half second, so the samples sit just after a change: the cone's own
    // look at 0.55 s, the warning look again at 1.05 s.
    run.h.Seconds(0.55);
    EXPECT_EQ(renderer->sharedMaterials(), own);
    run.h.Seconds(0.5);
    EXPECT_NE(renderer->sharedMaterials(), own) << "and back to the warning look half a second later";
    // With the first hit these make three. Neither hitting the same cone again nor hitting it
    // within the same frame keeps a strike from counting.
    Bump(*car, *cone);
    Bump(*car, *cone);
    EXPECT_EQ(car->GetComponent<Fail>()->starscount, 3);
    // Longer than the two seconds a failing strike takes to show the panel, so a failure wrongly
    // begun by the third strike would be seen here.
    run.h.Seconds(5);
    EXPECT_FALSE(Failed(run)) << "three strikes only warn";
    EXPECT_FALSE(car->GetComponent<engine::Rigidbody>()->isKinematic());
    // The exhaust is reached by its child index, 7, so at least eight children are needed; the
    // name check below catches a changed child order.
    ASSERT_GT(car->transform().childCount(), 7);
    GameObject& exhaust = car->transform().GetChild(7)->gameObject();
    EXPECT_EQ(exhaust.name, "Exhaust");
    EXPECT_TRUE(exhaust.activeSelf());
    Bump(*car, *cone);
    // No frame has run since the fourth hit: the body is frozen and the exhaust switched off
    // inside the collision call itself. Only the panel is delayed.
    EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(exhaust.activeSelf()) << "the engine dies with the failing strike";
    // The two checks stand at 1.95 s and 2.05 s, on either side of the two-second delay.
    run.h.Seconds(1.95);
    EXPECT_FALSE(Failed(run));
    run.h.Seconds(0.1);
    EXPECT_TRUE(Failed(run));
    EXPECT_FALSE(run.Controls());
}

TEST(ParkingTaxiScene, TheFourthStrikeByABarrierArmFailsThreeSecondsLaterAndTheArmStopsMeanwhile) {
    ParkingRun run(3);
    GameObject* car = run.Vehicle0();
    GameObject* arm = run.h.engine().FindGameObjectsWithTag("barrier").front();
    // The animation that swings the arm sits on the arm's parent, while the tag and the collider
    // are on the arm.
    auto* anim = arm->transform().parent()->gameObject().GetComponent<engine::Animation>();
    ASSERT_TRUE(anim);
    auto* volume = arm->GetComponent<engine::Collider>();
    // An arm strikes through the trigger handler, not the collision one, yet its hits count toward
    // the same limit of three warnings.
    for (int i = 0; i < 3; ++i) car->GetComponent<Fail>()->OnTriggerEnter(*volume);
    EXPECT_FALSE(anim->enabled()) << "the struck arm stops";
    run.h.Seconds(3.1);
    EXPECT_TRUE(anim->enabled()) << "and moves on 3 s later";
    EXPECT_FALSE(Failed(run));
    car->GetComponent<Fail>()->OnTriggerEnter(*volume);
    // Checked at 2.9 s and 3.05 s: an arm's failing strike takes three seconds to show the panel,
    // one more than the cone's.
    run.h.Seconds(2.9);
    EXPECT_FALSE(Failed(run));
    run.h.Seconds(0.15);
    EXPECT_TRUE(Failed(run));
}

TEST(ParkingTaxiScene, ABayWinsFiveSecondsAfterTheEntryWithEffectsForThreeAndAFillingProgressImage) {
    ParkingRun run(0, 5);
    // Until returns after the frame in which the image first shows, and that moment is time zero
    // for every later check in this test.
    ASSERT_TRUE(run.Until([&] { return run.Shown("ParkingHud/Hud/ParkingImage"); }, 60));
    EXPECT_TRUE(run.Shown("Particles"));
    EXPECT_FALSE(run.Controls());
    auto* fill = run.h.FindPath("ParkingHud/Hud/ParkingImage")->GetComponent<engine::ui::Image>();
    const float f0 = fill->fillAmount();
    run.h.Frames(100);
    // 100 frames at 0.005 make 0.5. The tolerance allows about two frames' worth of filling, and
    // the step is per frame, not per second.
    EXPECT_NEAR(fill->fillAmount() - f0, 0.5f, 0.011f) << "0.005 per frame";
    // The 100 frames already run are taken off so that this check lands 2.9 s after the entry; the
    // next one, at 3.1 s, finds the effects gone.
    run.h.Seconds(2.9 - 100 * kFrame);
    EXPECT_TRUE(run.Shown("Particles"));
    run.h.Seconds(0.2);
    EXPECT_FALSE(run.Shown("Particles"));
    // 3.1 + 1.75 = 4.85 s, still short of the win; the last step reaches 5.05 s.
    run.h.Seconds(1.75);
    EXPECT_FALSE(Complete(run));
    run.h.Seconds(0.2);
    EXPECT_TRUE(Complete(run));
    // A win below the highest open level opens nothing.
    EXPECT_EQ(Constants::Getprefs("UnlockedLevelsParking"), 5);
}

TEST(ParkingTaxiScene, TheSecondVehicleTakesOverFiveSecondsAfterTheFirstIsParkedInTheBaysPose) {
    ParkingRun run(12);
    GameObject* jeep = run.h.FindPath("Levels/Level13/FirstVehicle");
    // The first bay switching itself off is the sign that the jeep was accepted, and the five
    // seconds are counted from there.
    ASSERT_TRUE(run.Until([&] { return !run.h.FindPath("Levels/Level13/FirstBay")->activeSelf(); }, 60));
    const engine::Vec3 bay = run.L().first.bay.position;
    // Half a second is allowed for the jeep to come to the bay's pose. Only x and z are compared,
    // not height or heading.
    run.h.Seconds(0.5);
    EXPECT_NEAR(jeep->transform().position().x, bay.x, 0.1f);
    EXPECT_NEAR(jeep->transform().position().z, bay.z, 0.1f);
    EXPECT_FALSE(jeep->GetComponent<vehicle::VehicleController>()->canControl);
    // 0.5 + 4.3 = 4.8 s, when the camera must still be on the jeep; 0.3 s later, at 5.1 s, the
    // second vehicle must have taken over.
    run.h.Seconds(4.3);
    EXPECT_EQ(Follows(run), jeep);
    run.h.Seconds(0.3);
    EXPECT_EQ(run.Driven(), run.Vehicle0());
    EXPECT_EQ(Follows(run), run.Vehicle0());
    EXPECT_TRUE(run.h.FindPath("Levels/Level13/SecondBay")->activeSelf());
    EXPECT_TRUE(run.Controls()) << "the driving controls come back for the second vehicle";
}

TEST(ParkingTaxiScene, TheTaxiStandsFiveSecondsAtThePickUpBlacksOutPerPassengerAndWinsFiveSecondsAfterTheDrop) {
    ParkingRun run(6);
    GameObject* taxi = run.Vehicle0();
    // The passengers are people of the model kit: they walk to the taxi on their legs and get in.
    GameObject* first = run.h.FindPath("Levels/Level7/Passengers/Passenger1/Model");
    ASSERT_NE(first, nullptr);
    auto* person = first->GetComponent<engine::Animator>();
    ASSERT_NE(person, nullptr);
    ASSERT_NE(first->transform().Find("Hips/Pelvis/LegL/Thigh"), nullptr);
    // The log line marks the start of the stop; the taxi's position is taken at once so that any
    // rolling during the wait shows up.
    ASSERT_TRUE(run.Until([&] { return run.h.Logged("Pick"); }, 60));
    const engine::Vec3 at = taxi->transform().position();
    int blackFrames = 0;
    bool walked = false, gotIn = false;
    // Stepped frame by frame because the black screen and the passengers' movements come and go
    // within the wait. The flags latch, so each movement need be seen in one frame only.
    for (double t = 0; t < 4.9; t += kFrame) {
        run.h.Frame();
        blackFrames += run.Shown("BlackScreenCanvas/Black_Screen");
        walked |= person->IsName("Walk");
        gotIn |= person->IsName("GetIn");
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(gotIn);
    EXPECT_FALSE(run.Controls()) << "still standing at 4.9 s";
    EXPECT_LT(glm::length(taxi->transform().position() - at), 0.05f);
    run.h.Seconds(0.2);
    EXPECT_TRUE(run.Controls()) << "driving again after 5 s";
    EXPECT_EQ(run.h.console().Count(engine::LogLevel::Info, "Passenger"), 3);
    // Three passengers, a second of black each (they board one after another).
    EXPECT_NEAR(blackFrames * kFrame, 3.0, 0.2);

    ASSERT_TRUE(run.Until([&] { return run.h.Logged("Drop"); }, 90));
    EXPECT_TRUE(run.Shown("Levels/Level7/DropStop/Arrivals"));
    // Counted from the drop, the checks fall at 1.9, 2.1, 4.85 and 5.05 s. The effects begin two
    // seconds after the drop, unlike at a bay, where they start with the entry.
    run.h.Seconds(1.9);
    EXPECT_FALSE(run.Shown("Particles"));
    run.h.Seconds(0.2);
    EXPECT_TRUE(run.Shown("Particles"));
    run.h.Seconds(2.75);
    EXPECT_FALSE(Complete(run));
    run.h.Seconds(0.2);
    EXPECT_TRUE(Complete(run));
}

TEST(ParkingTaxiScene, RaceStartsFlyOverForTheirTimeThenCountSevenSecondsBeforeTheOpponentsGo) {
    struct Case {
        int level;
        double flyover;
    };
    for (const Case c : {Case{4, 24}, Case{14, 18}, Case{24, 16}, Case{9, 0}}) {
        ParkingRun run(c.level);
        // The movers are gathered once, before the fly-over, and the lambda below reads their
        // enabled state afresh at each call.
        auto movers = run.h.engine().FindObjectsOfType<tween::PathMover>(true);
        auto opponentsMoving = [&] {
            for (auto* m : movers)
                if (m->gameObject().name.rfind("Opponent", 0) == 0 && m->enabled()) return true;
            return false;
        };
        if (c.flyover == 0) {
            EXPECT_TRUE(opponentsMoving()) << c.level;
            EXPECT_TRUE(run.Controls()) << c.level;
            continue;
        }
        EXPECT_FALSE(run.Controls()) << c.level;
        // For level 4 the checks fall at 23.8 s (no counting yet), 24.1 s (counting), 30.9 s
        // (controls still off) and 31.2 s (racing), around the marks at 24 and 24 + 7 = 31 s.
        run.h.Seconds(c.flyover - 0.2);
        EXPECT_FALSE(run.Shown("ParkingHud/Counting")) << c.level;
        run.h.Seconds(0.3);
        EXPECT_TRUE(run.Shown("ParkingHud/Counting")) << c.level;
        EXPECT_FALSE(opponentsMoving()) << c.level;
        run.h.Seconds(6.8);
        EXPECT_FALSE(run.Controls()) << c.level;
        run.h.Seconds(0.3);
        EXPECT_TRUE(opponentsMoving()) << c.level;
        EXPECT_TRUE(run.Controls()) << c.level;
        EXPECT_FALSE(run.Shown("ParkingHud/Counting")) << c.level;
    }
}

TEST(ParkingTaxiScene, ARaceIsLostAtOnceWhenAnOpponentReachesTheBayFirst) {
    ParkingRun run(9);
    // The driver waits at the start.
    ASSERT_TRUE(run.Until([&] { return run.h.Logged("an opponent reached the bay first"); }, 60, false));
    run.h.Frames(2);
    EXPECT_TRUE(Failed(run)) << "lost within the physics step after the arrival";
    EXPECT_TRUE(run.h.Logged("PakingPointfor2ndVehcileNEW: an opponent reached the bay first"));
    EXPECT_EQ(Constants::Getprefs("UnlockedLevelsParking"), 24);
}

TEST(ParkingTaxiScene, TheGuardedShortcutLosesTheRaceAtOnce) {
    ParkingRun run(19);
    auto* rb = run.Vehicle0()->GetComponent<engine::Rigidbody>();
    // The body is put straight into the zone, 0.6 above its position, so the test needs no
    // driving; three frames are left for the zone to notice it.
    rb->SetPosition(run.L().failZones.at(0).position + engine::Vec3(0, 0.6f, 0));
    run.h.Frames(3);
    EXPECT_TRUE(Failed(run));
}

TEST(ParkingTaxiScene, BothTruckLoadingsHandTheViewToTheFirstExtraCameraWhenTheyEnd) {
    struct Case {
        int level;
        // The two loadings last differently long, so each level brings its own time; the checks
        // stand 0.2 s before it and 0.1 s after it.
        double handOver;  // seconds after the zone
    };
    for (const Case c : {Case{5, 15}, Case{15, 17}}) {
        ParkingRun run(c.level);
        GameObject* cam0 = run.h.FindPath("NewCam0");
        ASSERT_TRUE(cam0) << c.level;
        // The log line alone is not taken as the start of the loading: the controls must also be
        // gone.
        ASSERT_TRUE(run.Until([&] { return run.h.Logged("0") && !run.Controls(); }, 60)) << c.level;
        const std::string loading = "Levels/Level" + std::to_string(c.level + 1) + "/Truck/LoadingCamera";
        EXPECT_TRUE(run.Shown(loading.c_str())) << c.level;
        EXPECT_FALSE(cam0->GetComponent<engine::Camera>()->enabled()) << c.level;
        run.h.Seconds(c.handOver - 0.2);
        EXPECT_FALSE(cam0->GetComponent<engine::Camera>()->enabled()) << c.level;
        run.h.Seconds(0.3);
        EXPECT_TRUE(cam0->GetComponent<engine::Camera>()->enabled()) << c.level;
        EXPECT_FALSE(run.h.FindPath(loading.c_str())->activeSelf()) << c.level;
        // The driver stays idle here, so the level has to complete without any input once the
        // loading has ended.
        EXPECT_TRUE(run.Until([&] { return Complete(run); }, 10, false)) << "the jeep parked on the deck: " << c.level;
    }
}

TEST(ParkingTaxiScene, TheCompletePanelPaysTheWorkedExampleAndEachDoublingOnce) {
    ParkingRun run(0);
    auto& ads = run.h.engine().CreateObject("Ads").AddComponent<harness::FakeAds>();
    velmorin::Ui_Parking_Taxi* hud = run.Hud();
    hud->mediation = &ads;
    // Replaces the reward the level came with, 300, by 500. The two stay apart: the second part of
    // this test shows a doubling that goes by the 300.
    hud->levelReward = 500;
    run.Vehicle0()->SetActive(false);
    // Picked-up cash adds up: two calls of 100 give the 200 on the panel, and 200 + 500 = 700 is
    // paid.
    hud->currentcash(100);
    hud->currentcash(100);
    const int cash = Constants::Getprefs("Cash");
    hud->SuccessPannel();
    EXPECT_EQ(hud->wincoinstext->text, "200");
    EXPECT_EQ(hud->Totalcash->text, "700");
    EXPECT_EQ(Constants::Getprefs("Cash"), cash + 700);
    // Choice 1 doubles the picked-up cash, 200 to 400, and adds the doubled sum to the total: 700
    // + 400 = 1100. That whole new total is paid on top of the 700 already paid, 1800 in all.
    hud->ShowRewardedDoubleCoin_levelreward(1);
    ads.Earn();
    EXPECT_EQ(hud->wincoinstext->text, "400");
    EXPECT_EQ(hud->Totalcash->text, "1100");
    EXPECT_EQ(Constants::Getprefs("Cash"), cash + 700 + 1100);
    ads.EarnAgain();
    EXPECT_EQ(Constants::Getprefs("Cash"), cash + 1800) << "a doubling pays once";
    hud->SuccessPannel();
    EXPECT_EQ(Constants::Getprefs("Cash"), cash + 1800) << "the level pays once";

    ParkingRun other(0);
    auto& ads2 = other.h.engine().CreateObject("Ads").AddComponent<harness::FakeAds>();
    velmorin::Ui_Parking_Taxi* hud2 = other.Hud();
    hud2->mediation = &ads2;
    hud2->levelReward = 500;
    hud2->currentcash(200);
    const int cash2 = Constants::Getprefs("Cash");
    hud2->SuccessPannel();
    // Choice 2 doubles the level's reward instead: 2 x 300 = 600, added to 700 gives 1300. Stored
    // cash grows by 700 and then 1300, 2000 together.
    hud2->ShowRewardedDoubleCoin_levelreward(2);
    ads2.Earn();
    EXPECT_EQ(hud2->LevelReward->text, "600") << "twice the level's own reward of 300";
    EXPECT_EQ(hud2->Totalcash->text, "1300");
    EXPECT_EQ(Constants::Getprefs("Cash"), cash2 + 700 + 1300);
}

TEST(ParkingTaxiScene, NextFromTheLastLevelOpensTheTransportModeAtItsFirstLevel) {
    ParkingRun run(24, 24);
    run.Hud()->NextLevelButton();
    run.h.Frames(2);
    EXPECT_TRUE(run.h.FindPath("TransportRoot"));
    // Each mode keeps its own stored index: transport starts from 0, while parking is left at 25,
    // one past its last level.
    EXPECT_EQ(Constants::Getprefs("SelectedLevelIndex"), 0);
    EXPECT_EQ(Constants::Getprefs("SelectedLevelIndexParking"), 25);

    // A stored index past the last level plays the last level (and says so).
    ParkingRun again(25);
    // 25 is just what Next leaves behind after the last level, so coming back to the mode this way
    // must be brought down to 24.
    EXPECT_EQ(again.Hud()->LevelIndexParking, 24);
    EXPECT_EQ(again.h.Warnings("outside 0 to 24"), 1);
}

TEST(ParkingTaxiScene, SkippingByVideoUnlocksLikeAWinButPaysNothing) {
    ParkingRun run(7, 7);
    auto& ads = run.h.engine().CreateObject("Ads").AddComponent<harness::FakeAds>();
    run.Hud()->mediation = &ads;
    const int cash = Constants::Getprefs("Cash");
    // This only asks for the video; the unlocking waits for the reward, which Earn delivers.
    run.Hud()->rewarded_video_Skiplvl();
    EXPECT_EQ(Constants::Getprefs("UnlockedLevelsParking"), 7) << "nothing before the video is watched";
    ads.Earn();
    EXPECT_EQ(Constants::Getprefs("UnlockedLevelsParking"), 8);
    EXPECT_EQ(Constants::Getprefs("SelectedLevelIndexParking"), 8);
    EXPECT_EQ(Constants::Getprefs("Cash"), cash);
    run.h.Frames(3);
    // The HUD is asked for again, since moving to the next level loads the scene anew.
    EXPECT_EQ(run.Hud()->LevelIndexParking, 8) << "the next level loaded";
}

TEST(ParkingTaxiScene, HomeWithoutInternetWaitsSevenPointOneSeconds) {
    ParkingRun run(0);
    // The headless device is shared beyond this run, so its facts are kept and put back at the
    // end. The checks are EXPECTs, which don't leave the test early, so the last line is reached
    // even when one fails.
    auto facts = engine::Device::Headless()->facts;
    engine::Device::Headless()->facts.reachability = engine::NetworkReachability::NotReachable;
    run.Hud()->HomeButton();
    // Checked at 7.0 s and 7.2 s, on either side of the 7.1 s wait.
    run.h.Seconds(7.0);
    EXPECT_FALSE(run.h.FindPath("SelectionRoot"));
    run.h.Seconds(0.2);
    EXPECT_TRUE(run.h.FindPath("SelectionRoot"));
    engine::Device::Headless()->facts = facts;
}

TEST(ParkingTaxiScene, TheGamesRoutesIntoTheModeLoadItsScene) {
    // The transport finale's Next and the mode card's level list ask for the scene by name.
    harness::Harness h;
    h.console().SetCapture(true);
    // The scenes must be registered before one can be loaded by name. The harness is set up by
    // hand here because ParkingRun would load the scene itself.
    velmorin::RegisterScenes(h.engine());
    // Stored before the load, because the scene takes its level from this preference when it
    // starts.
    Constants::SetPref("SelectedLevelIndexParking", 4);
    ASSERT_TRUE(h.engine().scenes().LoadScene("GP_Parking_Taxi"));
    h.Frames(3);
    ASSERT_NE(velmorin::Ui_Parking_Taxi::Get(), nullptr);
    EXPECT_EQ(velmorin::Ui_Parking_Taxi::Get()->LevelIndexParking, 4);
    EXPECT_FALSE(h.Logged("not in this build"));
    EXPECT_EQ(h.Errors(), 0);
}
