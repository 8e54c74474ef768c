// The runner's car and road blocks on the real scene: touch counts, removal and effects, by-name
// calls that find nothing, the heading's ease and snap, victory and death.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Renderer.h"
#include "runner/KRTBlock.h"
#include "runner/KRTGameController.h"
#include "runner/KRTLockRotation.h"
#include "runner/KRTPlayer.h"
#include "runner/KRTRandomizeTransform.h"
#include "runner/KRTRemoveAfterDistance.h"
#include "runner/KRTRemoveAfterTime.h"
#include "runner/RunnerFixture.h"

namespace runnertest {
namespace {

using engine::GameObject;
using engine::Vec3;
using velmorin::KRTBlock;
using velmorin::TouchFunction;

/// A body that drives in and out of a block far from the road.
struct Toucher {
    RunnerWorld& w;
    GameObject* body;
    // The block under test sits at z 0 and this body waits at z -10, so nothing is touched until
    // Touch() is called. It is kinematic, so physics does not push or drop it between moves. The
    // tag decides whether a block reacts at all.
    explicit Toucher(RunnerWorld& world, const std::string& tag = "Player") : w(world) {
        engine::Engine::BuildScope scope(w.h.engine());
        body = &w.h.engine().CreateObject("Toucher");
        body->tag = tag;
        body->transform().localPosition = {-100, 0, -10};
        body->AddComponent<engine::Rigidbody>().SetKinematic(true);
        body->AddComponent<engine::BoxCollider>(Vec3(0.5f));
    }
    // One call is one complete entry and exit. The frames at each end let physics notice the
    // overlap and then the parting; without the way back, the next call would find the body
    // already inside and count no new touch.
    void Touch() {
        body->transform().SetPosition({-100, 0, 0});
        w.h.Frames(3);
        body->transform().SetPosition({-100, 0, -10});
        w.h.Frames(3);
    }
};

// Stands where Toucher::Touch() arrives. The scene must be loaded first, since the touch function
// is delivered to an object there, and the clip is one that RunnerWorld registers. The returned
// reference is dead once the block removes itself, so tests that expect removal hold a Ref as
// well.
KRTBlock& Block(RunnerWorld& w, int removeAfter) {
    engine::Engine::BuildScope scope(w.h.engine());
    GameObject& o = w.h.engine().CreateObject("TestBlock");
    o.transform().localPosition = {-100, 0, 0};
    o.AddComponent<engine::BoxCollider>(Vec3(1)).SetTrigger(true);
    auto& b = o.AddComponent<KRTBlock>();
    b.touchFunctions = {TouchFunction{}};
    b.removeAfterTouches = removeAfter;
    b.soundHit = w.h.engine().GetSystem<engine::Audio>().FindClip("coin");
    b.deathEffect = "RunnerSparkle";
    return b;
}

// Matches the whole name, so an object made from a prefab is only found with its "(Clone)" ending.
int Count(RunnerWorld& w, const std::string& name) {
    int n = 0;
    for (GameObject* o : w.h.engine().AllObjects()) n += o->name == name;
    return n;
}

TEST(RunnerBlocks, TouchesScoreAndRemoveTheBlockOnTheLastOne) {
    struct Case {
        int removeAfter;
        // For a limit of 0 this is 4: zero means the block is not removed, so all four touches
        // score.
        int scoredTouches;  // of four
    };
    // A new world for each case keeps scores, recorded sounds and leftover effects from reaching
    // the next one.
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 4}}) {
        SCOPED_TRACE("removeAfterTouches " + std::to_string(c.removeAfter));
        RunnerWorld w;
        w.Load();
        KRTBlock& block = Block(w, c.removeAfter);
        // The Ref turns false when the object is destroyed, which the plain reference cannot show.
        engine::Ref<GameObject> ref(block.gameObject());
        Toucher car(w);
        w.h.Frame();
        const int before = w.Controller().score;
        for (int i = 1; i <= 4; ++i) {
            car.Touch();
            // With a limit of 3 the four touches give 100, 200, 300 and again 300, because the
            // fourth meets no block.
            const int scored = std::min(i, c.scoredTouches);
            EXPECT_EQ(w.Controller().score - before, 100 * scored) << "after touch " << i;
            EXPECT_EQ(w.Played("coin"), scored) << "the hit sound, also on the touch that removes";
            const bool gone = c.removeAfter > 0 && i >= c.removeAfter;
            EXPECT_EQ(!ref, gone) << "after touch " << i;
            // The effect must exist right after the removing touch and must not exist before it.
            // On later touches the right-hand part is true by itself, so an effect that has
            // already ended is accepted: with a limit of 1, touch 1 needs the clone and touches 2
            // to 4 do not.
            EXPECT_EQ(Count(w, "RunnerSparkle(Clone)") > 0 || (gone && i > c.removeAfter), gone)
                << "the death effect appears with the removal";
        }
    }
}

