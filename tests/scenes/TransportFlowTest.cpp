// The level flow of the real transport scene as a player meets it: the openings and the engine
// start, the clock, the fail panel and its +30 s offer, RESET, the pickup feedback and the wallet.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdTestScenes.h"
#include "harness/UiDriver.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Health.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/TransportFixture.h"
#include "transport/CarTransUiManager.h"
#include "transport/CarTransUiManagerLinks.h"
#include "transport/TimeController.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using velmorin::CarTransUiManager;
using velmorin::TimeController;
using velmorin::testing::TransportRun;

constexpr const char* kFail = "TransportHud/FailPanel";
constexpr const char* kMoreTime = "TransportHud/FailPanel/Box/MoreTime";
constexpr const char* kBanner = "TransportHud/TimeUp";

TimeController& Clock() { return *TimeController::instance.Get().Get(); }
CarTransUiManager& Hud() { return *CarTransUiManager::instance.Get().Get(); }
std::string Reason(TransportRun& r) { return harness::Text(r.h, "TransportHud/FailPanel/Box/Reason"); }

using adtest::QuickVideos;

/// Puts the driven car at `p`, standing still.
void Teleport(TransportRun& r, const Vec3& p) {
    GameObject* car = r.Driven();
    ASSERT_NE(car, nullptr);
    auto* rb = car->GetComponent<engine::Rigidbody>();
    rb->SetPosition(p);
    rb->SetVelocity(Vec3(0.f));
}

// ---- the clock

TEST(TransportFlow, TheClockStartsWithTheEngineAndNeverRunsUnderThePausePanel) {
    TransportRun r(0);
    const float limit = r.L().time;
    // The objective is typed out and read: the clock stands at the level's limit.
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown("TransportHud/Intro/ObjectivePanel/Box/Ok"); }, 20));
    r.h.Seconds(3);
    EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, limit) << "the clock ran while the objective was typed";
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/Intro/ObjectivePanel/Box/Ok"));
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown("TransportHud/Intro/EnginePanel/StartEngine"); }, 3));
    r.h.Seconds(1);
    EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, limit);

    // START ENGINE, then pause before the intro has closed.
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/Intro/EnginePanel/StartEngine"));
    EXPECT_FALSE(r.Shown("TransportHud/Intro/EnginePanel/Hint")) << "\"Press to start the engine\" once it is started";
    r.h.Seconds(1);
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/Hud/Pause"));
    r.h.Seconds(4);
    EXPECT_FALSE(r.Shown("TransportHud/Intro")) << "the intro closed under the pause panel";
    EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, limit) << "the clock ran under the pause panel";
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/PausePanel/Box/Resume"));
    r.h.Seconds(2);
    EXPECT_NEAR(Clock().timeToCompleteLevel, limit - 2.f, 0.1f) << "and runs once the game goes on";
}

TEST(TransportFlow, TimeUpSaysSoOverThePanelAndMoreTimeLeadsToASecondTimeUp) {
    TransportRun r(0);
    QuickVideos();
    ASSERT_TRUE(r.PassIntro());
    Clock().timeToCompleteLevel = 1.f;
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown(kFail); }, 3));
    EXPECT_NE(Reason(r).find("Time's up"), std::string::npos) << Reason(r);
    EXPECT_TRUE(r.Shown(kMoreTime)) << "more time is offered when the clock ran out";
    ASSERT_TRUE(r.Shown(kBanner));
    // The banner is drawn over the fail panel (a later sibling on the same canvas) and clear of its box.
    GameObject* banner = r.h.FindPath(kBanner);
    GameObject* fail = r.h.FindPath(kFail);
    ASSERT_EQ(banner->transform().parent(), fail->transform().parent());
    EXPECT_GT(banner->transform().GetSiblingIndex(), fail->transform().GetSiblingIndex());

    ASSERT_TRUE(harness::Click(r.h, kMoreTime));
    ASSERT_TRUE(r.h.RunUntil([&] { return !r.Shown(kFail); }, 20)) << "the video pays the 30 s";
    EXPECT_FALSE(r.Shown(kBanner));
    EXPECT_GT(Clock().timeToCompleteLevel, 25.f);
    // The second run-out is a time-up like the first.
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown(kFail); }, 32)) << "the clock ran out again without a time-up";
    EXPECT_TRUE(TimeController::isTimeOver.Get());
    EXPECT_EQ(harness::Text(r.h, "TransportHud/Hud/Timer/TimerText"), "00:00");
    EXPECT_TRUE(r.Shown(kMoreTime));
    EXPECT_TRUE(r.Shown(kBanner));
}

// ---- a level lost otherwise: why, and no video for nothing

struct LostCase {
    const char* name;
    int level;
    const char* zone;  // the trigger the car is put into, or null: the driver is shot on foot
    const char* says;
};

