/*
 * Shows the ad loading panel on a bare engine and follows its dots, bar and closing over time.
 * Panel builds the objects and links them to a DummyLoading component; the tests then activate the
 * panel, which starts the sequence, and step the harness clock.
 */
#include <gtest/gtest.h>

#include "frontend/DummyLoading.h"
#include "harness/Harness.h"

namespace {

// The harness owns the engine; the raw pointers are borrowed from it and are valid only while h
// lives.
struct Panel {
    harness::Harness h;
    engine::GameObject* panel = nullptr;
    engine::GameObject* after = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* bar = nullptr;

    Panel() {
        auto& e = h.engine();
        engine::Engine::BuildScope build(e);
        panel = &e.CreateObject("AdLoading");
        // Hidden before the component is added, so the sequence cannot start until a test shows
        // the panel, with its references already set.
        panel->SetActive(false);
        text = &e.CreateObject("Text", panel).AddComponent<engine::ui::Text>();
        bar = &e.CreateObject("Bar", panel).AddComponent<engine::ui::Image>();
        bar->type = engine::ui::ImageType::Filled;
        bar->SetFillAmount(0.f);
        after = &e.CreateObject("Next");
        after->SetActive(false);
        auto& d = panel->AddComponent<velmorin::DummyLoading>();
        d.loadingTxt = text;
        d.fillImg = bar;
        d.activate = after;
    }
};

}  // namespace

TEST(DummyLoading, DotsCycleOnRealTimeAndThePanelClosesAfterSevenSeconds) {
    Panel p;
    p.h.engine().time().SetTimeScale(0.f);  // an ad break while the game is paused
    p.panel->SetActive(true);
    EXPECT_EQ(p.text->text, "LOADING AD");
    p.h.Seconds(0.3);
    // A dot is added every 0.25 s, and these checks fall at 0.3, 0.55, 0.8 and 1.05 s, just past
    // each step.
    EXPECT_EQ(p.text->text, "LOADING AD .");
    p.h.Seconds(0.25);
    EXPECT_EQ(p.text->text, "LOADING AD . .");
    p.h.Seconds(0.25);
    EXPECT_EQ(p.text->text, "LOADING AD . . .");
    p.h.Seconds(0.25);
    EXPECT_EQ(p.text->text, "LOADING AD") << "one cycle per second";
    EXPECT_NEAR(p.bar->fillAmount(), 1.05f / 7.f, 0.02f);
    // This reaches 6.85 s, just short of the end; the next step reaches 7.1 s.
    p.h.Seconds(5.8);
    EXPECT_TRUE(p.panel->activeSelf());
    p.h.Seconds(0.25);
    EXPECT_FALSE(p.panel->activeSelf()) << "seven cycles";
    EXPECT_TRUE(p.after->activeSelf());
    EXPECT_EQ(p.bar->fillAmount(), 0.f);
}

TEST(DummyLoading, ShownAgainRestartsFromAnEmptyBar) {
    Panel p;
    p.panel->SetActive(true);
    p.h.Seconds(3.6);
    EXPECT_EQ(p.text->text, "LOADING AD . .");
    p.panel->SetActive(false);
    EXPECT_EQ(p.bar->fillAmount(), 0.f);
    p.panel->SetActive(true);
    EXPECT_EQ(p.text->text, "LOADING AD");
    // A routine left over from the first showing would now be at 3.6 + 3.5 = 7.1 s and would have
    // closed the panel.
    p.h.Seconds(3.5);
    EXPECT_TRUE(p.panel->activeSelf()) << "the old dots routine is gone";
    EXPECT_NEAR(p.bar->fillAmount(), 0.5f, 0.02f);
    p.h.Seconds(3.6);
    EXPECT_FALSE(p.panel->activeSelf());
}
