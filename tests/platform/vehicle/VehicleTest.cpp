#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/WheelCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleSceneManager.h"

using engine::Vec3;
using vehicle::VehicleController;

namespace {

struct Drive : phystest::World {
    engine::GameObject* car = nullptr;
    VehicleController* ctl = nullptr;
    engine::Rigidbody* rb = nullptr;

    explicit Drive(Vec3 at = Vec3(0.f), float yaw = 0, bool ground = true) {
        if (ground) Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        Spawn(at, yaw);
    }
    void Spawn(Vec3 at, float yaw) {
        car = &vehicle::CreateVehicle(e, vehicle::CarSpec{}, at, yaw);
        ctl = car->GetComponent<VehicleController>();
        rb = car->GetComponent<engine::Rigidbody>();
    }
    float Yaw() const {
        const Vec3 f = car->transform().forward();
        return std::atan2(f.x, f.z) * engine::kRad2Deg;
    }
    Vec3 Pos() const { return car->transform().position(); }
};

}  // namespace

TEST(Vehicle, CarAtRestStaysAtRest) {
    struct Case {
        const char* name;
        float slope;      // degrees, the ground tilts up along +Z
        float fixedStep;  // seconds
    };
    const Case cases[] = {{"flat", 0, 0.02f},
                          {"slope of 8 degrees", 8, 0.02f},
                          {"slope of 15 degrees", 15, 0.02f},
                          {"slow device step", 0, 0.0334f},
                          {"slope on the slow step", 8, 0.0334f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phystest::World w;
        w.e.time().SetFixedDeltaTime(c.fixedStep);
        // As wide as a level's ground.
        engine::GameObject& ground = w.Box("Ground", {0, -0.5f, 0}, {3000, 1, 3000});
        ground.transform().SetEulerAngles({-c.slope, 0, 0});
        engine::GameObject& car = vehicle::CreateVehicle(w.e, vehicle::CarSpec{}, {0, 0.05f, 0});
        car.transform().SetEulerAngles({-c.slope, 0, 0});
        auto* ctl = car.GetComponent<VehicleController>();
        w.h.Seconds(2);  // settle on the springs
        const Vec3 settled = car.transform().position();
        // Standing still means no rocking on the springs either.
        float spin = 0;
        for (int f = 0; f < 600; ++f) {
            w.h.Frame();
            spin = std::max(spin, glm::length(car.GetComponent<engine::Rigidbody>()->angularVelocity()));
        }
        EXPECT_LT(spin, 0.02f) << "radians per second";
        EXPECT_LT(ctl->speed(), 0.1f);
        EXPECT_LT(glm::length(car.transform().position() - settled), 0.05f);
        EXPECT_GT(car.transform().up().y, 0.95f);
        EXPECT_TRUE(ctl->isGrounded());
    }
}

TEST(Vehicle, FullThrottleAcceleratesStraightAndSteers) {
    Drive d;
    d.ctl->throttleInput = 1;
    d.h.Seconds(4);
    const float straight = d.ctl->speed();
    EXPECT_GT(straight, 40.f);
    EXPECT_LT(std::abs(d.Pos().x), 0.5f);
    EXPECT_LT(std::abs(d.Yaw()), 2.f);
    EXPECT_GT(d.ctl->forwardSpeed(), 0);
    EXPECT_GE(d.ctl->gear(), 2);
    // Full right lock: the heading swings right (towards +X) and the car stays on its wheels.
    d.ctl->steerInput = 1;
    d.h.Seconds(2);
    EXPECT_GT(d.Yaw(), 45.f);
    EXPECT_GT(d.Pos().x, 3.f);
    EXPECT_GT(d.car->transform().up().y, 0.9f);
    // Left lock turns it back (at speed the lock is small, so it comes round gently).
    const float yaw = d.Yaw();
    d.ctl->steerInput = -1;
    d.h.Seconds(2);
    EXPECT_LT(d.Yaw(), yaw - 20.f);
    // Brake to a stop, then the brake pedal reverses.
    d.ctl->steerInput = 0;
    d.ctl->throttleInput = 0;
    d.ctl->brakeInput = 1;
    EXPECT_TRUE(d.h.RunUntil([&] { return d.ctl->speed() < 1.f; }, 8));
    d.h.Seconds(3);
    EXPECT_LT(d.ctl->forwardSpeed(), -5.f);
    EXPECT_EQ(d.ctl->gear(), -1);
}

TEST(Vehicle, ThrottleFourTenthsClimbsAFifteenDegreeRampOntoADeck) {
    Drive d(Vec3(0, 0, -4));
    // A truck deck 1.8 m up, reached by a 15-degree ramp whose foot is at z = 0.
    const float deck = 1.8f, angle = 15 * engine::kDeg2Rad;
    const float run = deck / std::tan(angle);
    const float len = deck / std::sin(angle);
    engine::GameObject& ramp = d.Box("Ramp", {0, 0, 0}, {3, 0.2f, len});
    ramp.transform().SetEulerAngles({-15, 0, 0});
    // Its top surface runs from (z 0, y 0) to (z run, y deck).
    const Vec3 surfaceMid(0, deck * 0.5f, run * 0.5f);
    ramp.transform().localPosition = surfaceMid - ramp.transform().up() * 0.1f;
    d.Box("Deck", {0, deck - 0.5f, run + 6}, {3, 1, 12});
    // Hands off: scripted like the loading zone does it.
    d.ctl->canControl = false;
    d.ctl->throttleInput = 0.4f;
    const bool onDeck = d.h.RunUntil([&] { return d.Pos().z > run + 2 && d.Pos().y > deck - 0.1f; }, 20);
    EXPECT_TRUE(onDeck) << "stopped at z " << d.Pos().z << " y " << d.Pos().y;
    EXPECT_LT(std::abs(d.Pos().x), 0.3f);
    // Stopped with the handbrake, it stays up there.
    d.ctl->throttleInput = 0;
    d.ctl->handbrakeInput = 1;
    d.h.Seconds(5);
    EXPECT_LT(d.ctl->speed(), 0.5f);
    EXPECT_GT(d.Pos().y, deck - 0.1f);
}

TEST(Vehicle, HandbrakeStopsTheCar) {
    Drive d;
    d.ctl->throttleInput = 1;
    ASSERT_TRUE(d.h.RunUntil([&] { return d.ctl->speed() > 50.f; }, 10));
    d.ctl->throttleInput = 0;
    d.ctl->handbrakeInput = 1;
    const float start = d.Pos().z;
    EXPECT_TRUE(d.h.RunUntil([&] { return d.ctl->speed() < 0.5f; }, 5));
    EXPECT_LT(d.Pos().z - start, 40.f);
    EXPECT_GT(d.car->transform().up().y, 0.95f);
    d.h.Seconds(2);
    EXPECT_LT(d.ctl->speed(), 0.1f);
}

TEST(Vehicle, ResetUprightPutsACarOnItsRoofBackOnItsWheelsInPlace) {
    Drive d(Vec3(5, 1.5f, 7), 30);
    d.car->transform().SetRotation(engine::EulerDegrees({0, 30, 180}));
    d.h.Seconds(3);
    ASSERT_LT(d.car->transform().up().y, -0.9f);  // lying on its roof
    ASSERT_FALSE(d.ctl->isGrounded());
    const Vec3 where = d.Pos();
    d.ctl->ResetUpright();
    d.h.Seconds(2);
    EXPECT_GT(d.car->transform().up().y, 0.99f);
    EXPECT_LT(glm::length(Vec3(d.Pos().x - where.x, 0, d.Pos().z - where.z)), 0.5f);
    EXPECT_NEAR(d.Pos().y, 0.f, 0.1f);
    EXPECT_TRUE(d.ctl->isGrounded());
    EXPECT_LT(d.ctl->speed(), 0.5f);
    // The reset keeps the heading: the roof-down car was facing 30 degrees (its mirror heading).
    EXPECT_NEAR(std::abs(d.Yaw()), 30.f, 2.f);
    // Through the camera that follows it, as the reset button does.
    engine::GameObject& camObj = d.e.CreateObject("Camera");
    auto& cam = camObj.AddComponent<vehicle::ChaseCamera>();
    cam.SetTarget(d.car);
    d.car->transform().SetRotation(engine::EulerDegrees({0, 0, 90}));
    d.h.Seconds(2);
    vehicle::VehicleSceneManager::ResetVehicle(cam.playerCar.Get());
    d.h.Seconds(2);
    EXPECT_GT(d.car->transform().up().y, 0.99f);
}

TEST(Vehicle, DisabledControllerParksTheCar) {
    Drive d;
    d.ctl->throttleInput = 1;
    d.h.Seconds(2);
    d.ctl->SetEnabled(false);  // the throttle stays at 1, but nobody drives
    EXPECT_TRUE(d.h.RunUntil([&] { return d.ctl->speed() < 0.5f; }, 8));
    for (auto* w : d.rb->wheels()) EXPECT_EQ(w->motorTorque, 0.f);
    d.ctl->SetEnabled(true);
    d.h.Seconds(2);
    EXPECT_GT(d.ctl->speed(), 10.f);
}

TEST(Vehicle, BehaviourPresetsChangeGripAndHelpAtOnce) {
    Drive d;
    struct Case {
        vehicle::BehaviorType type;
    };
    for (auto type : {vehicle::BehaviorType::SemiArcade, vehicle::BehaviorType::Fun, vehicle::BehaviorType::Drift,
                      vehicle::BehaviorType::Default}) {
        vehicle::VehicleSceneManager::SetBehavior(type);
        d.Steps(1);
        const vehicle::BehaviorSettings& b = vehicle::Behavior(type);
        EXPECT_EQ(vehicle::VehicleSceneManager::behavior(), type);
        EXPECT_FLOAT_EQ(d.ctl->frontLeft->sidewaysFriction.grip, b.frontSideGrip) << b.name;
        EXPECT_FLOAT_EQ(d.ctl->rearRight->sidewaysFriction.grip, b.rearSideGrip) << b.name;
        EXPECT_FLOAT_EQ(d.rb->angularDrag(), b.angularDrag) << b.name;
    }
    // A handbrake turn at speed: the loose preset swings the tail round further than the sure one.
    auto spin = [](vehicle::BehaviorType type) {
        Drive run;  // a new run: the preset is set for it
        vehicle::VehicleSceneManager::SetBehavior(type);
        run.ctl->throttleInput = 1;
        run.h.RunUntil([&] { return run.ctl->speed() > 60.f; }, 10);
        run.ctl->throttleInput = 0;
        run.ctl->steerInput = 1;
        run.ctl->handbrakeInput = 1;
        run.h.Seconds(1.0);
        const Vec3 v = run.rb->velocity();
        const Vec3 f = run.car->transform().forward();
        // Angle between where it points and where it goes.
        return std::acos(std::clamp(glm::dot(glm::normalize(Vec3(v.x, 0, v.z)), glm::normalize(Vec3(f.x, 0, f.z))), -1.f, 1.f)) *
               engine::kRad2Deg;
    };
    const float loose = spin(vehicle::BehaviorType::Drift);
    const float sure = spin(vehicle::BehaviorType::SemiArcade);
    EXPECT_GT(loose, sure + 5.f);
}

TEST(Vehicle, ChaseCameraSitsBehindAndFollowsTheHeading) {
    Drive d;
    engine::GameObject& camObj = d.e.CreateObject("Camera");
    auto& cam = camObj.AddComponent<vehicle::ChaseCamera>();
    auto& mgr = vehicle::VehicleSceneManager::Get();
    mgr.activePlayerCamera = &cam;
    mgr.RegisterPlayerVehicle(d.ctl);
    EXPECT_EQ(cam.playerCar.Get(), d.ctl);
    // The level's own camera values: distance 37, height 10, pitch 14.
    cam.distance = 37;
    cam.height = 10;
    cam.pitchAngle = 14;
    d.h.Frames(2);
    const Vec3 rel = camObj.transform().position() - d.Pos();
    EXPECT_NEAR(rel.z, -37.f, 0.2f);
    EXPECT_NEAR(rel.y, 10.f, 0.2f);
    EXPECT_NEAR(camObj.transform().eulerAngles().x, 14.f, 0.1f);
    // Turned round, the camera swings round behind it.
    d.rb->SetRotation(engine::EulerDegrees({0, 90, 0}));
    d.h.Seconds(3);
    const Vec3 after = camObj.transform().position() - d.Pos();
    EXPECT_NEAR(after.x, -37.f, 1.f);
    EXPECT_NEAR(after.z, 0.f, 1.f);
    // Switched off, it stays where it is.
    cam.SetEnabled(false);
    const Vec3 held = camObj.transform().position();
    d.rb->SetPosition({30, 0, 30});
    d.h.Seconds(1);
    EXPECT_EQ(camObj.transform().position(), held);
}

// A wall between the car and the camera's place pulls the camera in front of it; at speed the
// camera eases back and widens its view.
TEST(Vehicle, ChaseCameraStaysOnTheCarsSideOfWallsAndPullsBackAtSpeed) {
    Drive d;
    engine::GameObject& camObj = d.e.CreateObject("Camera");
    auto& lens = camObj.AddComponent<engine::Camera>();
    lens.fieldOfView = 60;
    auto& cam = camObj.AddComponent<vehicle::ChaseCamera>();
    cam.distance = 8;
    cam.height = 2;
    cam.SetTarget(d.ctl);
    d.h.Frames(2);
    EXPECT_NEAR((camObj.transform().position() - d.Pos()).z, -8.f, 0.2f) << "open ground: the full distance";
    EXPECT_NEAR(lens.fieldOfView, 60.f, 0.1f);

    d.Box("Wall", {0, 2, -5}, {10, 4, 0.5f});
    d.h.Frames(2);
    const float z = (camObj.transform().position() - d.Pos()).z;
    EXPECT_GT(z, -4.75f) << "in front of the wall, not behind it";
    EXPECT_LT(z, -2.f) << "still behind the car";

    // Rolling at speed (the wall left behind): further back and a wider view.
    d.h.engine().DestroyImmediate(d.h.FindPath("Wall"));
    d.rb->SetVelocity({0, 0, 30});  // 108 km/h
    d.h.Seconds(1.5);
    const float back = -(camObj.transform().position() - d.Pos()).z;
    EXPECT_GT(back, 8.6f);
    EXPECT_GT(lens.fieldOfView, 64.f);
}

TEST(Vehicle, EngineSoundFollowsTheRevsInItsSoundGroup) {
    Drive d;
    engine::GameObject* group = d.ctl->allAudioSources();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, "All Audio Sources");
    auto* engineSound = group->GetComponent<engine::AudioSource>();
    ASSERT_NE(engineSound, nullptr);
    d.h.Seconds(1);
    EXPECT_TRUE(engineSound->isPlaying());
    const float idle = engineSound->pitch();
    d.ctl->throttleInput = 1;
    d.h.Seconds(2);
    EXPECT_GT(engineSound->pitch(), idle + 0.2f);
    EXPECT_GT(d.ctl->engineRpm(), 2000.f);
    // The game switches the group off (loading, pause): the engine goes quiet, the car still works.
    group->SetActive(false);
    d.h.Frame();
    EXPECT_FALSE(engineSound->isPlaying());
    d.h.Seconds(1);
    EXPECT_GT(d.ctl->speed(), 20.f);
    group->SetActive(true);
    d.h.Frame();
    EXPECT_TRUE(engineSound->isPlaying());
}

