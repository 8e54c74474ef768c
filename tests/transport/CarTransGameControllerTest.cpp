/*
 * Checks what the level controller sets up at the start, and what it does later for the cut scene
 * and the brake buttons. Stored preferences and SceneOptions are the inputs, and the effects are
 * read from the scene's objects. Most cases use flowtest::Scene, whose constructor has already run
 * the first frame, so start-up results can be checked at once. The outfit case needs only a
 * controller with meshes and lists, and builds those itself.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/render/Mesh.h"
#include "transport/CarBreak.h"
#include "transport/CarTransGameControllerFixture.h"

using flowtest::Scene;
using flowtest::SceneOptions;
using engine::GameObject;
using velmorin::CarTransGameController;
using velmorin::Constants;

namespace {

// One row of the table: a stored level index and the camera values expected after the start.
struct CameraCase {
    int level;
    float distance, height, pitch;
};

}  // namespace

TEST(CarTransGameController, WideLevelsPullTheCameraBackOthersKeepTheSceneValues) {
    // A camera that no controller has touched supplies the expected values, so the test follows
    // the class if its defaults change.
    const vehicle::ChaseCamera defaults;
    const CameraCase cases[] = {
        {7, 37.f, 10.f, 14.f},
        {1, 37.f, 10.f, 14.f},
        {12, 37.f, 10.f, 14.f},
        {8, defaults.distance, defaults.height, defaults.pitchAngle},
        {0, defaults.distance, defaults.height, defaults.pitchAngle},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        SceneOptions o;
        o.level = c.level;
        // Thirteen levels, because the highest index in the table is 12.
        o.levels = 13;
        // A new scene for each row, so settings from a wide level cannot carry over to the next.
        Scene s(o);
        EXPECT_FLOAT_EQ(s.chase->distance, c.distance);
        EXPECT_FLOAT_EQ(s.chase->height, c.height);
        EXPECT_FLOAT_EQ(s.chase->pitchAngle, c.pitch);
        // The level's own vehicle is the one the player drives and the camera follows.
        EXPECT_EQ(vehicle::VehicleSceneManager::Instance()->activeVehicle(), s.Car());
        EXPECT_EQ(s.chase->playerCar.Get(), s.Car());
    }
}

TEST(CarTransGameController, StartSwitchesOnOnlyTheStoredLevel) {
    SceneOptions o;
    o.level = 1;
    // The counts all differ, so 4 can only have come from index 1.
    o.enemies = {0, 4, 2};
    Scene s(o);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.levels[i]->activeSelf(), i == 1);
        EXPECT_EQ(s.vehicles[i]->activeSelf(), i == 1);
        EXPECT_EQ(s.ends[i]->activeSelf(), i == 1);
    }
    EXPECT_EQ(s.ctl->activeVehicle.Get(), s.vehicles[1]);
    EXPECT_TRUE(s.vehicles[1]->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(s.Car()->canControl);
    EXPECT_EQ(s.ctl->TotalEnemies, 4);
    EXPECT_EQ(s.enemiesText->text, "Enemies: 4");
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_TRUE(s.timerObject->activeSelf());
    EXPECT_TRUE(s.hud->Pause->activeSelf());
    EXPECT_EQ(engine::Device::GetSleepTimeout(), engine::SleepTimeout::kNeverSleep);
    EXPECT_EQ(CarTransGameController::KilledCounter.Get(), 0);
}

TEST(CarTransGameController, AStoredLevelOutsideTheSceneIsLoggedNotACrash) {
    SceneOptions o;
    // Index 9 is past the three default levels. Car() and Vehicle() would read beyond the list
    // here, so the check below walks the vehicles directly.
    o.level = 9;
    Scene s(o);
    EXPECT_GE(s.h.Errors("stored level index 9"), 1);
    for (auto* v : s.vehicles) EXPECT_FALSE(v->activeSelf());
}

TEST(CarTransGameController, DressesTheDriverInTheStoredOutfit) {
    struct Case {
        int shirt, pent, cap, glasses;
    };
    // -1 marks the case where nothing is stored. The second case mixes 2 and 1, so swapping the
    // shirt and pent keys would be caught.
    for (const Case c : {Case{-1, -1, -1, -1}, Case{2, 1, 1, 2}}) {
        SCOPED_TRACE(c.shirt);
        harness::Harness h;
        if (c.shirt >= 0) {
            // No keys stored at all is the first case: choice 0 of everything.
            Constants::SetPref("lastselectedshirt", c.shirt);
            Constants::SetPref("lastselectedpent", c.pent);
            Constants::SetPref("lastselectedcap", c.cap);
            Constants::SetPref("lastselectedGlasses", c.glasses);
        }
        engine::Engine& e = h.engine();
        CarTransGameController* ctl = nullptr;
        {
            // The controller is added before its meshes and lists are filled, so it must not dress
            // the driver until this scope closes.
            engine::Engine::BuildScope scope(e);
            ctl = &e.CreateObject("GameController").AddComponent<CarTransGameController>();
            auto& shirtObj = e.CreateObject("Shirt");
            auto& pentObj = e.CreateObject("Pent");
            ctl->shirtMesh = &shirtObj.AddComponent<engine::MeshRenderer>();
            ctl->pentMesh = &pentObj.AddComponent<engine::MeshRenderer>();
            for (int i = 0; i < 3; ++i) {
                ctl->shirt.push_back(engine::Material::Create("shirt" + std::to_string(i)));
                ctl->pent.push_back(engine::Material::Create("pent" + std::to_string(i)));
                ctl->Cap.push_back(&e.CreateObject("Cap" + std::to_string(i)));
                ctl->Glasses.push_back(&e.CreateObject("Glasses" + std::to_string(i)));
            }
        }
        // The marker -1 becomes index 0, the expected choice when no key exists. No frame has run
        // by now: the outfit must be on as soon as the build is done.
        const int shirt = c.shirt < 0 ? 0 : c.shirt, pent = c.pent < 0 ? 0 : c.pent;
        const int cap = c.cap < 0 ? 0 : c.cap, glasses = c.glasses < 0 ? 0 : c.glasses;
        EXPECT_EQ(ctl->shirtMesh->sharedMaterial(), ctl->shirt[shirt]);
        EXPECT_EQ(ctl->pentMesh->sharedMaterial(), ctl->pent[pent]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ctl->Cap[i]->activeSelf(), i == cap) << "cap " << i;
            EXPECT_EQ(ctl->Glasses[i]->activeSelf(), i == glasses) << "glasses " << i;
        }
    }
}

TEST(CarTransGameController, TheIntroCutSceneIsClosedFiftySecondsAfterTheStart) {
    SceneOptions o;
    // Set through the hook so the controller already has its cut scene when it starts.
    o.extra = [](Scene& s) { s.ctl->CutScene = &s.e.CreateObject("CutScene"); };
    Scene s(o);
    GameObject* cut = s.ctl->CutScene.Get();
    // The two waits bracket the limit: still open at 49.5 s, closed at 50.1 s.
    s.h.Seconds(49.5);
    EXPECT_TRUE(cut->activeSelf());
    s.h.Seconds(0.6);
    EXPECT_FALSE(cut->activeSelf());
}

TEST(CarTransGameController, BrakeButtonsLightTheActiveVehiclesBrakeLights) {
    GameObject* lights = nullptr;
    SceneOptions o;
    // Captured by reference because the hook fills the pointer in while the Scene is being
    // constructed; it is null before that.
    o.extra = [&lights](Scene& s) {
        // Attached to vehicle 0, which is the active one because the default level is 0.
        lights = &s.e.CreateObject("BrakeLights", s.vehicles[0]);
        lights->SetActive(false);
        s.vehicles[0]->AddComponent<velmorin::CarBreak>().breaklights = lights;
    };
    Scene s(o);
    s.ctl->BreakOn();
    EXPECT_TRUE(lights->activeSelf());
    s.ctl->BreakOff();
    EXPECT_FALSE(lights->activeSelf());
}
