/*
 * Steps an engine in simulated time through the harness and checks what keyed clips do to
 * transforms, clocks, events and warnings. A test attaches an Animation, adds clips, starts one by
 * name or through the default clip, and advances with Seconds or Frame before it reads a pose.
 * Clips find their targets by child name, and their events reach sibling components through the
 * NamedOps table those components publish. Every test has its own harness, so warning counts start
 * from nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "harness/Harness.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/anim/Animation.h"

using engine::AnimationClip;
using engine::Vec3;
using engine::WrapMode;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, const char* what, double t) {
    EXPECT_NEAR(a.x, b.x, 2e-3) << what << " at " << t;
    EXPECT_NEAR(a.y, b.y, 2e-3) << what << " at " << t;
    EXPECT_NEAR(a.z, b.z, 2e-3) << what << " at " << t;
}

// A door frame whose child slides right over 1 s and then up over 1 s, while the frame turns 90°
// about Y and the child grows to twice its size.
engine::AnimationClipPtr DoorClip(WrapMode wrap) {
    auto clip = AnimationClip::Create("DoorOpen", 2.f, wrap);
    clip->Position("Door", {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {2, 4, 0}}});
    // The empty name targets the frame itself, while "Door" is looked up among its children. All
    // curves share one clip clock: at 0.5 s the slide is halfway to its second key, x = 1, but the
    // turn and the growth are only a quarter through, 22.5 degrees and 1.25.
    clip->RotationEuler("", {{0, {0, 0, 0}}, {2, {0, 90, 0}}});
    clip->Scale("Door", {{0, Vec3(1)}, {2, Vec3(2)}});
    return clip;
}

struct EventLog : engine::Component {
    std::vector<float> args;
    void Hit(float a) { args.push_back(a); }
    const engine::NamedOps* Operations() const override {
        // Maps the name an event carries to a member function. The table is static because callers
        // get a pointer to it, which must outlive the call.
        static const engine::NamedOps ops = engine::NamedOps::Of<EventLog>({{"Hit", &EventLog::Hit}});
        return &ops;
    }
};

}  // namespace

TEST(Animation, KeyedTransformsAreSampledAtKnownTimes) {
    struct Case {
        WrapMode wrap;
        double seconds;
        Vec3 door;
        float yaw, scale;
        bool playing;
    };
    // Times past the 2 s length show how each wrap mode folds the clock. Loop takes 2.5 - 2 = 0.5
    // s and so expects the pose of the first row; PingPong runs backwards, 4 - 2.5 = 1.5 s, which
    // is the pose of the third.
    const Case cases[] = {
        {WrapMode::Once, 0.5, {1, 0, 0}, 22.5f, 1.25f, true},
        {WrapMode::Once, 1.0, {2, 0, 0}, 45, 1.5f, true},
        {WrapMode::Once, 1.5, {2, 2, 0}, 67.5f, 1.75f, true},
        {WrapMode::Once, 3.0, {2, 4, 0}, 90, 2, false},  // holds the last pose and stops
        {WrapMode::ClampForever, 3.0, {2, 4, 0}, 90, 2, true},
        {WrapMode::Loop, 2.5, {1, 0, 0}, 22.5f, 1.25f, true},
        {WrapMode::PingPong, 2.5, {2, 2, 0}, 67.5f, 1.75f, true},  // on its way back
    };
    for (const Case& c : cases) {
        harness::Harness h;
        auto& frame = h.engine().CreateObject("Frame");
        auto& door = h.engine().CreateObject("Door", &frame);
        auto& anim = frame.AddComponent<engine::Animation>();
        anim.playAutomatically = false;
        anim.AddClip(DoorClip(c.wrap));
        ASSERT_TRUE(anim.Play("DoorOpen"));
        h.Seconds(c.seconds);
        ExpectNear(door.transform().localPosition, c.door, "door position", c.seconds);
        EXPECT_NEAR(frame.transform().localEulerAngles().y, c.yaw, 0.05) << "yaw at " << c.seconds;
        EXPECT_NEAR(door.transform().localScale.x, c.scale, 2e-3) << "scale at " << c.seconds;
        EXPECT_EQ(anim.isPlaying(), c.playing) << "wrap " << static_cast<int>(c.wrap) << " at " << c.seconds;
    }
}

TEST(Animation, OnceEndsLoopGoesOnAndPlayingClipIsNotRestarted) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Card");
    auto& anim = o.AddComponent<engine::Animation>();
    anim.playAutomatically = false;
    anim.AddClip(AnimationClip::Create("Pop", 0.5f, WrapMode::Once));
    anim.AddClip(AnimationClip::Create("Idle", 1.f, WrapMode::Loop));

    anim.Play("Pop");
    h.Seconds(0.25);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-3);
    // 0.25 s + 0.1 s is 0.35 s of 0.5 s, hence 0.7 below; a restart here would give 0.1 / 0.5 =
    // 0.2.
    anim.Play("Pop");  // already playing: goes on
    h.Seconds(0.1);
    EXPECT_NEAR(anim.normalizedTime(), 0.7f, 1e-3);
    // The total is now 0.6 s, past the 0.5 s length. A finished Once clip is rewound, so the
    // normalized time reads 0 rather than 1.
    h.Seconds(0.25);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.IsPlaying("Pop"));
    EXPECT_EQ(anim.normalizedTime(), 0.f);

    anim.Play("Idle");
    h.Seconds(2.5);
    EXPECT_TRUE(anim.IsPlaying("Idle"));
    EXPECT_NEAR(anim.normalizedTime(), 2.5f, 1e-3) << "loops count on past 1";
    anim.Play("Pop");
    EXPECT_FALSE(anim.IsPlaying("Idle")) << "one clip at a time";
    EXPECT_EQ(anim["Idle"]->time(), 0.f) << "the clip it replaced is rewound";
    anim.Stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim["Pop"]->time(), 0.f);

    // Jumping to the end (as a skip button does) ends the clip on the next frame.
    anim.Play("Pop");
    anim["Pop"]->SetTime(anim["Pop"]->length());
    h.Frame();
    EXPECT_FALSE(anim.isPlaying());
}

TEST(Animation, UnknownClipIsRefusedAndLoggedOnce) {
    harness::Harness h;
    auto& anim = h.engine().CreateObject("Block").AddComponent<engine::Animation>();
    anim.AddClip(AnimationClip::Create("Hit", 1.f));
    anim.Play("Hit");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(anim.Play("PlayerVictory"));
    EXPECT_EQ(h.Warnings("no clip named 'PlayerVictory'"), 1);
    EXPECT_TRUE(anim.IsPlaying("Hit")) << "a refused Play leaves the playing clip alone";
    // Play without a name uses the clip field, which is not set here: AddClip registers a clip but
    // does not make it the default.
    EXPECT_FALSE(anim.Play()) << "no default clip";
}

TEST(Animation, PlaysAutomaticallyOnEnableFreezesWhileDisabledAndCanRunOnRealTime) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Mode1");
    engine::Animation* anim;
    {
        // The component is enabled when the scope closes, so the default clip has to be assigned
        // inside it to be there for the automatic start.
        engine::Engine::BuildScope scope(h.engine());
        anim = &o.AddComponent<engine::Animation>();
        anim->clip = AnimationClip::Create("Pulse", 1.f, WrapMode::Loop);
        anim->clip->Scale("", {{0, Vec3(1)}, {1, Vec3(3)}});
    }
    EXPECT_TRUE(anim->IsPlaying("Pulse")) << "the default clip starts when enabled";
    h.Seconds(0.5);
    anim->SetEnabled(false);
    h.Seconds(1);
    EXPECT_NEAR(o.transform().localScale.x, 2.f, 2e-3) << "frozen in its pose";
    anim->SetEnabled(true);
    h.Seconds(0.25);
    // 0.5 s before the freeze plus 0.25 s after it is 0.75 of the clip: 1 + 2 * 0.75 = 2.5. The
    // disabled second adds nothing.
    EXPECT_NEAR(o.transform().localScale.x, 2.5f, 2e-3) << "goes on from where it froze";

    h.engine().time().SetTimeScale(0);
    h.Seconds(0.5);
    EXPECT_NEAR(anim->normalizedTime(), 0.75f, 1e-3) << "scaled time stands still";
    // The harness goes on advancing real time at time scale 0, so after the switch the same half
    // second counts: 0.75 + 0.5 = 1.25.
    anim->updateMode = engine::AnimationUpdateMode::UnscaledTime;
    h.Seconds(0.5);
    EXPECT_NEAR(anim->normalizedTime(), 1.25f, 1e-3) << "interface animations run on real time";
}

TEST(Animation, EventsCallNamedOperationsWhenPlaybackPassesThem) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Intro");
    auto& log = o.AddComponent<EventLog>();
    auto& anim = o.AddComponent<engine::Animation>();
    auto clip = AnimationClip::Create("Fly", 1.f, WrapMode::Loop);
    clip->Event(0, "Hit", 1).Event(0.5f, "Hit", 2);
    anim.AddClip(clip);
    anim.Play("Fly");
    h.Seconds(2.25);  // passes 0, 0.5, 1, 1.5, 2
    EXPECT_EQ(log.args, (std::vector<float>{1, 2, 1, 2, 1}));

    auto once = AnimationClip::Create("Once", 0.f, WrapMode::Once);
    once->Event(0.3f, "Hit", 9);
    EXPECT_FLOAT_EQ(once->length(), 0.3f) << "a length of 0 is taken from the keys and events";
    anim.AddClip(once);
    log.args.clear();
    anim.Play("Once");
    h.Seconds(1);
    // The event sits exactly at the clip's end, so it has to be sent before the clip stops, and
    // only once although the run goes on to 1 s.
    EXPECT_EQ(log.args, std::vector<float>{9});
    EXPECT_FALSE(anim.isPlaying());
}

TEST(Animation, MissingChildAndBadKeysAreLogged) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Gate");
    auto clip = AnimationClip::Create("Open", 1.f);
    clip->Position("Bar", {{1, {0, 1, 0}}, {0, {0, 0, 0}}});  // out of order: sorted
    clip->Position("Missing/Child", {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
    auto& bar = h.engine().CreateObject("Bar", &o);
    auto& anim = o.AddComponent<engine::Animation>();
    anim.AddClip(clip);
    anim.Play("Open");
    h.Seconds(0.5);
    EXPECT_NEAR(bar.transform().localPosition.y, 0.5f, 2e-3);
    EXPECT_EQ(h.Warnings("out of time order"), 1);
    // The unresolved curve is reported a single time over half a second of frames, and the Bar
    // curve of the same clip still plays.
    EXPECT_EQ(h.Warnings("has no child 'Missing/Child'"), 1);
}
