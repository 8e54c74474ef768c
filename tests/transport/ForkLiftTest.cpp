// The forklift's arms carry what rests on them, in real Bullet: arms in a pallet's pockets lift it
// clear of the ground and set it back down; arms that miss the pockets lift nothing. The drop
// square takes a pallet only once it is set down in it.
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "scenes/TransportForklift.h"
#include "transport/ForkController.h"
#include "transport/LifterLevel.h"
#include "transport/PalletDropZone.h"
#include "transport/PalletRecover.h"

using engine::GameObject;
using engine::Vec3;
namespace forklift = velmorin::forklift;
namespace pallet = velmorin::pallet;

namespace {

// A forklift standing on flat ground with its arms down at their lowest.
struct Yard {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::Physics& physics = e.GetSystem<engine::Physics>();
    velmorin::ForkliftParts rig;
    GameObject* pallet = nullptr;

    Yard() {
        {
            engine::Engine::BuildScope scope(e);
            GameObject& ground = e.CreateObject("Ground");
            ground.transform().localPosition = Vec3(0, -0.5f, 0);
            ground.AddComponent<engine::BoxCollider>(Vec3(200, 1, 200));
            rig = velmorin::BuildForklift(e, "Forklift", Vec3(0, 0.05f, 0), 0);
        }
        Carriage().localPosition = Vec3(Carriage().localPosition.x, forklift::kForkLowest, Carriage().localPosition.z);
        Steps(60);  // settles on its springs
    }
    engine::Transform& Carriage() { return rig.forks->fork->transform(); }
    void Steps(int n) {
        const int64_t target = physics.stepCount() + n;
        while (physics.stepCount() < target) h.Frame();
    }
    /// A pallet whose middle is `along` metres ahead of the forklift's origin and `aside` to the right.
    void PlacePallet(float along, float aside) {
        pallet = &velmorin::BuildPallet(e, nullptr, rig.root->transform().TransformPoint(Vec3(aside, 0, along)),
                                        rig.root->transform().eulerAngles().y);
        Steps(30);
    }
    /// Height of the pallet's underside over the ground.
    float Underside() const { return pallet->transform().position().y; }
    float CarriageY() { return Carriage().localPosition.y; }
};

// Arms fully in: the pallet's back edge 2 cm off the carriage plate.
constexpr float kInPockets = forklift::kCarriageZ + pallet::kSide * 0.5f + 0.02f;

}  // namespace

TEST(ForkLift, ArmsInThePocketsLiftThePalletClearAndSetItDown) {
    Yard y;
    y.PlacePallet(kInPockets, 0);
    ASSERT_NEAR(y.Underside(), 0.f, 0.02f) << "the pallet stands on its runners";
    const float gap = pallet::kPocketHeight - (y.CarriageY() + forklift::kArmThickness);
    ASSERT_GT(gap, 0.03f) << "the arms slide in under the deck without touching it";

    const float before = y.CarriageY();
    y.rig.forks->LiftUp();
    y.Steps(50);  // held for a second
    y.rig.forks->LiftUpStop();
    const float rise = y.CarriageY() - before;
    EXPECT_NEAR(rise, 0.8f, 0.02f);
    y.Steps(25);
    // Once the arms meet the deck the pallet goes up with them, riding on the arms, not thrown up
    // (the forklift's nose dips a few cm under the load).
    EXPECT_GT(y.Underside(), rise - gap - 0.06f);
    EXPECT_LT(y.Underside(), rise - gap + 0.02f);
    const Vec3 onArms = y.rig.root->transform().InverseTransformPoint(y.pallet->transform().position());
    EXPECT_NEAR(onArms.x, 0.f, 0.03f);
    EXPECT_NEAR(onArms.z, kInPockets, 0.03f);
    EXPECT_LT(glm::length(y.pallet->GetComponent<engine::Rigidbody>()->velocity()), 0.05f) << "it rests on the arms";

    y.rig.forks->LiftDown();
    y.Steps(75);
    y.rig.forks->LiftDownStop();
    EXPECT_NEAR(y.CarriageY(), forklift::kForkLowest, 1e-4f);
    y.Steps(25);
    EXPECT_NEAR(y.Underside(), 0.f, 0.02f) << "set back down on its runners";
    EXPECT_NEAR(y.rig.root->transform().InverseTransformPoint(y.pallet->transform().position()).z, kInPockets, 0.05f);
}