class TransportLost : public ::testing::TestWithParam<LostCase> {};

TEST_P(TransportLost, TheFailPanelSaysWhyAndMoreTimeCannotReviveIt) {
    const LostCase& c = GetParam();
    TransportRun r(c.level);
    QuickVideos();
    if (c.zone) {
        ASSERT_TRUE(r.PassIntro());
        GameObject* zone = r.h.FindPath(std::string("Levels/Level") + std::to_string(c.level + 1) + "/" + c.zone);
        ASSERT_NE(zone, nullptr);
        Teleport(r, zone->transform().position());
    } else {
        // Play on until the driver is on foot, then the enemies win.
        r.onStep = [&] {
            GameObject* fps = r.h.FindPath("FPSMain/Player");
            if (!fps || !fps->activeInHierarchy()) return;
            if (auto* health = fps->GetComponentInChildren<shooter::Health>(); health && !health->isDead())
                health->TakeDamage(10000.f);
        };
        EXPECT_FALSE(r.PlayToSuccess(240)) << "the level cannot be won by a dead driver";
        r.onStep = nullptr;
    }
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown(kFail); }, 5));
    EXPECT_NE(Reason(r).find(c.says), std::string::npos) << Reason(r);
    EXPECT_FALSE(r.Shown(kMoreTime)) << "no +30 s on a level lost for another reason";

    // The offer's own call (as a stale button would make it) shows no video and revives nothing.
    const float left = Clock().timeToCompleteLevel;
    EXPECT_TRUE(velmorin::hudlinks::MoreTimeOffer());
    r.h.Seconds(12);
    EXPECT_TRUE(r.Shown(kFail));
    EXPECT_FALSE(ads::AdNetwork::Current().shownAd().has_value());
    EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, left) << "the clock stands still on a lost level";
    EXPECT_FALSE(TimeController::isTimeOver.Get()) << "and never times out over the fail panel";
}

INSTANTIATE_TEST_SUITE_P(Causes, TransportLost,
                         ::testing::Values(LostCase{"ShotOnFoot", 0, nullptr, "shot"},
                                           LostCase{"IntoTheWater", 3, "Water", "water"},
                                           LostCase{"OffTheCourse", 7, "FailZone", "off the course"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- openings and the engine start

class TransportOpening : public ::testing::TestWithParam<int> {};

TEST_P(TransportOpening, CameraAndControlsStayOffAndTheCarWaitsForTheEngine) {
    TransportRun r(GetParam());
    GameObject* car = r.Vehicle();
    ASSERT_NE(car, nullptr);
    const Vec3 start = car->transform().position();
    const std::string level = "Levels/Level" + std::to_string(GetParam() + 1) + "/";
    GameObject* opening = r.h.FindPath(level + "AnimCamera");
    if (!opening) opening = r.h.FindPath(level + "OutOfOrder");
    ASSERT_NE(opening, nullptr);
    harness::HoldKey(r.h, engine::Key::W);
    // Throttle held all through the opening: no vehicle camera, no controls, no driving.
    int frames = 0;
    for (; frames < 60 * 70; ++frames) {
        if (r.DismissMessage()) continue;  // a level with no one to fight says so at the start
        if (frames > 2 && !opening->activeInHierarchy()) break;
        ASSERT_FALSE(r.Shown("CarCamera")) << "vehicle camera on during the opening at frame " << frames;
        ASSERT_FALSE(r.Shown("CarController")) << "driving controls on during the opening at frame " << frames;
        r.h.Frame();
    }
    ASSERT_FALSE(opening->activeInHierarchy()) << "the opening never ended";
    EXPECT_GT(frames, 120) << "the level has an opening";
    EXPECT_LT(glm::length(car->transform().position() - start), 1.f) << "the car drove during the opening";
    // The intro: still no driving before START ENGINE.
    ASSERT_TRUE(r.h.RunUntil([&] { return r.DismissMessage() || r.Shown("TransportHud/Intro/ObjectivePanel/Box/Ok"); }, 30));
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown("TransportHud/Intro/ObjectivePanel/Box/Ok"); }, 30));
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/Intro/ObjectivePanel/Box/Ok"));
    ASSERT_TRUE(r.h.RunUntil([&] { return r.Shown("TransportHud/Intro/EnginePanel/StartEngine"); }, 3));
    r.h.Seconds(1);
    EXPECT_LT(glm::length(car->transform().position() - start), 1.f) << "the car drove before the engine started";
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/Intro/EnginePanel/StartEngine"));
    r.h.Frame();
    EXPECT_FALSE(r.Shown("TransportHud/Intro/EnginePanel/Hint")) << "the hint goes once the engine is started";
    r.h.Seconds(2.5);
    EXPECT_FALSE(r.Shown("TransportHud/Intro"));
    EXPECT_TRUE(r.Shown("CarCamera"));
    EXPECT_TRUE(r.Shown("CarController"));
    r.h.Seconds(3);
    EXPECT_GT(glm::length(car->transform().position() - start), 3.f) << "the held throttle drives once started";
    harness::ReleaseKey(r.h, engine::Key::W);
    r.h.Seconds(2);
    EXPECT_FALSE(r.Shown("TransportHud/Intro")) << "the intro comes back over the started level";
}

