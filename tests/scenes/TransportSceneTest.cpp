#include <gtest/gtest.h>

#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/Camera.h"
#include "world/models/VehicleLights.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "harness/Harness.h"
#include "ads/MediationHandler.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Text.h"
#include "scenes/PlayerSelectionScene.h"
#include "platform/analytics/Analytics.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "transport/ForkController.h"
#include "transport/PalletDropZone.h"
#include "scenes/TransportForklift.h"
#include "scenes/TransportFixture.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/TimeController.h"

using velmorin::testing::TransportRun;

TEST(TransportScene, EveryLevelLoadsAndStartsWithoutErrors) {
    for (int level = 0; level < 21; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        TransportRun run(level);
        run.h.Seconds(1);
        EXPECT_EQ(run.h.Errors(), 0);
        // A two-vehicle level starts in the jeep; the police car joins later.
        engine::GameObject* car = run.L().hasHandover ? run.FirstVehicle() : run.Vehicle();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->activeInHierarchy());
        EXPECT_TRUE(run.Shown(("Levels/Level" + std::to_string(level + 1)).c_str()));
        EXPECT_TRUE(run.Shown(("EndPoints/EndPoint" + std::to_string(level + 1)).c_str()));
        // Only the chosen level is built.
        for (int other : {(level + 1) % 21, (level + 7) % 21}) {
            EXPECT_EQ(run.h.FindPath("Levels/Level" + std::to_string(other + 1)), nullptr) << other;
            EXPECT_EQ(run.h.FindPath("Vehicles/Vehicle" + std::to_string(other + 1)), nullptr) << other;
            EXPECT_EQ(run.h.FindPath("EndPoints/EndPoint" + std::to_string(other + 1)), nullptr) << other;
        }
        // The message panel is the all-down message where there are enemies and the start hint where not.
        engine::GameObject* title = run.h.FindPath("TransportHud/MessagePanel/Box/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::ui::Text>()->text, run.L().enemies > 0 ? "ALL ENEMIES DOWN" : "ALL CLEAR");
        // The car stands on the road and does not sink or fly off.
        const engine::Vec3 p = car->transform().position();
        EXPECT_NEAR(p.y, (run.L().hasHandover ? run.L().handover.start : run.L().start).position.y, 0.6f);
    }
}

namespace {

// A win pays the level reward plus the coins picked up and opens the next level when the level
// played was the highest open one.
void ExpectPaid(TransportRun& run, int unlockedBefore) {
    auto* hud = velmorin::CarTransUiManager::instance.Get().Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(run.h.store().GetInt("Cash"), run.L().reward + hud->levelCash);
    EXPECT_EQ(run.h.store().GetInt("UnlockedLevels"), unlockedBefore + 1);
    EXPECT_EQ(analytics::Client::Current().Count("Success_Mode_1_Level_" + std::to_string(run.level)), 1);
}

}  // namespace

TEST(TransportPlaythrough, Level1OnFootFightThenTheTruck) {
    TransportRun run(0, 0);
    ASSERT_EQ(run.L().onFoot.size(), 1u);
    // Every coin glints while it waits, and bursts into sparks when the car takes it.
    engine::GameObject* coin = run.h.FindPath("Levels/Level1/Coin");
    engine::GameObject* glints = run.h.FindPath("Levels/Level1/Glints");
    ASSERT_TRUE(coin && glints);
    run.h.Seconds(1);
    // Twinkles about this coin among the others'.
    int here = 0;
    for (const engine::Particle& pt : glints->GetComponent<engine::ParticleSystem>()->particles())
        here += glm::length(pt.position - coin->transform().position()) < 1.5f;
    EXPECT_GT(here, 0);
    engine::GameObject* burst = run.h.FindPath("Levels/Level1/CoinBurst");
    ASSERT_NE(burst, nullptr);
    int sparks = 0;
    run.onStep = [&] { sparks = std::max(sparks, burst->GetComponent<engine::ParticleSystem>()->particleCount()); };
    EXPECT_TRUE(run.PlayToSuccess(240));
    run.onStep = nullptr;
    EXPECT_GE(sparks, 20) << "no burst where a coin was taken";
    // Confetti flies in front of the camera that shows the success panel.
    run.h.Seconds(0.5);
    for (const char* side : {"ConfettiLeft", "ConfettiRight"}) {
        engine::GameObject* confetti = run.h.engine().Find(side);
        ASSERT_NE(confetti, nullptr) << side;
        EXPECT_TRUE(confetti->activeInHierarchy()) << side;
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(confetti->transform().parent(), &cam->transform()) << side;
        int paper = 0;
        for (auto* ps : confetti->GetComponentsInChildren<engine::ParticleSystem>()) {
            paper += ps->particleCount();
            // In sight: in front of the camera.
            for (const engine::Particle& pt : ps->particles())
                EXPECT_GT(glm::dot(pt.position - cam->transform().position(), cam->transform().forward()), 0.f);
        }
        EXPECT_GT(paper, 20) << side;
    }
    EXPECT_EQ(velmorin::CarTransGameController::KilledCounter.Get(), 2);
    ExpectPaid(run, 0);
    // The delivery bonus board came up with the car on the deck and counted its 100.
    EXPECT_NE(run.h.engine().Find("DeliveryCoins1"), nullptr);
    EXPECT_EQ(run.h.store().GetInt("coinsreward"), 100);
    EXPECT_FALSE(run.Shown("FPSMain/Player")) << "the driver is back in the car";
}

