// The on-foot parts of the transport levels as a player meets them: enemies that can be seen, a
// fight that stops for the pause panel, the health and rounds on screen, a way back to the car that
// only opens after the fight, a car that waits where it was left, and a driver in the outfit chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "harness/UiDriver.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Health.h"
#include "platform/shooter/Weapon.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/PlayerSelectionScene.h"
#include "scenes/TransportFixture.h"
#include "scenes/TransportScene.h"
#include "state/Constants.h"
#include "transport/CarTransGameController.h"

namespace {

using velmorin::testing::TransportRun;
using engine::Vec3;

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::vector<shooter::EnemyAI*> LiveEnemies(TransportRun& run) {
    std::vector<shooter::EnemyAI*> out;
    for (auto* ai : run.h.engine().FindObjectsOfType<shooter::EnemyAI>())
        if (ai->gameObject().activeInHierarchy()) out.push_back(ai);
    return out;
}

int ShownRenderers(const engine::GameObject& o) {
    int n = 0;
    for (auto* r : o.GetComponentsInChildren<engine::MeshRenderer>())
        if (r->isActiveAndEnabled() && r->mesh && r->sharedMaterial()) ++n;
    return n;
}

std::shared_ptr<engine::Material> MaterialAt(TransportRun& run, const std::string& path) {
    engine::GameObject* o = run.h.FindPath(path);
    auto* r = o ? o->GetComponent<engine::Renderer>() : nullptr;
    return r ? r->sharedMaterial() : nullptr;
}

template <class T>
T* Get(TransportRun& run, const std::string& path) {
    engine::GameObject* o = run.h.FindPath(path);
    return o ? o->GetComponent<T>() : nullptr;
}

/// Turns the character's view onto `target`'s chest.
void AimAt(shooter::FpsCharacter& c, const engine::GameObject& target) {
    const Vec3 eye = c.cameraRig->transform().position();
    const Vec3 d = target.transform().position() + Vec3(0, 1.2f, 0) - eye;
    const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * engine::kRad2Deg;
    float dy = yaw - c.yaw();
    while (dy > 180) dy -= 360;
    while (dy < -180) dy += 360;
    c.Look(dy, pitch - c.pitch());
}

}  // namespace

