/*
 * Drives a PathMover through whole frames of a test harness and checks where the walking object
 * stands, which way it faces and how often its arrival callback ran. Most tests build a Walk,
 * whose two legs of 4 and 3 units at 1 unit per second make elapsed seconds equal to distance
 * covered, 7 in total. They then switch, restart or destroy the mover between stretches of time.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/tween/PathMover.h"

using engine::Vec3;

namespace {

// The arrival callback captures this, so a Walk has to stay where it was constructed; copying or
// moving it would leave the callback counting on the old object.
struct Walk {
    harness::Harness h;
    engine::GameObject* figure = nullptr;
    tween::PathMover* mover = nullptr;
    int arrivals = 0;

    // A figure at the origin that walks 4 units along +Z and then 3 along +X at 1 unit per second.
    explicit Walk(bool startEnabled = true) {
        auto& e = h.engine();
        // The scope stays open until the constructor returns, so waypoints, speed, callback and
        // enabled state are all set inside it.
        engine::Engine::BuildScope build(e);
        figure = &e.CreateObject("Passenger");
        mover = &figure->AddComponent<tween::PathMover>();
        for (Vec3 p : {Vec3(0, 0, 4), Vec3(3, 0, 4)}) {
            auto& w = e.CreateObject("Waypoint");
            w.transform().localPosition = p;
            mover->waypoints.emplace_back(&w);
        }
        mover->speed = 1.f;
        mover->onArrived = [this] { ++arrivals; };
        mover->SetEnabled(startEnabled);
    }
    Vec3 at() const { return figure->transform().position(); }
};

}  // namespace

TEST(PathMover, WalksWhileEnabledAndArrivesOnce) {
    Walk w;
    w.h.Seconds(2);
    EXPECT_NEAR(w.at().z, 2.f, 1e-3f);
    EXPECT_NEAR(w.figure->transform().eulerAngles().y, 0.f, 1e-2f) << "faces the way it walks";
    EXPECT_TRUE(w.mover->walking());

    w.mover->SetEnabled(false);
    w.h.Seconds(3);
    EXPECT_NEAR(w.at().z, 2.f, 1e-3f) << "a disabled mover halts where it is";
    EXPECT_FALSE(w.mover->walking());

    w.mover->SetEnabled(true);
    // Two of these seconds finish the first leg from z = 2 to 4, the third covers 1 unit along +X.
    w.h.Seconds(3);
    EXPECT_NEAR(w.at().x, 1.f, 1e-3f) << "carries on from where it halted";
    EXPECT_NEAR(w.figure->transform().eulerAngles().y, 90.f, 1e-2f);
    w.h.Seconds(3);
    EXPECT_EQ(w.at(), Vec3(3, 0, 4));
    EXPECT_TRUE(w.mover->arrived());
    EXPECT_EQ(w.arrivals, 1);

    // Enabling again after arriving does not walk again; Restart does.
    w.mover->SetEnabled(false);
    w.mover->SetEnabled(true);
    w.h.Seconds(1);
    EXPECT_EQ(w.arrivals, 1);
    w.figure->transform().localPosition = Vec3(0.f);
    w.mover->Restart();
    w.h.Seconds(7.1);
    EXPECT_EQ(w.at(), Vec3(3, 0, 4));
    EXPECT_EQ(w.arrivals, 2);
}

TEST(PathMover, StaysPutUntilEnabled) {
    // Race opponents wait on the grid until the countdown enables their movers.
    Walk w(/*startEnabled=*/false);
    w.h.Seconds(2);
    EXPECT_EQ(w.at(), Vec3(0.f));
    w.mover->SetEnabled(true);
    w.h.Seconds(1);
    EXPECT_NEAR(w.at().z, 1.f, 1e-3f);
}

TEST(PathMover, DestroyedMoverOrObjectStopsTheWalk) {
    Walk w;
    w.h.Seconds(1);
    w.h.engine().Destroy(w.mover);
    w.h.Frame();
    const Vec3 stopped = w.at();
    w.h.Seconds(2);
    EXPECT_EQ(w.at(), stopped);
    EXPECT_EQ(tween::ActiveCount(), 0);

    Walk v;
    v.h.Seconds(1);
    v.h.engine().Destroy(v.figure);
    // Ten seconds is longer than the 7-second walk, so a surviving tween would have reported its
    // arrival by now.
    v.h.Seconds(10);
    EXPECT_EQ(v.arrivals, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST(PathMover, WithoutPointsItWarnsAndStays) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Lonely");
    o.AddComponent<tween::PathMover>();
    h.Seconds(1);
    EXPECT_EQ(o.transform().position(), Vec3(0.f));
    EXPECT_EQ(h.Warnings("PathMover on 'Lonely' has no points"), 1);
}

TEST(PathMover, PingPongKeepsWalking) {
    Walk w;
    w.mover->SetEnabled(false);
    w.mover->repeat = tween::PathMover::Repeat::PingPong;
    w.mover->Restart();  // not live: waits for enabling
    w.mover->SetEnabled(true);
    // Seven seconds reach (3, 0, 4), and 1.5 more lead back along -X to x = 1.5, which is heading
    // 270.
    w.h.Seconds(7 + 1.5);
    EXPECT_NEAR(w.at().z, 4.f, 1e-3f);
    EXPECT_NEAR(w.at().x, 1.5f, 1e-3f) << "on the way home";
    EXPECT_NEAR(w.figure->transform().eulerAngles().y, 270.f, 1e-2f) << "faces the way back";
    w.h.Seconds(100);
    EXPECT_TRUE(w.mover->walking());
    EXPECT_EQ(w.arrivals, 0);
}
