/*
 * Moves a kinematic car tagged "PoliceMan" into and out of a trigger zone and watches the
 * Animators of the two officers the zone's component was given. The Animators are off after the
 * first frame, go on when the car arrives, and are switched off by a timer that belongs to the
 * first arrival. The test needs two arrivals 3 s apart to show which timer wins.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "transport/PoliceWelcomeTrigger.h"

using engine::GameObject;
using engine::Vec3;
using velmorin::PoliceWelcomeTrigger;

TEST(PoliceWelcomeTrigger, EachArrivalAnimatesTheOfficersAndTheFirstDisableStopsThem) {
    harness::Harness h;
    auto& e = h.engine();
    GameObject *man1, *man2, *car;
    PoliceWelcomeTrigger* welcome;
    {
        engine::Engine::BuildScope scope(e);
        man1 = &e.CreateObject("Officer1");
        man1->AddComponent<engine::Animator>();
        man2 = &e.CreateObject("Officer2");
        man2->AddComponent<engine::Animator>();
        // Starts inactive, so an arrival has to activate the object as well as enable its
        // Animator.
        man2->SetActive(false);
        GameObject& zone = e.CreateObject("Welcome");
        zone.AddComponent<engine::BoxCollider>(Vec3(4, 2, 4)).SetTrigger(true);
        welcome = &zone.AddComponent<PoliceWelcomeTrigger>();
        welcome->PoliceMan1 = man1;
        welcome->PoliceMan2 = man2;
        car = &e.CreateObject("PoliceCar");
        car->tag = "PoliceMan";
        car->transform().localPosition = Vec3(0, 0, 20);
        car->AddComponent<engine::Rigidbody>().SetKinematic(true);
        car->AddComponent<engine::BoxCollider>(Vec3(2, 1, 4));
    }
    h.Frame();
    auto animating = [&] {
        return man1->GetComponent<engine::Animator>()->enabled() && man2->GetComponent<engine::Animator>()->enabled();
    };
    EXPECT_EQ(PoliceWelcomeTrigger::ins.Get().Get(), welcome);
    EXPECT_FALSE(man1->GetComponent<engine::Animator>()->enabled());

    // One full visit: three frames in the zone for the contact to register, then 20 m away again,
    // so the next call counts as a new entry.
    auto arrive = [&] {
        car->transform().localPosition = Vec3(0, 0, 0);
        h.Frames(3);
        car->transform().localPosition = Vec3(0, 0, 20);
        h.Frames(3);
    };
    arrive();
    EXPECT_TRUE(man2->activeSelf());
    EXPECT_TRUE(animating());
    h.Seconds(3);
    arrive();  // a second arrival 3 s later
    // 3 + 3.95 = 6.95 s, and the frames spent in the two arrivals carry it past 7 s, while the
    // second arrival is only about 4 s old.
    h.Seconds(3.95);
    // 7 s after the first arrival its disable stops both, although the second one is younger.
    EXPECT_FALSE(man1->GetComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(man2->GetComponent<engine::Animator>()->enabled());
}