TEST(TransportOnFoot, TheEnemiesAreJointedFiguresSeenWhereTheyStandOnEveryOnFootLevel) {
    for (int level : {0, 2, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TransportRun run(level, level);
        ASSERT_TRUE(run.PlayToOnFoot(200));
        const auto enemies = LiveEnemies(run);
        ASSERT_EQ(static_cast<int>(enemies.size()), static_cast<int>(run.L().onFoot[0].enemies.size()));
        engine::GameObject* cam = run.h.FindPath("FPSMain/Player/PlayerCamera");
        ASSERT_NE(cam, nullptr);
        for (shooter::EnemyAI* ai : enemies) {
            SCOPED_TRACE(ai->gameObject().name);
            engine::GameObject& e = ai->gameObject();
            // A body of many parts, with knees and elbows to bend, standing where the enemy is.
            EXPECT_GE(ShownRenderers(e), 12);
            for (const char* joint : {"Model/Hips/Pelvis/LegL/Knee", "Model/Hips/Pelvis/LegR/Knee",
                                      "Model/Hips/Torso/ArmL/Elbow", "Model/Hips/Torso/ArmR/Elbow", "Model/Hips/Head"})
                EXPECT_NE(e.transform().Find(joint), nullptr) << joint;
            engine::Transform* model = e.transform().Find("Model");
            ASSERT_NE(model, nullptr);
            EXPECT_LT(Flat(model->position(), e.transform().position()), 0.05f);
            // In front of the driver who has just got out.
            const Vec3 v = cam->GetComponent<engine::Camera>()->WorldToViewportPoint(e.transform().position() + Vec3(0, 1, 0));
            EXPECT_GT(v.z, 0.f) << "in front of the camera";
        }
        // The placeholders are gone and in each one's place stands a visible enemy.
        for (size_t q = 0; q < run.L().onFoot[0].enemies.size(); ++q) {
            const std::string dummy = "Levels/Level" + std::to_string(level + 1) + "/OnFoot1/Dummy" + std::to_string(q + 1);
            engine::GameObject* d = run.h.FindPath(dummy);
            ASSERT_NE(d, nullptr) << dummy;
            EXPECT_FALSE(d->activeInHierarchy());
            bool replaced = false;
            for (shooter::EnemyAI* ai : enemies)
                replaced = replaced || (Flat(ai->transform().position(), d->transform().position()) < 0.5f &&
                                        ShownRenderers(ai->gameObject()) >= ShownRenderers(*d));
            EXPECT_TRUE(replaced) << dummy;
        }
        EXPECT_EQ(run.h.Errors(), 0);
    }
}

TEST(TransportOnFoot, PausedNothingMovesShootsOrHurtsAndResumedTheFightGoesOn) {
    TransportRun run(0, 0);
    ASSERT_TRUE(run.PlayToOnFoot(200));
    shooter::FpsCharacter* c = run.Character();
    ASSERT_NE(c, nullptr);
    const auto enemies = LiveEnemies(run);
    ASSERT_FALSE(enemies.empty());
    // Let them notice the driver and start on the fight.
    ASSERT_TRUE(run.h.RunUntil([&] { return enemies[0]->shotsFired() > 0; }, 20));
    EXPECT_TRUE(enemies[0]->flash && enemies[0]->flash->activeInHierarchy()) << "its shot flashes at its gun";
    ASSERT_TRUE(harness::Click(run.h, "TransportHud/Hud/Pause"));
    run.h.Frame();
    ASSERT_TRUE(run.Shown("TransportHud/PausePanel"));
    const float health = c->health()->current();
    std::vector<int> shots;
    std::vector<Vec3> where;
    for (auto* ai : enemies) shots.push_back(ai->shotsFired()), where.push_back(ai->transform().position());
    const Vec3 me = c->transform().position();
    c->moveInput = {0, 1};  // a key held while the panel is open walks nowhere
    run.h.Seconds(15);
    EXPECT_FALSE(c->isDead()) << "dead under the PAUSED panel";
    EXPECT_EQ(c->health()->current(), health);
    EXPECT_FALSE(c->weapon->Fire()) << "the driver's gun is still too";
    EXPECT_LT(Flat(c->transform().position(), me), 0.05f);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->shotsFired(), shots[i]) << enemies[i]->gameObject().name;
        EXPECT_LT(Flat(enemies[i]->transform().position(), where[i]), 0.05f) << enemies[i]->gameObject().name;
    }
    ASSERT_TRUE(harness::Click(run.h, "TransportHud/PausePanel/Box/Resume"));
    c->moveInput = {0, 0};
    EXPECT_TRUE(run.h.RunUntil([&] { return enemies[0]->shotsFired() > shots[0]; }, 10)) << "resumed, they fight on";
}

TEST(TransportOnFoot, TheDriverHasAGunHealthAmmoAFlashAndHitFeedback) {
    TransportRun run(0, 0);
    ASSERT_TRUE(run.PlayToOnFoot(200));
    shooter::FpsCharacter* c = run.Character();
    ASSERT_NE(c, nullptr);
    shooter::Weapon* gun = c->weapon.Get();
    ASSERT_NE(gun, nullptr);
    EXPECT_GE(ShownRenderers(gun->gameObject()), 4) << "a gun and the hand that holds it";
    EXPECT_TRUE(run.Shown("RFPScanvas/Health/Fill"));
    EXPECT_TRUE(run.Shown("RFPScanvas/Ammo/Value"));
    auto* fill = Get<engine::ui::Image>(run, "RFPScanvas/Health/Fill");
    auto* ammo = Get<engine::ui::Text>(run, "RFPScanvas/Ammo/Value");
    auto* flash = Get<engine::ui::Image>(run, "RFPScanvas/DamageFlash");
    ASSERT_TRUE(fill && ammo && flash) << "the on-foot HUD has no health bar, rounds or damage flash";
    run.h.Frame();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
    EXPECT_EQ(ammo->text, "12 / 96");
    EXPECT_FALSE(run.Shown("RFPScanvas/HitMarker"));

    // A shot at the nearest enemy: the flash at the muzzle, the hit marker, one round fewer.
    auto enemies = LiveEnemies(run);
    ASSERT_FALSE(enemies.empty());
    AimAt(*c, enemies[0]->gameObject());
    const float before = enemies[0]->health()->current();
    ASSERT_TRUE(gun->Fire());
    EXPECT_TRUE(run.Shown("FPSMain/Player/PlayerCamera/Weapon/Muzzle/Flash"));
    run.h.Frame();
    EXPECT_LT(enemies[0]->health()->current(), before) << "the shot hit";
    EXPECT_TRUE(run.Shown("RFPScanvas/HitMarker"));
    EXPECT_EQ(ammo->text, "11 / 96");
    run.h.Seconds(0.3);
    EXPECT_FALSE(run.Shown("FPSMain/Player/PlayerCamera/Weapon/Muzzle/Flash")) << "a flash, not a lamp";
    EXPECT_FALSE(run.Shown("RFPScanvas/HitMarker"));

    // Hurt: the bar drains and the screen flashes red, then clears.
    c->health()->TakeDamage(30);
    run.h.Frame();
    EXPECT_NEAR(fill->fillAmount(), c->health()->fraction(), 1e-4f);
    EXPECT_LT(fill->fillAmount(), 0.71f);
    EXPECT_GT(flash->color.a, 0.2f);
    run.h.Seconds(1);
    EXPECT_EQ(flash->color.a, 0.f);
    // Reloading says so.
    ASSERT_TRUE(gun->Reload());
    run.h.Frame();
    EXPECT_EQ(ammo->text, "RELOADING");
}