TEST(Vehicle, FullLockAtSpeedTurnsWithoutSpinningOut) {
    for (auto type : {vehicle::BehaviorType::Default, vehicle::BehaviorType::SemiArcade, vehicle::BehaviorType::Fun}) {
        Drive d;
        vehicle::VehicleSceneManager::SetBehavior(type);
        SCOPED_TRACE(vehicle::Behavior(type).name);
        d.ctl->throttleInput = 1;
        ASSERT_TRUE(d.h.RunUntil([&] { return d.ctl->speed() > 80.f; }, 15));
        d.ctl->steerInput = 1;  // held, with the throttle still down
        float worstSlip = 0, turned = 0, last = d.Yaw();
        for (int i = 0; i < 360; ++i) {
            d.h.Frame();
            const Vec3 v = d.rb->velocity(), f = d.car->transform().forward();
            const float slip = std::acos(std::clamp(glm::dot(glm::normalize(Vec3(v.x, 0, v.z)), glm::normalize(Vec3(f.x, 0, f.z))), -1.f, 1.f));
            worstSlip = std::max(worstSlip, slip * engine::kRad2Deg);
            float step = d.Yaw() - last;
            if (step < -180) step += 360;
            if (step > 180) step -= 360;
            turned += step;
            last = d.Yaw();
        }
        EXPECT_LT(worstSlip, 20.f);
        EXPECT_GT(turned, 90.f);  // it goes round, to the right
        EXPECT_GT(d.ctl->speed(), 40.f);
        EXPECT_GT(d.car->transform().up().y, 0.9f);
    }
}