TEST(RunnerBlocks, OnlyTheTouchTargetTagTriggersABlock) {
    RunnerWorld w;
    w.Load();
    // With a limit of 1 a single accepted touch would both score and remove the block, so the two
    // checks below cover both results.
    KRTBlock& block = Block(w, 1);
    engine::Ref<GameObject> ref(block.gameObject());
    Toucher stranger(w, "Untagged");
    w.h.Frame();
    stranger.Touch();
    EXPECT_EQ(w.Controller().score, 0);
    EXPECT_TRUE(ref) << "it passes through without effect";
}

TEST(RunnerBlocks, ACallThatFindsNoTargetOrNoOperationLogsOneWarning) {
    RunnerWorld w;
    w.Load();
    KRTBlock& block = Block(w, 0);
    // The first entry has no receiver, the second has a receiver without that operation, and the
    // last two lack a name and a tag. Only the first two should warn.
    block.touchFunctions = {{"ChangeScore", "NoSuchTag", 100}, {"Fly", "GameController", 1}, {"", "GameController", 1},
                            {"ChangeScore", "", 1}};
    Toucher car(w);
    w.h.Frame();
    car.Touch();
    EXPECT_EQ(w.h.Warnings("no active object is tagged \"NoSuchTag\" to receive \"ChangeScore\""), 1);
    EXPECT_EQ(w.h.Warnings("has an operation named \"Fly\""), 1);
    // The count without a text takes in every warning, so 2 also shows that nothing else in this
    // world warned.
    EXPECT_EQ(w.h.Warnings(), 2) << "entries with an empty tag or name are skipped";
    EXPECT_EQ(w.Controller().score, 0);
}

TEST(RunnerBlocks, TheHeadingEasesAndSnapsOrTurnsInOneFrame) {
    RunnerWorld w;
    w.LoadAndStart();
    velmorin::KRTPlayer& p = *w.Player();
    engine::Transform& t = w.Car()->transform();
    p.SetTurn(90);
    w.h.Frame();
    EXPECT_NEAR(t.eulerAngles().y, 90.f, 1e-3f) << "turnSpeed 100 at 1/60 s: a factor above 1";
    // 6 x 1/60 = 0.1, so one frame takes the heading from 90 to 81.
    p.turnSpeed = 6;  // 0.1 of the way per frame
    p.SetTurn(0);
    w.h.Frame();
    EXPECT_NEAR(t.eulerAngles().y, 81.f, 0.05f);
    // Holds the heading before the newest frame, so after the loop it is the angle from which the
    // snap was made.
    float last = 81.f;
    int frames = 0;
    // The upper bound ends the loop if the heading passes just below zero and reads as almost 360;
    // the frame limit ends it if the heading never arrives.
    while (t.eulerAngles().y > 1e-3f && t.eulerAngles().y < 359.f && frames < 200) {
        last = t.eulerAngles().y;
        w.h.Frame();
        ++frames;
    }
    // By the sum below it takes 28: 27 more eased frames bring 81 down to 4.71, and one more snaps
    // it to 0.
    EXPECT_LT(frames, 40);
    // 90 x 0.9^n: 5.2 still eases (to 4.7), 4.7 is within 5 degrees and snaps.
    EXPECT_NEAR(last, 4.71f, 0.05f) << "it eased down and then snapped the last few degrees in one step";
    EXPECT_NEAR(std::fmod(t.eulerAngles().y + 360.f, 360.f), 0.f, 1e-3f);
    // The gap from 350 to 10 is taken as +20, not -340, so halfway is 360 and not 180. The result
    // is not folded back to 0.
    EXPECT_NEAR(velmorin::LerpAngle(350, 10, 0.5f), 360.f, 1e-4f) << "the short way round";
}