TEST(ForkLift, ArmsOutsideThePocketsLiftNothing) {
    struct Case {
        const char* name;
        float along, aside;
    };
    const Case cases[] = {
        {"arm tips short of the pallet", forklift::kCarriageZ + forklift::kArmLength + 0.3f + pallet::kSide * 0.5f, 0},
        {"arms beside the pallet", kInPockets, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        y.PlacePallet(c.along, c.aside);
        const Vec3 start = y.pallet->transform().position();
        y.rig.forks->LiftUp();
        y.Steps(50);
        y.rig.forks->LiftUpStop();
        y.Steps(25);
        EXPECT_GT(y.CarriageY(), 0.8f);
        EXPECT_NEAR(y.Underside(), 0.f, 0.02f);
        EXPECT_LT(glm::length(y.pallet->transform().position() - start), 0.05f) << "not pushed either";
    }
}

TEST(PalletDropZone, APalletCountsOnlyOnceItIsSetDownInTheSquare) {
    struct Case {
        const char* name;
        float squareAside;  // metres right of the pallet
        bool lifted;        // held up on the arms over the square first
        bool delivered;
    };
    const Case cases[] = {
        {"held on the arms, then set down", 0, true, true},
        {"set down beside the square", 2.8f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        y.PlacePallet(kInPockets, 0);
        GameObject *truck, *marker;
        velmorin::PalletDropZone* zone;
        {
            engine::Engine::BuildScope scope(y.e);
            truck = &y.e.CreateObject("LoadingArea");
            truck->SetActive(false);
            GameObject& task = y.e.CreateObject("LiftTask");
            task.AddComponent<velmorin::LifterLevel>().EnableObject = truck;
            GameObject& square = y.e.CreateObject("DropSquare");
            square.transform().localPosition = y.pallet->transform().position() + Vec3(c.squareAside, 1, 0);
            square.AddComponent<engine::BoxCollider>(Vec3(3, 2, 3)).SetTrigger(true);
            marker = &y.e.CreateObject("Marker", &square);
            zone = &square.AddComponent<velmorin::PalletDropZone>();
            zone->LiftTask = &task;
            zone->Markers = {marker};
        }
        if (c.lifted) {
            y.rig.forks->LiftUp();
            y.Steps(30);
            y.rig.forks->LiftUpStop();
            y.Steps(100);  // still, but up on the arms
            ASSERT_GT(y.Underside(), 0.2f);
            EXPECT_FALSE(zone->delivered);
            y.rig.forks->LiftDown();
        }
        y.Steps(100);
        EXPECT_EQ(zone->delivered, c.delivered);
        EXPECT_EQ(truck->activeSelf(), c.delivered) << "the truck opens with the delivery";
        EXPECT_EQ(marker->activeSelf(), !c.delivered);
    }
}

TEST(PalletRecover, ATippedOrFallenPalletIsPutBackUprightWhereItStarted) {
    struct Case {
        const char* name;
        Vec3 knock;    // moved by this much
        float tiltX;   // and tilted by this many degrees
        bool putBack;  // after the wait
    };
    const Case cases[] = {
        {"on its side", {2, 0.7f, 0}, 90, true},
        {"fallen into a pit", {0, -6, 8}, 0, true},
        {"pushed along but upright", {3, 0, 0}, 0, false},
        {"leaning on something", {0, 0.2f, 2}, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        y.PlacePallet(6, 0);
        y.pallet->AddComponent<velmorin::PalletRecover>();
        y.Steps(5);
        const Vec3 start = y.pallet->transform().position();
        auto* rb = y.pallet->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // Held where the knock left it (kinematic), so only the pose counts, not how it would land.
        rb->SetKinematic(true);
        rb->SetPosition(start + c.knock);
        rb->SetRotation(engine::EulerDegrees(Vec3(c.tiltX, 0, 0)) * y.pallet->transform().rotation());
        y.Steps(120);  // 2 s: still waiting
        EXPECT_GT(glm::length(y.pallet->transform().position() - start), 1.f);
        y.Steps(90);
        const float back = glm::length(y.pallet->transform().position() - start);
        const Vec3 up = y.pallet->transform().rotation() * Vec3(0, 1, 0);
        if (c.putBack) {
            EXPECT_LT(back, 0.05f);
            EXPECT_GT(up.y, 0.999f);
            EXPECT_TRUE(y.h.Logged("PalletRecover: Pallet is put back where it started"));
        } else {
            EXPECT_GT(back, 1.f);
            EXPECT_FALSE(y.h.Logged("is put back"));
        }
    }
}