TEST(TransportPlaythrough, Level11CutSceneOpeningThenTheLongPerimeterRoad) {
    TransportRun run(10, 10);
    ASSERT_EQ(run.L().opening, velmorin::TransportOpening::CutScene);
    // The cut scene holds the vehicle camera and the controls back while it runs.
    run.h.Seconds(1);
    EXPECT_TRUE(run.Shown("Levels/Level11/CutScene"));
    EXPECT_FALSE(run.Shown("CarCamera"));
    EXPECT_FALSE(run.Shown("CarController"));
    EXPECT_TRUE(run.PlayToSuccess(330));
    EXPECT_FALSE(run.Shown("Levels/Level11/CutScene"));
    ExpectPaid(run, 10);
}

TEST(TransportPlaythrough, Level9ForkliftLiftsItsForksAndDrivesIntoTheTruck) {
    using velmorin::testing::LiftStep;
    TransportRun run(8, 3);
    ASSERT_EQ(run.L().vehicle, "forklift");
    ASSERT_TRUE(run.L().hasLift);
    engine::GameObject* pallet = run.CargoPallet();
    engine::GameObject* loading = run.h.FindPath("EndPoints/EndPoint9/LoadingArea");
    auto* square = run.h.engine().FindObjectOfType<velmorin::PalletDropZone>();
    auto* fork = run.Vehicle()->GetComponent<velmorin::ForkController>();
    ASSERT_TRUE(pallet && loading && square && fork);
    EXPECT_EQ(pallet->tag, "pallet");
    EXPECT_TRUE(run.Shown("CarController/ForkButtons/LiftUp")) << "the forklift has its lift buttons";

    // Watch the play: the pallet's underside while it is carried, when the truck opens, and how
    // close the arms' undersides come to the ground while the player drives.
    float lowestCarried = 1e9f, lowestArm = 1e9f;
    int carriedFrames = 0;
    bool openBeforeTheDrop = false, openAfterTheDrop = false;
    run.onStep = [&] {
        const bool open = loading->activeInHierarchy();
        if (run.Shown("CarController"))
            for (engine::GameObject* arm : {fork->forkLeft.Get(), fork->forkRight.Get()})
                for (float end : {-0.5f, 0.5f})
                    lowestArm = std::min(lowestArm, arm->transform().TransformPoint({end * velmorin::forklift::kArmLength,
                                                                                      -velmorin::forklift::kArmThickness / 2, 0}).y);
        if (run.liftStep == LiftStep::Carry) {
            lowestCarried = std::min(lowestCarried, pallet->transform().position().y);
            ++carriedFrames;
        }
        if (square->delivered) openAfterTheDrop = openAfterTheDrop || open;
        else openBeforeTheDrop = openBeforeTheDrop || open;
    };
    EXPECT_TRUE(run.PlayToSuccess(run.L().time));
    EXPECT_EQ(run.liftStep, LiftStep::Done);
    EXPECT_GT(carriedFrames, 300) << "carried some way, not just nudged";
    EXPECT_GT(lowestCarried, 0.15f) << "the pallet rode clear of the ground all the way";
    EXPECT_FALSE(openBeforeTheDrop) << "the truck stays shut until the pallet is down";
    EXPECT_GT(lowestArm, 0.01f) << "lowered, the arms still ride clear of the ground";
    EXPECT_TRUE(square->delivered);
    EXPECT_TRUE(openAfterTheDrop);
    // The pallet stands in the square, and the markers over it and the square are gone.
    const engine::Vec3 at = pallet->transform().position(), drop = run.L().lift.drop.position;
    EXPECT_LT(std::abs(at.x - drop.x), run.L().lift.drop.size.x / 2);
    EXPECT_LT(std::abs(at.z - drop.z), run.L().lift.drop.size.z / 2);
    EXPECT_NEAR(at.y, drop.y, 0.05f);
    EXPECT_FALSE(run.Shown("Levels/Level9/CargoPallet/PalletMarker"));
    EXPECT_FALSE(run.Shown("Levels/Level9/DropSquare/SquareMarker"));
    // The loading raised the forks clear of the ramp before the climb.
    EXPECT_GE(fork->fork->transform().localPosition.y, velmorin::forklift::kForkRampClear);
    // Level 8 is below the highest open level: it pays but opens nothing.
    auto* hud = velmorin::CarTransUiManager::instance.Get().Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(run.h.store().GetInt("Cash"), run.L().reward + hud->levelCash);
    EXPECT_EQ(run.h.store().GetInt("UnlockedLevels"), 3);
    EXPECT_EQ(analytics::Client::Current().Count("Success_Mode_1_Level_8"), 1);
    EXPECT_EQ(run.h.Errors(), 0);
}