TEST(TransportOnFoot, TheWayBackToTheCarOpensOnlyOnceTheDriverIsOutAndTheEnemiesAreDown) {
    TransportRun run(0, 0);
    const std::string back = "Levels/Level1/OnFoot1/ReturnMarker1";
    ASSERT_TRUE(run.PassIntro());
    EXPECT_FALSE(run.Shown(back.c_str())) << "no way back before the fight";
    // Driven straight onto the spot of the way back: nothing switches, the car drives on.
    engine::GameObject* car = run.Vehicle();
    ASSERT_NE(car, nullptr);
    const Vec3 spot = run.L().onFoot[0].returnMarker;
    // Into the ring from its far side, clear of the marker where the driver gets out.
    const float yaw = run.L().onFoot[0].marker.yaw;
    const Vec3 across(std::cos(yaw * engine::kDeg2Rad), 0, -std::sin(yaw * engine::kDeg2Rad));
    const Vec3 side = glm::dot(spot - run.L().onFoot[0].marker.position, across) > 0 ? across : -across;
    car->GetComponent<vehicle::VehicleController>()->rigid()->SetPosition(spot + side + Vec3(0, 0.3f, 0));
    car->GetComponent<vehicle::VehicleController>()->rigid()->SetRotation(engine::EulerDegrees(Vec3(0, yaw, 0)));
    run.h.Seconds(1);
    EXPECT_TRUE(run.Shown("CarCamera"));
    EXPECT_TRUE(run.Shown("CarController"));
    EXPECT_TRUE(car->activeInHierarchy());
    EXPECT_FALSE(run.Shown("FPSMain"));
    // Out of the car, walked straight back without a shot: still on foot, nothing paid for it.
    car->GetComponent<vehicle::VehicleController>()->rigid()->SetPosition(run.L().start.position + Vec3(0, 0.3f, 0));
    car->GetComponent<vehicle::VehicleController>()->rigid()->SetRotation(engine::EulerDegrees(Vec3(0, run.L().start.yaw, 0)));
    run.h.Frames(3);
    ASSERT_TRUE(run.PlayToOnFoot(200));
    EXPECT_FALSE(run.WalkTo(spot, 6)) << "the ring did not take the driver back";
    EXPECT_TRUE(run.Shown("FPSMain/Player"));
    EXPECT_FALSE(run.Shown(back.c_str()));
    EXPECT_FALSE(run.Shown("CarCamera"));
    // Once they are down the ring shows under the driver who waited in its spot, and takes them
    // back to the car.
    ASSERT_TRUE(run.ClearOnFoot(60, true));
    EXPECT_TRUE(run.h.RunUntil([&] { return !run.Shown("FPSMain/Player"); }, 2));
    // Back where the level puts it, at rest once it has settled on its springs (it is set down a
    // hand's breadth up): not at the speed it had when the driver got out.
    run.h.Frames(30);
    EXPECT_LT(car->GetComponent<vehicle::VehicleController>()->speed(), 1.f);
    EXPECT_LT(Flat(car->transform().position(), run.L().onFoot[0].car.position), 0.5f);
    EXPECT_TRUE(run.Shown("CarCamera"));
    EXPECT_TRUE(run.Shown("CarController"));
    EXPECT_TRUE(car->activeInHierarchy());
    EXPECT_EQ(velmorin::CarTransGameController::KilledCounter.Get(), 2);
    EXPECT_EQ(run.h.Errors(), 0);
}

