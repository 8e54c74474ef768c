/*
 * Plays the driver's walk-in inside a small transport scene and follows it to the hand-over. The
 * saved outfit choices must dress the driver at the start, while the walking figure is shown and
 * the vehicle camera is off. After three seconds the walker disappears, the cut scene closes, and
 * the camera and controls come back.
 */
#include <gtest/gtest.h>

#include "frontend/CarDemo.h"
#include "transport/CarTransGameControllerFixture.h"
#include "transport/CutSceneCamera.h"

using engine::GameObject;
using flowtest::Scene;
using flowtest::SceneOptions;
using velmorin::CarDemo;

TEST(CarDemo, TheDressedDriverWalksForThreeSecondsThenTheVehicleCameraTakesOver) {
    CarDemo* demo = nullptr;
    GameObject *walker = nullptr, *cutObject = nullptr;
    SceneOptions o;
    o.cutsceneFlag = true;
    // The callback fills in objects while the scene is being constructed, and hands them out
    // through the captured pointers, so those are only usable once `s` exists.
    o.extra = [&](Scene& s) {
        // Only shirt and cap are saved, as 1 and 2. Trousers and glasses have no saved choice and
        // must fall back to index 0, which the loop below checks.
        velmorin::Constants::SetPref("lastselectedshirt", 1);
        velmorin::Constants::SetPref("lastselectedcap", 2);
        cutObject = &s.e.CreateObject("CutScene");
        auto& cut = cutObject->AddComponent<velmorin::CutSceneCamera>();
        cut.rcc_camera = s.camera;
        cut.carControll = s.controls;
        GameObject& driver = s.e.CreateObject("Driver");
        demo = &driver.AddComponent<CarDemo>();
        walker = &s.e.CreateObject("DriverWalking");
        walker->SetActive(false);
        demo->Derivermov = walker;
        demo->shirtMesh = &s.e.CreateObject("Shirt").AddComponent<engine::MeshRenderer>();
        demo->pentMesh = &s.e.CreateObject("Pent").AddComponent<engine::MeshRenderer>();
        for (int i = 0; i < 3; ++i) {
            demo->shirt.push_back(engine::Material::Create("Shirt" + std::to_string(i)));
            demo->pent.push_back(engine::Material::Create("Pent" + std::to_string(i)));
            demo->Cap.push_back(&s.e.CreateObject("Cap" + std::to_string(i)));
            demo->Glasses.push_back(&s.e.CreateObject("Glasses" + std::to_string(i)));
        }
    };
    Scene s(o);
    EXPECT_EQ(CarDemo::instance.Get().Get(), demo);
    EXPECT_EQ(demo->shirtMesh->sharedMaterial(), demo->shirt[1]);
    EXPECT_EQ(demo->pentMesh->sharedMaterial(), demo->pent[0]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(demo->Cap[i]->activeSelf(), i == 2);
        EXPECT_EQ(demo->Glasses[i]->activeSelf(), i == 0);
    }
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_FALSE(s.camera->activeSelf());
    // The two steps bracket the three-second mark: at 2.9 seconds nothing may have changed, and at
    // 3.1 the hand-over must be complete.
    s.h.Seconds(2.9);
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_TRUE(cutObject->activeSelf());
    s.h.Seconds(0.2);
    EXPECT_FALSE(walker->activeSelf());
    // The cut scene takes the close request on its next frame and gives the camera back.
    EXPECT_FALSE(cutObject->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
}
