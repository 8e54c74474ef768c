/*
 * Checks the markers that switch a level between driving and walking. A leave marker parks the
 * player's car role and turns on the character, enemies and on-foot canvas; a return marker
 * reverses this. OnFoot builds the level objects and wires them into the controller and both
 * markers, and OnFootScene plugs that into the shared fixture for a chosen level. Tests then walk
 * a tagged body into a marker and compare what is active and where things stand, since the level
 * number decides whether the vehicle is moved.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/Canvas.h"
#include "transport/CarTransGameControllerFixture.h"
#include "transport/Destination.h"

using engine::GameObject;
using engine::Vec3;
using flowtest::Scene;
using flowtest::SceneOptions;
using velmorin::Destination;

namespace {

// Level content for an on-foot part: a leave marker at z = 10 and a return marker at z = 40.
struct OnFoot {
    // Plain pointers to objects that the engine owns; they are valid only while the scene built by
    // Build is alive.
    Destination* leave = nullptr;
    Destination* back = nullptr;
    GameObject *fade, *democar, *enemy, *dummy, *foot, *footCam, *fpsMain, *fpsCanvas, *start, *carBack;
    std::vector<GameObject*> items;

    void Build(Scene& s) {
        auto& e = s.e;
        fade = &e.CreateObject("Fade");
        democar = &e.CreateObject("DemoCar");
        enemy = &e.CreateObject("Enemy");
        dummy = &e.CreateObject("Dummy");
        // These start hidden so that seeing them active later proves that a marker switched them
        // on. The dummy starts visible for the opposite check.
        for (GameObject* o : {fade, democar, enemy}) o->SetActive(false);
        fpsMain = &e.CreateObject("FPSMain");
        fpsMain->SetActive(false);
        foot = &e.CreateObject("Character", fpsMain);
        footCam = &e.CreateObject("CharacterCamera", foot);
        // Deliberately far from the 200 expected on foot, so the test notices if the marker fails
        // to shorten the view distance.
        footCam->AddComponent<engine::Camera>().farClipPlane = 1000;
        fpsCanvas = &e.CreateObject("FpsCanvas");
        fpsCanvas->AddComponent<engine::ui::Canvas>().SetEnabled(false);
        start = &e.CreateObject("FootStart");
        start->transform().localPosition = Vec3(5, 0, 12);
        start->transform().localRotation = engine::EulerDegrees(Vec3(0, 90, 0));
        carBack = &e.CreateObject("CarBack");
        carBack->transform().localPosition = Vec3(-4, 0.05f, 45);
        carBack->transform().localRotation = engine::EulerDegrees(Vec3(0, 180, 0));
        for (int i = 0; i < 8; ++i) items.push_back(&e.CreateObject("Item" + std::to_string(i)));

        s.ctl->myPlayer = foot;
        s.ctl->myPlayerCam = footCam;
        s.ctl->FPSMain = fpsMain;
        s.ctl->RFPScanvas = fpsCanvas;
        for (GameObject* i : items) s.ctl->FPS_items.push_back(i);

        // Built before the leave marker, which needs its address as NextDestination. It starts
        // inactive, so it can't be touched until a test turns it on.
        GameObject& backMarker = s.Box("ReturnMarker", {0, 1, 40}, {4, 2, 2}, true);
        back = &backMarker.AddComponent<Destination>();
        back->playertocar = true;
        back->fadeimg = fade;
        back->Democar = democar;
        back->positions = {start, carBack};
        backMarker.SetActive(false);
        GameObject& leaveMarker = s.Box("LeaveMarker", {0, 1, 10}, {4, 2, 2}, true);
        leave = &leaveMarker.AddComponent<Destination>();
        leave->EnemiesOn = true;
        leave->fadeimg = fade;
        leave->Democar = democar;
        leave->NewEnemy = {enemy};
        leave->DummyEnemy = {dummy};
        leave->NextDestination = &backMarker;
        // The order is part of the contract: the first entry is where the character is placed on
        // leaving, the second is where the vehicle is put back on returning.
        leave->positions = {start, carBack};
    }
};

// The member order matters. f is declared first and so is constructed before s, whose options
// capture this and call f.Build. Because of that captured pointer, the object must stay where it
// was created.
struct OnFootScene {
    OnFoot f;
    Scene s;
    explicit OnFootScene(int level)
        : s([this, level] {
              SceneOptions o;
              o.level = level;
              o.extra = [this](Scene& sc) { f.Build(sc); };
              return o;
          }()) {}
};

// Puts a "Player"-tagged walker into a marker for one physics step.
void Touch(Scene& s, GameObject& marker) {
    GameObject& w = flowtest::Walker(s.e, marker.transform().position(), "Toucher");
    // The frames give physics time to report the overlap. The walker is then destroyed, and one
    // more frame runs so that it can't set off another marker later in the test.
    s.h.Frames(3);
    s.e.Destroy(&w);
    s.h.Frame();
}

}  // namespace

TEST(Destination, LeavingAndReturningOnLevelTwoSwitchesEverythingButMovesNoVehicle) {
    OnFootScene t(2);
    Scene& s = t.s;
    GameObject* car = s.Vehicle();
    // Remembered so that the end of the test can show the vehicle never went to the return point
    // at (-4, 45), even though this marker has one set.
    const Vec3 carAt = car->transform().position();

    Touch(s, t.f.leave->gameObject());
    EXPECT_TRUE(t.f.fade->activeSelf());
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_TRUE(car->activeSelf());  // level 2 keeps its vehicle where it stands
    EXPECT_TRUE(t.f.democar->activeSelf());
    EXPECT_TRUE(t.f.fpsMain->activeSelf());
    EXPECT_FALSE(t.f.dummy->activeSelf());
    EXPECT_TRUE(t.f.enemy->activeSelf());
    EXPECT_TRUE(t.f.fpsCanvas->GetComponent<engine::ui::Canvas>()->enabled());
    EXPECT_EQ(t.f.footCam->GetComponent<engine::Camera>()->farClipPlane, 200.f);
    EXPECT_NEAR(glm::distance(t.f.foot->transform().position(), Vec3(5, 0, 12)), 0.f, 1e-4f);
    // Level 2 turns neither the character nor its weapon.
    EXPECT_NEAR(t.f.foot->transform().eulerAngles().y, 0.f, 1e-3f);
    EXPECT_FALSE(t.f.leave->gameObject().activeSelf());
    EXPECT_FALSE(t.f.back->gameObject().activeSelf());  // the next marker stays off while on foot

    t.f.back->gameObject().SetActive(true);  // the level shows it once the enemies are down
    Touch(s, t.f.back->gameObject());
    EXPECT_FALSE(t.f.democar->activeSelf());
    EXPECT_TRUE(s.camera->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    for (GameObject* i : t.f.items) EXPECT_FALSE(i->activeSelf());
    // Returning undoes the on-foot state: the canvas is disabled again, and the eight registered
    // items were hidden just above.
    EXPECT_FALSE(t.f.fpsCanvas->GetComponent<engine::ui::Canvas>()->enabled());
    EXPECT_FALSE(t.f.back->gameObject().activeSelf());
    EXPECT_NEAR(glm::distance(car->transform().position(), carAt), 0.f, 0.05f);
}

// Level 0 takes the other path: the vehicle is switched off while the player is on foot, and the
// character takes the start point's 90 degree turn, which level 2 skips. On return the vehicle
// reappears at the second position, turned by 180 degrees.
TEST(Destination, OnLevelZeroTheVehicleIsParkedAndPutBackAtTheReturnPoint) {
    OnFootScene t(0);
    Scene& s = t.s;
    GameObject* car = s.Vehicle();
    Touch(s, t.f.leave->gameObject());
    EXPECT_FALSE(car->activeSelf());
    EXPECT_NEAR(t.f.foot->transform().eulerAngles().y, 90.f, 1e-2f);

    t.f.back->gameObject().SetActive(true);
    Touch(s, t.f.back->gameObject());
    EXPECT_TRUE(car->activeSelf());
    // Gives the moved body a frame before its pose is read; the tolerances leave room for physics
    // to settle it slightly.
    s.h.Frame();
    EXPECT_NEAR(car->transform().position().x, -4.f, 0.05f);
    EXPECT_NEAR(car->transform().position().z, 45.f, 0.05f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 180.f, 0.5f);
    // The vehicle must come back as a dynamic body, since a kinematic one would not react to
    // driving forces.
    EXPECT_FALSE(car->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST(Destination, AMarkerWithNeitherFlagDoesNothingAndStaysActive) {
    OnFootScene t(0);
    // This clears the only flag that Build sets on the leave marker. The marker must then not even
    // hide itself, so a touch doesn't use it up.
    t.f.leave->EnemiesOn = false;
    Touch(t.s, t.f.leave->gameObject());
    EXPECT_TRUE(t.f.leave->gameObject().activeSelf());
    EXPECT_TRUE(t.s.camera->activeSelf());
    EXPECT_FALSE(t.f.fade->activeSelf());
}

TEST(Destination, OnlyThePlayerTriggersIt) {
    OnFootScene t(0);
    GameObject& w = flowtest::Walker(t.s.e, t.f.leave->gameObject().transform().position(), "Stranger");
    // The walker helper tags its body as the player, so the tag has to be replaced before the
    // first frame runs, or the marker would see a player.
    w.tag = "Untagged";
    t.s.h.Frames(3);
    EXPECT_TRUE(t.f.leave->gameObject().activeSelf());
    EXPECT_TRUE(t.s.camera->activeSelf());
}