// Levels 2, 8, 15 and 20 fly over the route; level 12 opens on the broken-down truck.
INSTANTIATE_TEST_SUITE_P(Openings, TransportOpening, ::testing::Values(1, 7, 14, 19, 11),
                         [](const auto& p) { return "Level" + std::to_string(p.param + 1); });

// ---- RESET, pickups and the wallet

class TransportReset : public ::testing::TestWithParam<int> {};

TEST_P(TransportReset, AfterResetTheWheelsSitOnTheBody) {
    TransportRun r(GetParam());
    ASSERT_TRUE(r.PassIntro());
    GameObject* car = r.Driven();
    auto* ctl = car->GetComponent<vehicle::VehicleController>();
    // Drive off, then roll the car onto its roof.
    for (int i = 0; i < 90; ++i) {
        ctl->throttleInput = 1.f;
        r.h.Frame();
    }
    ctl->throttleInput = 0.f;
    auto* rb = car->GetComponent<engine::Rigidbody>();
    rb->SetPosition(car->transform().position() + Vec3(12, 2, 5));
    rb->SetRotation(engine::EulerDegrees(Vec3(0, 40, 175)));
    r.h.Seconds(1.5);
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/Hud/Reset"));
    for (int frame = 0; frame < 30; ++frame) {
        r.h.Frame();
        const engine::Transform& body = car->transform();
        for (const auto* model : {&ctl->frontLeftModel, &ctl->frontRightModel, &ctl->rearLeftModel, &ctl->rearRightModel}) {
            GameObject* wheel = model->Get();
            ASSERT_NE(wheel, nullptr);
            const Vec3 local = body.InverseTransformPoint(wheel->transform().position());
            EXPECT_LT(std::abs(local.x), 1.6f) << wheel->name << " beside the body at frame " << frame;
            EXPECT_LT(std::abs(local.z), 2.6f) << wheel->name << " ahead of or behind the body at frame " << frame;
            EXPECT_LT(local.y, 0.5f) << wheel->name << " above the body at frame " << frame;
        }
        if (HasFailure()) return;
    }
}

// The police car, the forklift and the airport jeep.
INSTANTIATE_TEST_SUITE_P(Vehicles, TransportReset, ::testing::Values(0, 8, 9),
                         [](const auto& p) { return "Level" + std::to_string(p.param + 1); });

TEST(TransportFlow, ThePickupGlowGoesWhenTheCarIsLeftBeforeItFades) {
    TransportRun r(0);
    ASSERT_TRUE(r.PassIntro());
    GameObject* glow = Hud().powerparticles.Get();
    ASSERT_NE(glow, nullptr);
    // The first coin lies 20 m ahead of the start.
    Teleport(r, r.L().pickups.front().position + Vec3(0, 0.4f, 0));
    ASSERT_TRUE(r.h.RunUntil([&] { return glow->activeInHierarchy(); }, 1)) << "a pickup flashes the glow";
    // The driver leaves the car (it is switched off) before the two seconds are over.
    r.Vehicle()->SetActive(false);
    r.h.Seconds(3);
    EXPECT_FALSE(glow->activeInHierarchy()) << "the glow stays beside the coin counter";
    EXPECT_FALSE(Hud().coinimg->activeInHierarchy());
}

TEST(TransportFlow, TheWalletShowsTheBalanceAfterADoubleCoinOfferPaid) {
    TransportRun r(0);
    QuickVideos();
    ASSERT_TRUE(r.PassIntro());
    Hud().SuccessPannel();
    const std::string wallet = "TransportHud/CompletePanel/Balance/Value";
    ASSERT_TRUE(r.h.RunUntil([&] { return harness::Text(r.h, wallet) == std::to_string(r.h.store().GetInt("Cash")); }, 10));
    const int before = r.h.store().GetInt("Cash");
    ASSERT_TRUE(harness::Click(r.h, "TransportHud/CompletePanel/Box/Offers/DoubleCoins"));
    ASSERT_TRUE(r.h.RunUntil([&] { return r.h.store().GetInt("Cash") > before; }, 20)) << "the offer paid";
    const int after = r.h.store().GetInt("Cash");
    EXPECT_TRUE(r.h.RunUntil([&] { return harness::Text(r.h, wallet) == std::to_string(after); }, 10))
        << "the wallet still shows " << harness::Text(r.h, wallet) << " of " << after;
}

}  // namespace
