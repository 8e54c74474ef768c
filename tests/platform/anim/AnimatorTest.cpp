/*
 * Drives the Animator state machine in simulated time and checks which state it is in, how far the
 * state clock has run and what it warns about. Most tests share the graph from DoorController:
 * they set parameters, step frames so that transitions are evaluated, then read the state. Bools
 * persist, triggers are used up by the transition that takes them, and an exit time holds a
 * transition back until the state clock gets there. Play, by contrast, changes the state at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "harness/Harness.h"
#include "platform/engine/anim/Animator.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorParameterType;

namespace {

// Idle loops; "slide" opens the door and closing waits for the opening to finish; the "left"
// trigger plays a bump from any state, which returns to Idle at its end; "speed" and "gear" pick
// further states.
std::shared_ptr<AnimatorController> DoorController() {
    // Exit times count in lengths of the state, so ExitTime(1.f) on Open and Bump, both 0.5 s
    // long, means half a second. A transition with several terms needs all of them. Idle is added
    // first and is where the animator starts; no call names a default state.
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddParameter("slide", AnimatorParameterType::Bool);
    c->AddParameter("left", AnimatorParameterType::Trigger);
    c->AddParameter("speed", AnimatorParameterType::Float);
    c->AddParameter("gear", AnimatorParameterType::Int);
    c->AddState("Idle", 1.f, true);
    c->AddState("Open", 0.5f);
    c->AddState("Bump", 0.5f);
    c->AddState("Drive", 1.f, true);
    c->AddState("Reverse", 1.f, true);
    c->AddTransition("Idle", "Open").If("slide");
    c->AddTransition("Open", "Idle").IfNot("slide").ExitTime(1.f);
    c->AddAnyStateTransition("Bump").If("left");
    c->AddTransition("Bump", "Idle").ExitTime(1.f);
    // Strictly greater: a speed of exactly 0.5 stays in Idle.
    c->AddTransition("Idle", "Drive").Greater("speed", 0.5f);
    c->AddTransition("Idle", "Reverse").Equals("gear", -1);
    return c;
}

// Googletest builds a new fixture for each test, so parameters and state clocks do not carry over.
// The animator pointer refers to a component that lives in the harness's engine, so it is valid
// only as long as h.
class AnimatorTest : public ::testing::Test {
protected:
    harness::Harness h;
    Animator* animator = nullptr;
    void SetUp() override {
        animator = &h.engine().CreateObject("Door").AddComponent<Animator>();
        animator->SetController(DoorController());
    }
};

}  // namespace

TEST(AnimatorTransitions, ByParameterTriggerAndExitTime) {
    using Act = std::function<void(Animator&, harness::Harness&)>;
    struct Case {
        const char* what;
        Act act;
        // Counted from the end of act, not from the start of the state. With the bool cleared at
        // 0.1 s, a further 0.2 s makes 0.3 s, short of Open's exit at 0.5 s; a further 0.6 s makes
        // 0.7 s and is past it.
        double seconds;
        const char* state;
    };
    const Case cases[] = {
        {"nothing set", [](Animator&, harness::Harness&) {}, 2.0, "Idle"},
        {"bool", [](Animator& a, harness::Harness&) { a.SetBool("slide", true); }, 0.1, "Open"},
        {"bool kept: Open holds past its end", [](Animator& a, harness::Harness&) { a.SetBool("slide", true); }, 2.0,
         "Open"},
        {"bool cleared before the exit time",
         [](Animator& a, harness::Harness& h) {
             a.SetBool("slide", true);
             h.Seconds(0.1);
             a.SetBool("slide", false);
         },
         0.2, "Open"},
        {"bool cleared, exit time reached",
         [](Animator& a, harness::Harness& h) {
             a.SetBool("slide", true);
             h.Seconds(0.1);
             a.SetBool("slide", false);
         },
         0.6, "Idle"},
        {"trigger", [](Animator& a, harness::Harness&) { a.SetTrigger("left"); }, 0.1, "Bump"},
        {"trigger, then exit time back to Idle", [](Animator& a, harness::Harness&) { a.SetTrigger("left"); }, 0.7,
         "Idle"},
        {"trigger reset before use",
         [](Animator& a, harness::Harness&) {
             a.SetTrigger("left");
             a.ResetTrigger("left");
         },
         0.5, "Idle"},
        {"float above the threshold", [](Animator& a, harness::Harness&) { a.SetFloat("speed", 0.6f); }, 0.1, "Drive"},
        {"float at the threshold", [](Animator& a, harness::Harness&) { a.SetFloat("speed", 0.5f); }, 0.5, "Idle"},
        {"int equal", [](Animator& a, harness::Harness&) { a.SetInteger("gear", -1); }, 0.1, "Reverse"},
        {"int not equal", [](Animator& a, harness::Harness&) { a.SetInteger("gear", 1); }, 0.5, "Idle"},
    };
    for (const Case& c : cases) {
        harness::Harness h;
        auto& a = h.engine().CreateObject("Door").AddComponent<Animator>();
        a.SetController(DoorController());
        // One frame first, so that act meets an animator already running in Idle.
        h.Frame();
        c.act(a, h);
        h.Seconds(c.seconds);
        EXPECT_EQ(a.currentStateName(), c.state) << c.what;
        EXPECT_TRUE(a.IsName(c.state)) << c.what;
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesItOnly) {
    animator->SetTrigger("left");
    EXPECT_TRUE(animator->GetBool("left"));
    h.Frame();
    EXPECT_TRUE(animator->IsName("Bump"));
    EXPECT_FALSE(animator->GetBool("left")) << "consumed";
    h.Seconds(0.6);
    EXPECT_TRUE(animator->IsName("Idle"));
    h.Seconds(1);
    EXPECT_TRUE(animator->IsName("Idle")) << "one trigger, one bump";

    // A trigger that no transition can use (any-state to itself is not allowed) waits until one can.
    animator->SetTrigger("left");
    h.Frame();
    EXPECT_TRUE(animator->IsName("Bump"));
    animator->SetTrigger("left");
    // Bump has used only 0.3 s of its 0.5 s after this, so its exit to Idle is not yet open.
    h.Seconds(0.3);
    EXPECT_TRUE(animator->IsName("Bump"));
    EXPECT_TRUE(animator->GetBool("left")) << "still set while Bump plays";
    // This has to stop on the very frame Idle returns, since the waiting trigger leaves it again
    // on the next one; a fixed Seconds could run past Idle. About 0.2 s of Bump is left, within
    // the 0.3 s limit.
    ASSERT_TRUE(h.RunUntil([&] { return animator->IsName("Idle"); }, 0.3));
    h.Frame();
    EXPECT_TRUE(animator->IsName("Bump")) << "the waiting trigger fires once Idle is back";
    EXPECT_FALSE(animator->GetBool("left"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndUnknownNamesAreLoggedOnce) {
    animator->Play("Open");
    EXPECT_TRUE(animator->IsName("Open"));
    EXPECT_EQ(animator->normalizedTime(), 0.f);
    h.Seconds(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Open"));
    animator->Play("Drive");
    h.Seconds(0.25);
    animator->speed = 2;
    // Drive lasts 1 s: 0.25 s at speed 1 plus 0.25 s at speed 2 make 0.75.
    h.Seconds(0.25);
    EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-3) << "speed scales the state clock";
    animator->speed = 1;
    // The second argument is a start point in state lengths, and it shows at once, without a
    // frame.
    animator->Play("Idle", 0.5f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-6);

    for (int i = 0; i < 3; ++i) {
        animator->Play("EnterCarNew");
        animator->SetBool("nope", true);
        // A setter of the wrong type must leave the value alone, which the GetBool at the end
        // confirms.
        animator->SetFloat("slide", 1);  // a bool set as a float
    }
    EXPECT_TRUE(animator->IsName("Idle")) << "an unknown state is ignored";
    EXPECT_EQ(h.Warnings("no state named 'EnterCarNew'"), 1);
    EXPECT_EQ(h.Warnings("no parameter named 'nope'"), 1);
    EXPECT_EQ(h.Warnings("'slide' is of another type"), 1);
    EXPECT_FALSE(animator->GetBool("slide"));
}

TEST(AnimatorExitTime, LoopingStateLeavesAtTheExitPointOfALoop) {
    struct Case {
        float exitTime;
        bool loop;
        double conditionAt;  // seconds when "go" is set
        double leavesBy;     // expected: gone at this time
        double staysAt;      // expected: still there at this time
    };
    // A 1 s state: exit 0.75 with the bool set early leaves at 0.75; set at 0.9 in a loop it can
    // still leave at once (past the exit point of this loop); a 1.5 exit waits for the second loop.
    const Case cases[] = {
        {0.75f, false, 0.0, 0.8, 0.7},
        {0.75f, true, 0.0, 0.8, 0.7},
        {0.75f, true, 1.1, 1.8, 1.7},
        {1.5f, true, 0.0, 1.55, 1.45},
    };
    for (const Case& c : cases) {
        // Each case runs twice in a fresh harness, once up to staysAt and once up to leavesBy, so
        // the exit is bracketed from both sides.
        for (const bool checkLeave : {false, true}) {
            harness::Harness h;
            auto ctrl = std::make_shared<AnimatorController>("Exit");
            ctrl->AddParameter("go", AnimatorParameterType::Bool);
            ctrl->AddState("A", 1.f, c.loop);
            ctrl->AddState("B", 1.f);
            ctrl->AddTransition("A", "B").If("go").ExitTime(c.exitTime);
            auto& a = h.engine().CreateObject("X").AddComponent<Animator>();
            a.SetController(ctrl);
            h.Seconds(c.conditionAt);
            a.SetBool("go", true);
            // Case times count from the start of A, so the time already run is taken off. In the
            // third case "go" is set at 1.1 s, in the second loop, whose exit point is at 1.75 s:
            // 0.6 s later (1.7) the state is still A, 0.7 s later (1.8) it is B.
            h.Seconds((checkLeave ? c.leavesBy : c.staysAt) - c.conditionAt);
            EXPECT_EQ(a.IsName("B"), checkLeave) << "exit " << c.exitTime << " loop " << c.loop << " set at "
                                                 << c.conditionAt;
        }
    }
}

TEST_F(AnimatorTest, DisablingFreezesAndSwitchingTheObjectOffResets) {
    animator->SetBool("slide", true);
    h.Seconds(0.2);
    ASSERT_TRUE(animator->IsName("Open"));
    const float frozen = animator->normalizedTime();
    animator->SetEnabled(false);
    h.Seconds(1);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), frozen);
    animator->SetEnabled(true);
    h.Frame();
    EXPECT_GT(animator->normalizedTime(), frozen);

    // Disabling the component kept state and parameters; switching the object off and on drops
    // both, with no frame needed in between.
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_TRUE(animator->IsName("Idle")) << "back to the default state";
    EXPECT_FALSE(animator->GetBool("slide")) << "with default parameters";
}

TEST(AnimatorStates, StateClipDrivesTheTransformAndBadTransitionsAreReported) {
    harness::Harness h;
    auto& truck = h.engine().CreateObject("Truck");
    auto& ramp = h.engine().CreateObject("Ramp", &truck);
    auto lower = AnimationClip::Create("Lower", 2.f);
    lower->RotationEuler("Ramp", {{0, {0, 0, 0}}, {2, {30, 0, 0}}});
    auto ctrl = std::make_shared<AnimatorController>("Truck");
    ctrl->AddParameter("go", AnimatorParameterType::Trigger);
    ctrl->AddState("Idle", 1.f, true);
    ctrl->AddState("Truck_Loading", 0.f, false, lower);  // length from the clip
    ctrl->AddTransition("Idle", "Truck_Loading").If("go");
    // This and the next two additions are faulty on purpose. The controller can still be built
    // with them, and each has given one warning by the time it is set on an animator.
    ctrl->AddTransition("Idle", "Nowhere").If("go");
    ctrl->AddTransition("Truck_Loading", "Idle");  // no condition and no exit time
    ctrl->AddTransition("Idle", "Truck_Loading").Greater("go", 1);  // wrong parameter type
    auto& a = truck.AddComponent<Animator>();
    a.SetController(ctrl);
    EXPECT_EQ(h.Warnings("unknown state 'Nowhere'"), 1);
    EXPECT_EQ(h.Warnings("neither conditions nor an exit time"), 1);
    EXPECT_EQ(h.Warnings("does not fit the parameter's type"), 1);

    // Play goes straight to the state, so the trigger is not needed. After 1 s of the clip's 2 s
    // the ramp is at half of 30 degrees.
    a.Play("Truck_Loading");
    h.Seconds(1);
    EXPECT_NEAR(ramp.transform().localEulerAngles().x, 15.f, 0.05);
    h.Seconds(2);
    EXPECT_NEAR(ramp.transform().localEulerAngles().x, 30.f, 0.05) << "holds the end pose";
    EXPECT_TRUE(a.IsName("Truck_Loading")) << "the condition-less transition never fires";
    // 3 s over a 2 s clip is 1.5: the state clock runs on while the pose is held.
    EXPECT_GT(a.normalizedTime(), 1.f);
}
