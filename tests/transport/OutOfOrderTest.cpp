/*
 * Plays the broken-truck opening of level index 1 from start to finish. A walker tagged
 * OtherPlayer inside the trigger starts the truck's animator and a fade, the first scene object
 * then gives way to the second, and about five seconds after the start the opening closes and
 * hands over to normal driving.
 */
#include <gtest/gtest.h>

#include "platform/engine/anim/Animator.h"
#include "transport/CarTransGameControllerFixture.h"
#include "transport/OutOfOrder.h"

using engine::GameObject;
using engine::Vec3;
using flowtest::Scene;
using flowtest::SceneOptions;
using velmorin::OutOfOrder;

TEST(OutOfOrder, TheBrokenTruckSceneRunsThenTheLevelStarts) {
    GameObject *opening = nullptr, *truck = nullptr, *obj1 = nullptr, *obj2 = nullptr, *fade = nullptr;
    SceneOptions o;
    o.level = 1;
    o.extra = [&](Scene& s) {
        opening = &s.Box("BrokenTruck", {0, 1, 0}, {6, 2, 6}, true);
        truck = &s.e.CreateObject("TruckModel");
        // The animator starts switched off, so finding it enabled later proves that the trigger
        // did it.
        truck->AddComponent<engine::Animator>().SetEnabled(false);
        obj1 = &s.e.CreateObject("Scene1");
        obj2 = &s.e.CreateObject("Scene2");
        obj2->SetActive(false);
        fade = &s.e.CreateObject("Fade");
        fade->SetActive(false);
        auto& oo = opening->AddComponent<OutOfOrder>();
        oo.modelTruck = truck;
        oo.obj1 = obj1;
        oo.obj2 = obj2;
        oo.fade = fade;
    };
    Scene s(o);
    // The opening holds the driving back.
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    // The level and timer are switched off by hand, so that the final checks can only pass if the
    // opening turns them on.
    s.levels[1]->SetActive(false);
    s.timerObject->SetActive(false);

    GameObject& driver = flowtest::Walker(s.e, {0, 1, 0}, "TruckDriver");
    driver.tag = "OtherPlayer";
    s.h.Frames(3);
    EXPECT_TRUE(truck->GetComponent<engine::Animator>()->enabled());
    EXPECT_TRUE(fade->activeSelf());
    s.h.Seconds(1);
    EXPECT_FALSE(obj1->activeSelf());
    EXPECT_TRUE(obj2->activeSelf());
    EXPECT_FALSE(fade->activeSelf());
    // Together with the second above this makes 4.9 seconds, just short of the end; the next 0.2
    // goes past it.
    s.h.Seconds(3.9);
    EXPECT_TRUE(opening->activeSelf());
    s.h.Seconds(0.2);
    EXPECT_FALSE(opening->activeSelf());
    EXPECT_FALSE(obj2->activeSelf());
    EXPECT_TRUE(s.levels[1]->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_TRUE(s.timerObject->activeSelf());
    EXPECT_EQ(s.chase->playerCar.Get(), s.Car());
    EXPECT_TRUE(s.h.Logged("Level==1"));
    EXPECT_TRUE(s.h.Logged("Vehicle==Vehicle1"));
}
