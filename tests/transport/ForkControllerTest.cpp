#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/physics/Physics.h"
#include "transport/ForkController.h"
#include "transport/LifterLevel.h"

using engine::GameObject;
using engine::Vec3;
using velmorin::ForkController;

namespace {

// Carriage from y 0 to 3, the mast rides along above y 1 up to its own top at 2; 1 unit/s.
struct Forklift {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::Physics& physics = e.GetSystem<engine::Physics>();
    ForkController* fc = nullptr;
    GameObject *fork, *mast, *left, *right;
    Forklift() {
        engine::Engine::BuildScope scope(e);
        GameObject& truck = e.CreateObject("Forklift");
        fork = &e.CreateObject("Carriage", &truck);
        mast = &e.CreateObject("Mast", &truck);
        left = &e.CreateObject("ForkLeft", fork);
        right = &e.CreateObject("ForkRight", fork);
        left->transform().localPosition = Vec3(0, 0, 0.3f);
        right->transform().localPosition = Vec3(0, 0, -0.3f);
        fc = &truck.AddComponent<ForkController>();
        fc->fork = fork;
        fc->mast = mast;
        fc->forkLeft = left;
        fc->forkRight = right;
        fc->speedTranslate = 1.f;
        fc->minY = Vec3(0, 0, 0);
        fc->maxY = Vec3(0, 3, 0);
        fc->minYmast = Vec3(0, 0, 0);
        fc->maxYmast = Vec3(0, 1, 0);
        fc->maxX = Vec3(0, 0, 0.6f);
        fc->minX = Vec3(0, 0, 0.3f);
    }
    void Steps(int n) {
        const int64_t target = physics.stepCount() + n;
        while (physics.stepCount() < target) h.Frame();
    }
    float y() const { return fork->transform().localPosition.y; }
    float mastY() const { return mast->transform().localPosition.y; }
};

}  // namespace

TEST(ForkController, TheMastRisesOnlyWhileTheCarriageIsInItsBand) {
    Forklift f;
    f.h.Frame();
    EXPECT_EQ(ForkController::fork_Instance.Get().Get(), f.fc);
    f.fc->LiftUp();
    f.Steps(50);  // 1 s: carriage to 1, at the band's lower edge
    EXPECT_NEAR(f.y(), 1.f, 1e-4f);
    EXPECT_EQ(f.mastY(), 0.f);
    f.Steps(50);  // in the band: the mast follows
    EXPECT_NEAR(f.y(), 2.f, 1e-4f);
    EXPECT_NEAR(f.mastY(), 0.98f, 1e-4f);  // the step on which the carriage left 1.0 still counted as below
    f.Steps(200);
    EXPECT_EQ(f.y(), 3.f);  // stops exactly at the top
    EXPECT_EQ(f.mastY(), 1.f);  // and the mast at its own top
    EXPECT_FALSE(f.fc->mastMoveTrue);  // at the carriage's top the band ends
    f.fc->LiftUpStop();
    f.fc->LiftDown();
    f.Steps(50);
    // The top reads as outside the band, so the first step down moves the carriage alone.
    EXPECT_NEAR(f.y(), 2.f, 1e-4f);
    EXPECT_NEAR(f.mastY(), 0.02f, 1e-4f);
}

TEST(ForkController, UpAndDownTogetherHoldTheCarriage) {
    Forklift f;
    f.fork->transform().localPosition = Vec3(0, 0.5f, 0);
    f.fc->LiftUp();
    f.fc->LiftDown();
    f.Steps(40);
    EXPECT_NEAR(f.y(), 0.5f, 1e-5f);
    f.fc->ResetAll();
    EXPECT_FALSE(f.fc->moveUp || f.fc->moveDown || f.fc->spread || f.fc->squeez);
}

TEST(ForkController, PageUpAndTheButtonTogetherMoveTwiceAsFar) {
    Forklift f;
    f.fc->LiftUp();
    harness::HoldKey(f.h, engine::Key::PageUp);
    f.Steps(10);
    harness::ReleaseKey(f.h, engine::Key::PageUp);
    f.fc->LiftUpStop();
    EXPECT_NEAR(f.y(), 2.f * 10 * 0.02f, 0.045f);
}

TEST(ForkController, ArmsSpreadAndSqueezeToTheirOffsets) {
    Forklift f;
    f.fc->Spread();
    f.Steps(100);
    EXPECT_EQ(f.left->transform().localPosition.z, 0.6f);
    EXPECT_EQ(f.right->transform().localPosition.z, -0.6f);
    // Already spread: nothing changes.
    f.Steps(10);
    EXPECT_EQ(f.left->transform().localPosition.z, 0.6f);
    f.fc->SpreadStop();
    f.fc->Squeez();
    f.Steps(5);
    EXPECT_NEAR(f.left->transform().localPosition.z, 0.5f, 1e-4f);
    EXPECT_NEAR(f.right->transform().localPosition.z, -0.5f, 1e-4f);
    f.fc->SqueezStop();
    f.Steps(5);
    EXPECT_NEAR(f.left->transform().localPosition.z, 0.5f, 1e-4f);  // release stops at once
}

TEST(LifterLevel, SwitchingTheLevelOffShowsItsObject) {
    harness::Harness h;
    auto& e = h.engine();
    GameObject& next = e.CreateObject("Next");
    next.SetActive(false);
    GameObject& level = e.CreateObject("LifterLevel");
    level.AddComponent<velmorin::LifterLevel>().EnableObject = &next;
    GameObject& bare = e.CreateObject("BareLevel");
    bare.AddComponent<velmorin::LifterLevel>();
    h.Frame();
    level.SetActive(false);
    bare.SetActive(false);  // no object: nothing to show, no crash
    EXPECT_TRUE(next.activeSelf());
}