TEST(Vehicle, RoughTerrainAndFallsKeepItOnItsWheels) {
    phystest::World w;
    vehicle::VehicleSceneManager::SetBehavior(vehicle::BehaviorType::Fun);
    engine::GameObject& land = w.e.CreateObject("Land");
    land.transform().localPosition = {-100, 0, -100};
    const int n = 101;
    std::vector<float> heights(size_t(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            heights[size_t(j * n + i)] = 0.35f * std::sin(i * 1.3f) * std::cos(j * 0.9f) + 0.25f * std::sin(j * 2.1f);
    land.AddComponent<engine::TerrainCollider>().SetHeights(n, n, heights, 200, 200);
    engine::GameObject& car = vehicle::CreateVehicle(w.e, vehicle::CarSpec{}, {0, 1.f, -60});
    auto* ctl = car.GetComponent<VehicleController>();
    ctl->throttleInput = 1;
    w.h.Seconds(6);
    EXPECT_GT(car.transform().position().z, -10.f);  // covered 50 m and more over the bumps
    EXPECT_LT(car.transform().position().z, 80.f);
    EXPECT_GT(car.transform().up().y, 0.8f);
    // Dropped from 4 m, it lands on its wheels and drives on.
    car.GetComponent<engine::Rigidbody>()->SetPosition(car.transform().position() + Vec3(0, 4, 0));
    w.h.Seconds(3);
    EXPECT_GT(car.transform().up().y, 0.8f);
    EXPECT_TRUE(ctl->isGrounded());
    EXPECT_GT(ctl->speed(), 10.f);
}

// Steering that fits the speed: full left held for 1.4 s at town speed turns the car through a
// bend, not round on the spot, and the wheels ramp over instead of snapping to the lock. The
// chase camera keeps level and square behind the car through the turn.
TEST(Vehicle, FullLockAtTownSpeedRampsInAndTheCameraStaysBehind) {
    Drive d;
    engine::GameObject& camObj = d.e.CreateObject("Camera");
    camObj.AddComponent<engine::Camera>();
    auto& cam = camObj.AddComponent<vehicle::ChaseCamera>();
    cam.distance = 7.5f;
    cam.height = 2.8f;
    cam.pitchAngle = 10;
    cam.SetTarget(d.ctl);
    d.ctl->throttleInput = 1;
    ASSERT_TRUE(d.h.RunUntil([&] { return d.ctl->speed() > 50.f; }, 10));
    // Hold 50 km/h.
    const auto cruise = [&] { d.ctl->throttleInput = d.ctl->speed() < 50.f ? 0.6f : 0.f; };
    const float before = d.Yaw();
    d.ctl->steerInput = -1;
    float afterTenth = 0, worstRoll = 0, worstBehind = 0, worstLag = 0;
    for (int f = 1; f <= 84; ++f) {  // 1.4 s
        cruise();
        d.h.Frame();
        if (f == 6) afterTenth = std::abs(d.ctl->steerAngle());
        const Vec3 e = camObj.transform().eulerAngles();
        float roll = std::fmod(std::abs(e.z), 360.f);
        worstRoll = std::max(worstRoll, std::min(roll, 360.f - roll));
        // Where the camera stands, seen from the car: straight behind means along -forward.
        Vec3 back = camObj.transform().position() - d.Pos();
        back.y = 0;
        Vec3 fwd = d.car->transform().forward();
        fwd.y = 0;
        const float off = std::acos(std::clamp(glm::dot(glm::normalize(-back), glm::normalize(fwd)), -1.f, 1.f));
        if (f > 30) worstLag = std::max(worstLag, off * engine::kRad2Deg);
        worstBehind = std::max(worstBehind, glm::length(back));
    }
    float turned = before - d.Yaw();
    if (turned < -180) turned += 360;
    EXPECT_GT(turned, 20.f) << "the car turns left";
    EXPECT_LT(turned, 70.f) << "but does not swing round";
    EXPECT_LT(afterTenth, std::abs(d.ctl->steerAngle()) * 0.5f) << "the lock ramps in";
    EXPECT_LT(std::abs(d.ctl->steerAngle()), 12.f) << "degrees of lock at 50 km/h";
    EXPECT_GT(d.car->transform().up().y, 0.95f);
    EXPECT_LT(worstRoll, 0.01f) << "the camera never rolls";
    EXPECT_LT(worstLag, 6.f) << "degrees the camera trails the car's heading in the turn";
    EXPECT_LT(worstBehind, 7.5f * 1.2f + 0.5f) << "metres: it does not fall back in the turn";
    // Parking speed still has the full lock.
    d.ctl->steerInput = 0;
    d.ctl->throttleInput = 0;
    d.ctl->brakeInput = 1;
    ASSERT_TRUE(d.h.RunUntil([&] { return d.ctl->speed() < 1.f; }, 8));
    d.ctl->brakeInput = 0;
    d.ctl->steerInput = 1;
    d.h.Seconds(1);
    EXPECT_GT(d.ctl->steerAngle(), 30.f);
}