TEST(TransportScene, TheForkliftsButtonsWorkTheForksOnlyWhileHeld) {
    {
        TransportRun police(0);
        EXPECT_EQ(police.h.FindPath("CarController/ForkButtons"), nullptr) << "a police car has no forks";
    }
    TransportRun run(8, 8);
    ASSERT_TRUE(run.PassIntro());
    run.h.RunUntil([&] { return run.DismissMessage(); }, 6);
    auto* fc = run.Vehicle()->GetComponent<velmorin::ForkController>();
    ASSERT_NE(fc, nullptr);
    struct Case {
        const char* button;
        float engine::Vec3::*axis;
        engine::GameObject* part;
        float direction;
    };
    const Case cases[] = {
        {"LiftUp", &engine::Vec3::y, fc->fork.Get(), 1},
        {"LiftDown", &engine::Vec3::y, fc->fork.Get(), -1},
        {"Spread", &engine::Vec3::z, fc->forkLeft.Get(), 1},
        {"Squeez", &engine::Vec3::z, fc->forkLeft.Get(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const auto at = [&] { return c.part->transform().localPosition.*c.axis; };
        const float before = at();
        ASSERT_TRUE(run.HoldFork(c.button));
        run.h.Seconds(0.25);
        EXPECT_GT((at() - before) * c.direction, 0.1f) << "held, it moves";
        run.LetGoFork(c.button);
        run.h.Frame();
        const float released = at();
        run.h.Seconds(0.25);
        EXPECT_EQ(at(), released) << "let go, it stops at once";
    }
    // Held while the driving controls go away (the truck's loading takes over): the lift stops too.
    ASSERT_TRUE(run.HoldFork("LiftUp"));
    run.h.Frames(3);
    EXPECT_TRUE(fc->moveUp);
    run.h.FindPath("CarController")->SetActive(false);
    run.h.Frame();
    EXPECT_FALSE(fc->moveUp);
    const float hidden = fc->fork->transform().localPosition.y;
    run.h.Seconds(0.25);
    EXPECT_EQ(fc->fork->transform().localPosition.y, hidden);
    run.LetGoFork("LiftUp");
    run.h.Frame();
    EXPECT_EQ(run.h.Errors(), 0);
}

TEST(TransportPlaythrough, Level10TheJeepIsParkedThenThePoliceCarTakesOver) {
    TransportRun run(9, 9);
    ASSERT_TRUE(run.L().hasHandover);
    engine::GameObject* jeep = run.FirstVehicle();
    engine::GameObject* police = run.Vehicle();
    ASSERT_NE(jeep, nullptr);
    ASSERT_NE(police, nullptr);
    EXPECT_TRUE(jeep->activeInHierarchy());
    EXPECT_FALSE(police->activeInHierarchy());
    EXPECT_TRUE(run.Shown("Levels/Level10/ParkedPoliceCar")) << "a parked copy waits where the police car starts";
    EXPECT_FALSE(run.Shown("EndPoints/EndPoint10/DeliveryBay")) << "the truck's bay waits for the police car";
    EXPECT_FALSE(run.Shown("EndPoints/EndPoint10/LoadingCamera")) << "the view is the jeep's, not the truck's";

    engine::GameObject* pose = run.h.FindPath("Levels/Level10/PolicePost/ParkingBay/Marks/ParkedPose");
    ASSERT_NE(pose, nullptr);
    const engine::Vec3 parkedAt = pose->transform().position();
    double parked = -1, tookOver = -1;
    engine::Vec3 jeepAtPark{0.f}, jeepLater{0.f};
    run.onStep = [&] {
        const double now = run.h.engine().time().time();
        if (parked < 0 && !run.Shown("Levels/Level10/PolicePost/ParkingBay")) {
            parked = now;
            jeepAtPark = jeep->transform().position();
            EXPECT_FALSE(run.Shown("CarController")) << "the controls go while the jeep settles";
            EXPECT_TRUE(run.Shown("TransportHud/Hud/ParkingImage"));
        }
        if (parked >= 0 && tookOver < 0 && police->activeInHierarchy()) {
            tookOver = now;
            jeepLater = jeep->transform().position();
            EXPECT_TRUE(run.Shown("TakeOverMessage10/Box")) << "the player is told to change cars";
        }
        if (tookOver >= 0 && now > tookOver + 2.2) {
            EXPECT_FALSE(run.Shown("TakeOverMessage10/Box"));
        }
    };
    EXPECT_TRUE(run.PlayToSuccess(run.L().time));
    ASSERT_GE(parked, 0) << "the jeep never entered its bay";
    ASSERT_GE(tookOver, 0) << "the police car never took over";
    // Parked in the exact pose of the bay's marker and held there.
    EXPECT_LT(glm::length(engine::Vec2(jeepAtPark.x - parkedAt.x, jeepAtPark.z - parkedAt.z)), 0.05f);
    EXPECT_LT(glm::length(engine::Vec2(jeepLater.x - parkedAt.x, jeepLater.z - parkedAt.z)), 0.05f);
    EXPECT_NEAR(tookOver - parked, 5.0, 0.1) << "the police car and its bay come 5 s after parking";
    EXPECT_TRUE(run.h.Logged("yeeeeeeeeeeeeee111"));
    EXPECT_FALSE(run.Shown("Levels/Level10/ParkedPoliceCar")) << "the copy goes when the real car comes";
    auto* manager = vehicle::VehicleSceneManager::Instance();
    ASSERT_NE(manager, nullptr);
    vehicle::ChaseCamera* chase = manager->activePlayerCamera.Get();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->playerCar.Get(), police->GetComponent<vehicle::VehicleController>())
        << "the camera follows the police car";
    auto* jeepCtl = jeep->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(jeepCtl, nullptr);
    EXPECT_FALSE(jeepCtl->canControl);
    ExpectPaid(run, 9);
    EXPECT_EQ(run.h.Errors(), 0);
}

// Every level of the table, played through by the scripted driver within its own time limit (the
// countdown's time-up would show the fail panel and stop the run).
class TransportEveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(TransportEveryLevel, IsWonWithinItsTimeLimit) {
    TransportRun run(GetParam(), GetParam());
    EXPECT_TRUE(run.PlayToSuccess(run.L().time));
    EXPECT_LT(run.h.engine().time().time(), run.L().time);
    // The clock tightens with the levels: about three times what the scripted driver needs on the
    // first level, about 1.6 times on the last, so a good player always makes it and a lost one
    // runs out of time on the later ones.
    auto* clock = velmorin::TimeController::instance.Get().Get();
    ASSERT_NE(clock, nullptr);
    const float used = run.L().time - clock->timeToCompleteLevel;
    const float share = 3.f - 1.4f * float(GetParam()) / 20.f;
    RecordProperty("scripted_seconds", std::to_string(int(std::lround(used))));
    std::printf("level %d: scripted driver %.1f s, limit %.0f s (%.2f times)\n", GetParam(), used, run.L().time,
                run.L().time / used);
    EXPECT_NEAR(run.L().time / used, share, 0.3f) << "the scripted driver took " << used << " s";
    ExpectPaid(run, GetParam());
    EXPECT_EQ(velmorin::CarTransGameController::KilledCounter.Get(), run.L().enemies);
    // The fighter went round the arena's cover on its navigation mesh, not in straight lines.
    if (!run.L().onFoot.empty()) {
        EXPECT_GT(run.meshSteps(), 0);
    }
    EXPECT_EQ(run.h.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, TransportEveryLevel, ::testing::Range(0, 21),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param + 1); });

