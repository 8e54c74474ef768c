// The HUD pieces hand back the parts they made, and their buttons reach what the mode gave them.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "world/Hud.h"
#include "world/Kit.h"

namespace hud = velmorin::world::hud;
namespace kit = velmorin::kit;

TEST(Hud, TheMessagePanelsPartsAreItsOwnAndOkClosesItBeforeTheModeHears) {
    harness::Harness h;
    auto& e = h.engine();
    int oks = 0;
    bool closedFirst = false;
    hud::MessagePanel msg;
    {
        engine::Engine::BuildScope build(e);
        auto& canvas = kit::Canvas(e, "Canvas");
        msg = hud::BuildMessagePanel(canvas, "DONE", "Well driven.", [&] {
            ++oks;
            closedFirst = !msg.root->activeSelf();
        });
    }
    ASSERT_NE(msg.root, nullptr);
    EXPECT_FALSE(msg.root->activeSelf()) << "built hidden";
    msg.title->text = "ALL CLEAR";
    msg.root->SetActive(true);
    h.Frame();
    EXPECT_EQ(harness::Text(h, "Canvas/MessagePanel/Box/Title"), "ALL CLEAR")
        << "the part is the shown title";
    EXPECT_EQ(harness::Text(h, "Canvas/MessagePanel/Box/Text"), "Well driven.");
    EXPECT_TRUE(harness::Click(h, "Canvas/MessagePanel/Box/Ok"));
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(closedFirst);
}

TEST(Hud, PanelButtonsCallTheirActionsAndAMissingActionIsHarmless) {
    harness::Harness h;
    auto& e = h.engine();
    int restarts = 0, chosen = -1;
    hud::PausePanel pause;
    hud::FailPanel fail;
    {
        engine::Engine::BuildScope build(e);
        auto& canvas = kit::Canvas(e, "Canvas");
        hud::PauseActions actions;
        actions.restart = [&] { ++restarts; };
        actions.chooseControl = [&](int i) { chosen = i; };
        pause = hud::BuildPausePanel(canvas, actions, 1);
        fail = hud::BuildFailPanel(canvas, {});
    }
    ASSERT_NE(pause.wheelChoice, nullptr);
    EXPECT_TRUE(pause.wheelChoice->transform().children().front()->activeSelf())
        << "the stored choice is marked";
    EXPECT_FALSE(pause.buttonsChoice->transform().children().front()->activeSelf());
    pause.root->SetActive(true);
    h.Frame();
    EXPECT_TRUE(harness::Click(h, "Canvas/PausePanel/Box/Restart"));
    EXPECT_TRUE(harness::Click(h, "Canvas/PausePanel/Box/Controls/TiltControl"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(h.FindPath("Canvas/PausePanel/Box/FreeCoins"), nullptr) << "no offer without an action";
    pause.root->SetActive(false);
    fail.root->SetActive(true);
    h.Frame();
    EXPECT_TRUE(harness::Click(h, "Canvas/FailPanel/Box/Home")) << "a button without an action does nothing";
    EXPECT_EQ(fail.moreTime, h.FindPath("Canvas/FailPanel/Box/MoreTime"));
}
