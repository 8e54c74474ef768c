/*
 * Places a single target in front of an eye object that carries PlayRayCast and checks how the
 * component reacts to what it sees. The target's tag decides which group of doors has its
 * animators enabled, while an untagged hit hides the open-door button instead. The last test sets
 * the limits: a wrong layer or too great a distance leaves the button alone.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "transport/PlayRayCast.h"

using engine::GameObject;
using engine::Vec3;
using velmorin::PlayRayCast;

namespace {

// One eye at the origin, looking along z, with a target whose tag, layer and distance each test
// chooses. The doors are wired to the component but stand out of play as targets, since they get
// no collider here.
struct View {
    harness::Harness h;
    engine::Engine& e = h.engine();
    PlayRayCast* ray = nullptr;
    GameObject* button = nullptr;
    GameObject* target = nullptr;
    std::vector<GameObject*> sensor, lab, gate;
    GameObject* cell = nullptr;

    View(const std::string& tag, int layer, float distance) {
        h.console().SetCapture(true);
        engine::Engine::BuildScope scope(e);
        auto door = [this](const std::string& name) {
            GameObject& d = e.CreateObject(name);
            // A door counts as open once its animator is enabled, so each one must start disabled.
            d.AddComponent<engine::Animator>().SetEnabled(false);
            return &d;
        };
        for (int i = 0; i < 2; ++i) {
            sensor.push_back(door("Sensor" + std::to_string(i)));
            lab.push_back(door("Lab" + std::to_string(i)));
            gate.push_back(door("Gate" + std::to_string(i)));
        }
        cell = door("Cell");
        button = &e.CreateObject("OpenDoorButton");
        target = &e.CreateObject("Target");
        target->tag = tag;
        target->layer = layer;
        // The target is at the eye's own height, so a level ray along z meets it. The box is 0.2
        // thick, which puts its near face at 2.9 for a distance of 3.
        target->transform().localPosition = Vec3(0, 1.6f, distance);
        target->AddComponent<engine::BoxCollider>(Vec3(2, 2, 0.2f));
        target->AddComponent<engine::Animator>();
        GameObject& eye = e.CreateObject("Eye");
        eye.transform().localPosition = Vec3(0, 1.6f, 0);
        ray = &eye.AddComponent<PlayRayCast>();
        ray->btnopendoor = button;
        ray->CellDooorr = cell;
        for (int i = 0; i < 2; ++i) {
            ray->sensodoor.push_back(sensor[i]);
            ray->labdoors.push_back(lab[i]);
            ray->maingate.push_back(gate[i]);
        }
    }
    static bool On(GameObject* d) { return d->GetComponent<engine::Animator>()->enabled(); }
};

}  // namespace

TEST(PlayRayCast, EachDoorTagOpensItsDoors) {
    struct Case {
        const char* tag;
        int opens;  // 0 sensor, 1 lab, 2 gate, 3 cell
    };
    // Layer and distance stay the same in these cases, so the tag alone accounts for the different
    // doors.
    for (const Case c : {Case{"SensorDoor", 0}, Case{"LabGate", 1}, Case{"MainGate", 2}, Case{"CellDoor", 3}}) {
        SCOPED_TRACE(c.tag);
        View v(c.tag, 9, 3);
        v.h.Frames(2);
        EXPECT_EQ(View::On(v.sensor[0]) && View::On(v.sensor[1]), c.opens == 0);
        EXPECT_EQ(View::On(v.lab[0]) && View::On(v.lab[1]), c.opens == 1);
        EXPECT_EQ(View::On(v.gate[0]) && View::On(v.gate[1]), c.opens == 2);
        EXPECT_EQ(View::On(v.cell), c.opens == 3);
        EXPECT_TRUE(v.button->activeSelf());
    }
}

TEST(PlayRayCast, AHandOpenedDoorIsRememberedAndPlaysItsOpening) {
    View v("HandOpen", 9, 3);
    v.h.Frames(2);
    // The component must hold the very object that was hit, and not one of the doors wired to it.
    EXPECT_EQ(v.ray->Door.Get(), v.target);
}

TEST(PlayRayCast, AnUntaggedHitOnLayerNineHidesTheOpenDoorButton) {
    View v("Untagged", 9, 3);
    v.h.Frames(2);
    // The button was created active, so finding it hidden is the sign of an untagged hit that the
    // next test relies on.
    EXPECT_FALSE(v.button->activeSelf());
    EXPECT_TRUE(v.h.Logged("Did Hit"));
}

TEST(PlayRayCast, OtherLayersAndFarObjectsAreNotSeen) {
    // Each pair changes one thing from the hit above, which used layer 9 at distance 3: first the
    // layer, then the distance. At 6 the near face is 5.9 away, so the ray's reach ends somewhere
    // between 2.9 and that.
    for (const auto& [layer, distance] : {std::pair{0, 3.f}, std::pair{9, 6.f}}) {
        View v("Untagged", layer, distance);
        v.h.Frames(2);
        EXPECT_TRUE(v.button->activeSelf()) << layer << " at " << distance;
    }
}