TEST(RunnerBlocks, DyingLeavesAnEffectAndEndsTheRunTwoSecondsLaterPaidOnce) {
    RunnerWorld w;
    w.LoadAndStart();
    // A known sum to pay out: a run paid twice would leave 1400 in the purse.
    w.Controller().ChangeScore(700);
    GameObject* car = w.Car();
    // Read now, because the car is gone after the next frame.
    const Vec3 at = car->transform().position();
    // Two kill zones in one step: one death.
    engine::SendByName(*car, "Die", 0);
    engine::SendByName(*car, "Die", 0);
    w.h.Frame();
    EXPECT_EQ(w.Car(), nullptr);
    GameObject* crash = nullptr;
    for (GameObject* o : w.h.engine().AllObjects())
        if (o->name == "RunnerCrash(Clone)") crash = o;
    ASSERT_NE(crash, nullptr);
    EXPECT_NEAR(glm::distance(crash->transform().position(), at), 0.f, 0.2f);
    harness::PressKey(w.h, engine::Key::Space);  // no car: no turn, no crash
    // Together with the few frames before it, 1.8 s stays short of the two-second wait, and the
    // further 0.3 s passes it.
    w.h.Seconds(1.8);
    EXPECT_FALSE(w.Shown("GameOverCanvas"));
    EXPECT_FALSE(w.Controller().isGameOver) << "still running until the wait is over";
    w.h.Seconds(0.3);
    EXPECT_TRUE(w.Shown("GameOverCanvas"));
    EXPECT_EQ(w.Money(), 700);
}

TEST(RunnerBlocks, RoadHelpersRemoveLockAndRandomize) {
    RunnerWorld w;
    w.LoadAndStart();
    engine::Engine& e = w.h.engine();
    GameObject* timed;
    GameObject *behind, *beside;
    GameObject *parent, *locked;
    GameObject* deco;
    {
        engine::Engine::BuildScope scope(e);
        timed = &e.CreateObject("Timed");
        timed->AddComponent<velmorin::KRTRemoveAfterTime>().removeAfter = 0.5f;
        const Vec3 cam = engine::Engine::Current().FindWithTag("MainCamera")->transform().position();
        behind = &e.CreateObject("Behind");
        // 10.5 and 9.5 lie on either side of the removal distance of 10, measured from where the
        // camera is now.
        behind->transform().localPosition = cam + Vec3(-10.5f, 0, 0);
        behind->AddComponent<velmorin::KRTRemoveAfterDistance>();
        beside = &e.CreateObject("Beside");  // far behind along z, but not along x: it stays
        beside->transform().localPosition = cam + Vec3(-9.5f, 0, -50);
        beside->AddComponent<velmorin::KRTRemoveAfterDistance>();
        parent = &e.CreateObject("Spinner");
        locked = &e.CreateObject("Label", parent);
        locked->AddComponent<velmorin::KRTLockRotation>();
        deco = &e.CreateObject("Deco");
        {
            // The renderer is on a child, so the colour check at the end shows that the component
            // reaches below its own object.
            auto& r = e.CreateObject("Mesh", deco).AddComponent<engine::MeshRenderer>();
            r.mesh = engine::Mesh::Box();
            r.SetSharedMaterial(engine::Material::Create("DecoTest"));
        }
        auto& rt = deco->AddComponent<velmorin::KRTRandomizeTransform>();
        rt.rotationRangeX = {10, 20};
        // An empty range leaves no chance in the result: the angle must be exactly 0.
        rt.rotationRangeZ = {0, 0};
        rt.scaleRangeX = {2, 3};
        rt.scaleRangeY = {5, 6};  // replaced by the x range: uniformScale
        // With a single colour in the list the random pick is certain.
        rt.colorList = {{1, 0, 0, 1}};
    }
    engine::Ref<GameObject> t(*timed), b(*behind), s(*beside);
    w.h.Frames(2);
    EXPECT_FALSE(b) << "more than 10 behind the camera along x";
    EXPECT_TRUE(s);
    // Without the lock the child would take on its parent's 45 degrees. The frame that follows
    // gives the component its chance to undo that.
    parent->transform().Rotate({0, 45, 0});
    w.h.Frame();
    EXPECT_NEAR(locked->transform().eulerAngles().y, 0.f, 1e-3f);
    const Vec3 euler = deco->transform().localEulerAngles();
    EXPECT_TRUE(euler.x >= 9.99f && euler.x <= 20.01f) << euler.x;
    EXPECT_NEAR(euler.z, 0.f, 1e-3f);
    const Vec3 scale = deco->transform().localScale;
    // A y scale of 5 or more here would mean that the y range had been used.
    for (float v : {scale.x, scale.y, scale.z}) EXPECT_TRUE(v >= 2.f && v <= 3.f) << v;
    EXPECT_EQ(deco->transform().Find("Mesh")->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial()->color(),
              (engine::Color{1, 0, 0, 1}));
    // Only three frames, about 0.05 s, have passed of the 0.5 s; the next 0.6 s goes beyond it.
    EXPECT_TRUE(t);
    w.h.Seconds(0.6);
    EXPECT_FALSE(t) << "removed after half a second of game time";
}

}  // namespace
}  // namespace runnertest
