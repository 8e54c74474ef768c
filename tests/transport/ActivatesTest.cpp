/*
 * Tests how one checkpoint hands over to the next, with real trigger contacts and elapsed time.
 * Checkpoints builds the scene, and flowtest::Walker then puts a player body inside the first
 * trigger to set off the contact. Two cases run the glide with and without a target; the last
 * needs no contact, because Activate reacts to its own object being switched off.
 */
#include <gtest/gtest.h>

#include "transport/Activate.h"
#include "transport/Activates.h"
#include "transport/CarTransGameControllerFixture.h"

using engine::GameObject;
using engine::Vec3;
using velmorin::Activate;
using velmorin::Activates;

namespace {

struct Checkpoints {
    harness::Harness h;
    engine::Engine& e = h.engine();
    GameObject *first, *next;
    Activates* glide;
    explicit Checkpoints(bool withNext) {
        engine::Engine::BuildScope scope(e);
        first = &e.CreateObject("Checkpoint1");
        first->AddComponent<engine::BoxCollider>(Vec3(4, 2, 1)).SetTrigger(true);
        glide = &first->AddComponent<Activates>();
        next = &e.CreateObject("Checkpoint2");
        next->transform().localPosition = Vec3(0, 0, 30);
        next->SetActive(false);
        // When this stays null the scene is otherwise the same, so the contact still happens but
        // has no target to glide to.
        if (withNext) glide->nextCheckPoint = next;
    }
};

}  // namespace

TEST(Activates, ThePlayerSendsTheCheckpointGlidingToTheNextOne) {
    Checkpoints c(true);
    c.h.Frame();
    flowtest::Walker(c.e, {0, 0.5f, 0});
    c.h.Frames(3);
    EXPECT_TRUE(c.first->activeSelf());
    // The target is 30 m away, so about halfway through the glide z should lie between 7 and 23.
    c.h.Seconds(1.75);
    EXPECT_NEAR(c.first->transform().position().z, 15.f, 8.f);  // on its way
    c.h.Seconds(1.8);
    EXPECT_FALSE(c.first->activeSelf());
    EXPECT_TRUE(c.next->activeSelf());
}

TEST(Activates, WithoutANextCheckpointThePlayerIsIgnored) {
    Checkpoints c(false);
    c.h.Frame();
    flowtest::Walker(c.e, {0, 0.5f, 0});
    c.h.Seconds(4);
    EXPECT_TRUE(c.first->activeSelf());
    EXPECT_EQ(c.first->transform().position(), Vec3(0.f));
}

TEST(Activate, SwitchingACheckpointOffShowsTheNextUnlessItIsTheLast) {
    for (bool last : {false, true}) {
        harness::Harness h;
        auto& e = h.engine();
        GameObject& next = e.CreateObject("Next");
        next.SetActive(false);
        GameObject& cp = e.CreateObject("Checkpoint");
        auto& a = cp.AddComponent<Activate>();
        a.checkPoint = &next;
        a.isLast = last;
        h.Frame();
        cp.SetActive(false);
        EXPECT_EQ(next.activeSelf(), !last);
    }
}