TEST(TransportOnFoot, ACarTheDriverLeavesStaysWhereItWasLeftAndDrivesAgainAfter) {
    TransportRun run(2, 2);
    ASSERT_TRUE(run.PlayToOnFoot(200));
    engine::GameObject* car = run.Vehicle();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->activeInHierarchy()) << "on this level the car stays in sight";
    auto* ctl = car->GetComponent<vehicle::VehicleController>();
    const Vec3 left = car->transform().position();
    run.h.Seconds(6);
    EXPECT_LT(Flat(car->transform().position(), left), 0.3f) << "the car rolled on without its driver";
    EXPECT_FALSE(ctl->canControl) << "the walking keys do not drive it";
    ASSERT_TRUE(run.ClearOnFoot(60));
    run.h.Seconds(4.2);
    run.DismissMessage();
    ASSERT_TRUE(run.WalkTo(run.L().onFoot[0].returnMarker, 30));
    EXPECT_LT(Flat(car->transform().position(), left), 0.3f);
    EXPECT_TRUE(ctl->canControl);
    EXPECT_EQ(ctl->handbrakeInput, 0.f);
    EXPECT_FALSE(ctl->rigid()->isKinematic());
}

TEST(TransportOnFoot, TheDriverWearsTheOutfitChosenOnTheOutfitScreen) {
    TransportRun run(0, 0);
    run.h.store().SetInt(velmorin::Constants::lastselectedshirt, 3);
    run.h.store().SetInt(velmorin::Constants::lastselectedpent, 5);
    run.h.store().SetInt(velmorin::Constants::lastselectedcap, 2);
    run.h.store().SetInt(velmorin::Constants::lastselectedGlasses, 7);
    run.h.engine().scenes().LoadScene(std::string(velmorin::kTransportSceneName));
    run.h.Frames(2);
    // The outfit screen's own materials, by the names it gives them.
    const auto worn = [&](const std::string& path) {
        const auto m = MaterialAt(run, path);
        return m ? m->name() : std::string("(none)");
    };
    // The driver who walks to the car: shirt with its sleeves, trousers down to the boots, cap, glasses.
    const std::string driver = "World/Driver/Model/Hips/";
    EXPECT_EQ(worn(driver + "Torso"), "Shirt3");
    EXPECT_EQ(worn(driver + "Torso/ArmL/UpperArm"), "Shirt3");
    EXPECT_EQ(worn(driver + "Torso/ArmR/Elbow/Forearm"), "Shirt3");
    EXPECT_NE(worn(driver + "Torso/ArmR/Elbow/Hand"), "Shirt3") << "hands stay bare";
    EXPECT_EQ(worn(driver + "Pelvis"), "Pant5");
    EXPECT_EQ(worn(driver + "Pelvis/LegL/Knee/Shin"), "Pant5");
    EXPECT_NE(worn(driver + "Pelvis/LegL/Knee/Boot"), "Pant5");
    int caps = 0, glasses = 0;
    for (int i = 0; i < 14; ++i) {
        engine::GameObject* cap = run.h.FindPath(driver + "Head/Cap" + std::to_string(i));
        engine::GameObject* pair = run.h.FindPath(driver + "Head/Glasses" + std::to_string(i));
        caps += cap != nullptr;
        glasses += pair != nullptr;
        if (cap) {
            EXPECT_EQ(cap->activeSelf(), i == 2) << "cap " << i;
        }
        if (pair) {
            EXPECT_EQ(pair->activeSelf(), i == 7) << "glasses " << i;
        }
    }
    EXPECT_EQ(caps, 14) << "one cap per item of the outfit screen";
    EXPECT_EQ(glasses, 14);
    EXPECT_EQ(worn(driver + "Head/Cap2"), "Cap2");
    EXPECT_EQ(worn(driver + "Head/Glasses7"), "Glasses7");
    // On foot: the arm over the gun and the legs below.
    EXPECT_EQ(worn("FPSMain/Player/PlayerCamera/Weapon/Sleeve"), "Shirt3");
    EXPECT_EQ(worn("FPSMain/Player/Legs"), "Pant5");
    EXPECT_EQ(worn("FPSMain/Player/Legs/Leg"), "Pant5");
    // The parked copy of the car wears the car's chosen paint.
    EXPECT_EQ(worn("Levels/Level1/OnFoot1/Democar/Model/Bodywork"), velmorin::kPoliceCarPaint);
    EXPECT_EQ(run.h.Warnings("CarDemo"), 0);
    EXPECT_EQ(run.h.Warnings("CarTransGameController"), 0);
}
