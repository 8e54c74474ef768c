/*
 * Plays the level intro of the transport HUD in simulated time and checks it step by step. The
 * objective for the stored level index is typed out letter by letter, and OK appears after a
 * pause. OK closes two covers over the screen, the panels swap behind them, and the start button
 * then ends the intro. The waits add up within a test, so changing one shifts every later check.
 * The last two tests cover a level without an objective and an intro that is hidden while typing.
 */
#include <gtest/gtest.h>

#include "frontend/StartEffect.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/audio/AudioSource.h"
#include "scenes/TransportHud.h"
#include "state/Constants.h"

namespace {

// 40 letters.
constexpr const char* kObjective = "Drive the police car up onto the truck!!";

struct Intro {
    harness::Harness h;
    velmorin::TransportHudParts parts;

    // The level index has to be stored before the HUD is built, because the objective is picked by
    // it. The list holds three objectives, so index 1 gets the 40-letter one and index 7 gets
    // none. One frame has already run when a test starts counting.
    explicit Intro(int level, float typingSpeed = 0.05f, float slide = 0.4f) {
        h.store().SetInt("SelectedLevelIndex", level);
        velmorin::TransportHudOptions options;
        options.objectives = {"Level one", kObjective, "Level three"};
        options.typingSpeed = typingSpeed;
        options.coverSlide = slide;
        options.introActive = true;
        velmorin::BuildTransportHud(h.engine(), options, &parts);
        h.Frame();
    }
    std::string Typed() { return harness::Text(h, "TransportHud/Intro/ObjectivePanel/Box/ObjectiveText"); }
    // A path that does not exist reads as not shown.
    bool Shown(const char* path) {
        auto* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
    // Both covers rest at 0. Closed, the top one is at -550 and the bottom one at 550. The name
    // must exist, as the lookup is not checked.
    float CoverY(const char* name) {
        return engine::ui::RectOf(*h.FindPath(std::string("TransportHud/Intro/") + name)).anchoredPosition().y;
    }
};

constexpr const char* kOk = "TransportHud/Intro/ObjectivePanel/Box/Ok";

}  // namespace

TEST(StartEffect, TypesTheLevelsObjectiveThenShowsOkHalfASecondLater) {
    ASSERT_EQ(std::string(kObjective).size(), 40u);
    Intro intro(1);
    auto* typing = intro.h.FindPath("TransportHud/Intro/ObjectivePanel")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(intro.parts.startEffect->statement, kObjective);
    EXPECT_TRUE(typing->isPlaying());
    intro.h.Seconds(1.0);
    // One second at 0.05 s a letter is 20 letters, with one either way for where the frames fall.
    EXPECT_NEAR(static_cast<double>(intro.Typed().size()), 20.0, 1.0);
    // Cutting the objective to the typed length checks that the text is an exact beginning of it,
    // whatever the count is.
    EXPECT_EQ(intro.Typed(), std::string(kObjective).substr(0, intro.Typed().size()));
    intro.h.Seconds(0.97);
    EXPECT_EQ(intro.Typed(), kObjective) << "40 letters at 0.05 s take 2 s";
    // The total is now 2.04 s, just past the end of typing. OK must still be hidden at 2.44 s and
    // shown at 2.54 s, which brackets the half-second pause.
    intro.h.Seconds(0.07);
    EXPECT_FALSE(typing->isPlaying()) << "the typing sound stops after the last letter";
    intro.h.Seconds(0.4);
    EXPECT_FALSE(intro.Shown(kOk));
    intro.h.Seconds(0.1);
    EXPECT_TRUE(intro.Shown(kOk)) << "OK 0.5 s after the last letter";
}

TEST(StartEffect, TypesWholeLettersAtLowFrameRates) {
    harness::Options slow;
    slow.frameTime = 0.1;  // a letter every 0.05 s: two per frame
    harness::Harness h(slow);
    h.store().SetInt("SelectedLevelIndex", 0);
    velmorin::TransportHudOptions options;
    // The text takes 13 bytes for its 10 letters, since the accented letter needs two and the
    // check mark three. Typing byte by byte would show broken characters.
    options.objectives = {"Caf\xc3\xa9 run \xe2\x9c\x93"};  // "Café run ✓": 10 letters
    options.typingSpeed = 0.05f;
    options.introActive = true;
    velmorin::BuildTransportHud(h.engine(), options);
    h.Frame();
    h.Seconds(0.2);
    const std::string partial = harness::Text(h, "TransportHud/Intro/ObjectivePanel/Box/ObjectiveText");
    EXPECT_NE(partial, options.objectives[0]);
    // Ten letters at 0.05 s take 0.5 s, so the text is complete by now. One letter per 0.1 s frame
    // would need a full second and fail here.
    h.Seconds(0.4);
    EXPECT_EQ(harness::Text(h, "TransportHud/Intro/ObjectivePanel/Box/ObjectiveText"), options.objectives[0]);
}

TEST(StartEffect, OkSwapsThePanelsBehindTheCoversAndStartStartsTheLevel) {
    Intro intro(0, 0.01f, 0.4f);
    // "Level one" types in about 0.09 s at this speed, so OK is up well before the second is over.
    intro.h.Seconds(1.0);
    ASSERT_TRUE(harness::Click(intro.h, kOk));  // two frames
    // Halfway through the 0.4 s slide the covers are moving but not closed, so the objective panel
    // must still be there. Swapping earlier would let the player see it.
    intro.h.Seconds(0.2);
    EXPECT_LT(intro.CoverY("TopCover"), -100.f) << "the covers close over the screen";
    EXPECT_GT(intro.CoverY("BottomCover"), 100.f);
    EXPECT_TRUE(intro.Shown("TransportHud/Intro/ObjectivePanel"));
    intro.h.Seconds(0.2);  // the top cover's slide is over
    EXPECT_FALSE(intro.Shown("TransportHud/Intro/ObjectivePanel"));
    EXPECT_TRUE(intro.Shown("TransportHud/Intro/EnginePanel"));
    EXPECT_NEAR(intro.CoverY("TopCover"), -550.f, 1e-3f);
    EXPECT_NEAR(intro.CoverY("BottomCover"), 550.f, 1e-3f);
    intro.h.Seconds(0.7);  // t + 0.2 s after OK, then t back
    EXPECT_NEAR(intro.CoverY("TopCover"), 0.f, 1e-3f);
    EXPECT_NEAR(intro.CoverY("BottomCover"), 0.f, 1e-3f);

    const char* start = "TransportHud/Intro/EnginePanel/StartEngine";
    ASSERT_TRUE(harness::Click(intro.h, start));
    auto* image = intro.h.FindPath(start)->GetComponent<engine::ui::Image>();
    EXPECT_EQ(image->sprite, intro.parts.startEffect->startSp);
    EXPECT_TRUE(intro.parts.startEffect->anim->enabled());
    // The button's first child is still there after 0.2 s and gone after 0.3 s, together with the
    // button image's alpha.
    intro.h.Seconds(0.2);
    EXPECT_TRUE(intro.h.FindPath(start)->transform().GetChild(0)->gameObject().activeSelf());
    intro.h.Seconds(0.1);
    EXPECT_FALSE(intro.h.FindPath(start)->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(image->color.a, 0.f);
    EXPECT_TRUE(intro.Shown("TransportHud/Intro"));
    // This makes 1.9 s since the tap and the next wait 2.05 s, so the intro has to close between
    // them.
    intro.h.Seconds(1.6);
    EXPECT_TRUE(intro.Shown("TransportHud/Intro"));
    intro.h.Seconds(0.15);
    EXPECT_FALSE(intro.Shown("TransportHud/Intro")) << "the intro closes 2 s after start";
    // No step of the intro may be left scheduled once it has closed.
    EXPECT_EQ(intro.h.engine().pendingTimerCount(), 0u);
}

TEST(StartEffect, AMissingObjectiveIsLoggedAndTheIntroStillWorks) {
    Intro intro(7);
    EXPECT_EQ(intro.h.Errors("no objective for level index 7"), 1);
    // With nothing to type only the half-second pause remains, so 0.6 s is enough for OK to
    // appear.
    intro.h.Seconds(0.6);
    EXPECT_TRUE(intro.Shown(kOk));
}

TEST(StartEffect, HidingTheIntroStopsItsSteps) {
    Intro intro(1);
    intro.h.Seconds(0.5);
    intro.parts.intro->SetActive(false);
    intro.h.Frame();
    // Sampled after the intro was hidden, so any letter added later counts as a resumed step. The
    // 3 s wait exceeds the 2.5 s that typing and the pause take from the beginning.
    const std::string typed = intro.Typed();
    intro.parts.intro->SetActive(true);
    intro.h.Seconds(3);
    EXPECT_EQ(intro.Typed(), typed) << "the typing does not resume";
    EXPECT_FALSE(intro.Shown(kOk));
}
