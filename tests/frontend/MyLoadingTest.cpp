/*
 * Drives the loading bar and two timed message components through harness time and reads the
 * outcome from scene objects. The first test wires the slider and label in the scene builder, so
 * the component has both before its first frame. The second sets up loose objects in a build scope
 * and starts the message by a direct call. Both bracket each deadline with a check shortly before
 * it and one shortly after.
 */
#include <gtest/gtest.h>

#include "frontend/MyLoading.h"
#include "frontend/PANELOFF.h"
#include "frontend/offme.h"
#include "harness/Harness.h"
#include "world/Kit.h"

TEST(MyLoading, FillsTheBarAndSwitchesOnlyWhenItIsFull) {
    harness::Harness h;
    auto& scenes = h.engine().scenes();
    scenes.Register("Loading", [](engine::Engine& e) {
        auto& canvas = velmorin::kit::Canvas(e, "Canvas");
        auto& slider = velmorin::kit::Slider(canvas, "Bar", velmorin::kit::Place::At({0, 0}, {600, 40}), 0, 1, 0);
        auto& text = velmorin::kit::Label(canvas, "Percent", "", velmorin::kit::Place::At({0, 60}, {300, 60}));
        auto& l = canvas.AddComponent<velmorin::MyLoading>();
        l.loadingSlider = &slider;
        l.loadingText = &text;
    });
    scenes.Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("Selection"); });
    scenes.LoadScene("Loading");
    h.Frames(3);
    EXPECT_EQ(h.FindPath("Canvas/Percent")->GetComponent<engine::ui::Text>()->text, "<size=55>0%</size>");
    // 6.25 s is half of the 12.5 s fill, hence 50%.
    h.Seconds(6.25);
    EXPECT_EQ(h.FindPath("Canvas/Percent")->GetComponent<engine::ui::Text>()->text, "<size=55>50%</size>");
    EXPECT_EQ(scenes.activeSceneName(), "Loading") << "the background load is long done";
    // The total is now 12.35 s, just short of full; the next 0.3 s brings it to 12.65 s.
    h.Seconds(6.1);
    EXPECT_EQ(scenes.activeSceneName(), "Loading");
    h.Seconds(0.3);
    EXPECT_EQ(scenes.activeSceneName(), "SelectionVelmorin") << "after 12.5 s";
}

TEST(MyLoading, MessagesShowForTheirTime) {
    harness::Harness h;
    auto& e = h.engine();
    engine::GameObject* msg = nullptr;
    engine::GameObject* flash = nullptr;
    velmorin::PANELOFF* panel = nullptr;
    {
        engine::Engine::BuildScope build(e);
        msg = &e.CreateObject("Message");
        msg->SetActive(false);
        panel = &e.CreateObject("Panel").AddComponent<velmorin::PANELOFF>();
        panel->message = msg;
        flash = &e.CreateObject("Flash");
        flash->AddComponent<velmorin::offme>();
    }
    panel->messageshow();
    h.Seconds(0.95);
    EXPECT_TRUE(flash->activeSelf());
    h.Seconds(0.1);
    EXPECT_TRUE(msg->activeSelf());
    EXPECT_FALSE(flash->activeSelf()) << "offme hides itself after 1 s";
    // The total is now 2.05 s, past the message's limit of 2 s.
    h.Seconds(1.0);
    EXPECT_FALSE(msg->activeSelf()) << "PANELOFF hides its message after 2 s";
    // Showing it again must start a new count: still visible after 0.9 s, gone after 1.1 s.
    flash->SetActive(true);
    h.Seconds(0.9);
    EXPECT_TRUE(flash->activeSelf());
    h.Seconds(0.2);
    EXPECT_FALSE(flash->activeSelf()) << "and again each time it is shown";
}