TEST(TransportScene, ThePlayersCarWearsThePaintChosenOnTheOutfitScreen) {
    TransportRun run(3, 3);
    engine::GameObject* car = run.Vehicle();
    ASSERT_NE(car, nullptr);
    auto paint = engine::Materials::Find(velmorin::kPoliceCarPaint);
    ASSERT_TRUE(paint);
    bool painted = false;
    for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->sharedMaterial() == paint) painted = true;
    EXPECT_TRUE(painted) << "a colour set on the shared paint shows on the car in the level";
}

TEST(TransportScene, StartedDirectlyItHasItsOwnAdManager) {
    TransportRun run(0, 0);
    EXPECT_NE(velmorin::MediationHandler::Find(), nullptr) << "the offers work without the first scene";
}

TEST(TransportScene, TheTablesCarTagAndTakenAwayCarReachTheBuiltLevel) {
    // Level 5 (index 4) tags its car for the officers' welcome and leaves a parked copy on foot;
    // level 3 (index 2) does neither.
    for (int index : {4, 2}) {
        SCOPED_TRACE("level index " + std::to_string(index));
        TransportRun run(index, index);
        const bool facts = index == 4;
        ASSERT_EQ(run.L().carTakenAway, facts);
        ASSERT_EQ(run.L().carTag, facts ? "PoliceMan" : "");
        ASSERT_FALSE(run.L().onFoot.empty());
        engine::GameObject* body = run.h.FindPath("Vehicles/Vehicle" + std::to_string(index + 1) + "/Body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->tag == "PoliceMan", facts);
        const std::string level = "Levels/Level" + std::to_string(index + 1) + "/OnFoot1/Democar";
        EXPECT_EQ(run.h.FindPath(level) != nullptr, facts);
    }
}

// The vehicles of the night-fog level drive with their head lamps on; by day they are off.
TEST(TransportLook, HeadlightsShineInTheDarkLevelOnly) {
    for (const auto& [index, lit] : {std::pair{16, true}, std::pair{0, false}}) {
        TransportRun run(index, index);
        ASSERT_EQ(run.L().fog > 0, lit) << "level " << index + 1;
        run.h.Seconds(1);
        engine::GameObject* car = run.Vehicle();
        ASSERT_NE(car, nullptr);
        auto lights = car->GetComponentsInChildren<velmorin::models::VehicleLights>(true);
        ASSERT_FALSE(lights.empty());
        for (auto* l : lights) EXPECT_EQ(l->headlights, lit) << "level " << index + 1;
    }
}

// The driver walks to the car's door as the level opens and gets in.
TEST(TransportLook, TheDriverWalksToTheDoorAndGetsIn) {
    TransportRun run(0, 0);
    engine::GameObject* driver = run.h.FindPath("World/Driver");
    ASSERT_NE(driver, nullptr);
    engine::Transform* model = driver->transform().Find("Model");
    ASSERT_NE(model, nullptr);
    auto* person = model->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(person, nullptr);
    const engine::Vec3 from = driver->transform().position();
    bool walked = false, gotIn = false;
    for (int i = 0; i < 170 && driver->activeInHierarchy(); ++i) {
        run.h.Frame();
        walked |= person->IsName("Walk");
        gotIn |= person->IsName("GetIn");
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(gotIn);
    const engine::Vec3 car = run.L().start.position;
    EXPECT_LT(glm::length(driver->transform().position() - car), 2.f) << "at the door";
    EXPECT_GT(glm::length(driver->transform().position() - from), 2.f) << "walked there";
}
