#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/ui/Image.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartupScene.h"

// The start-up scene sits at build index 4, after the first screens; the first screen loads it by
// index. Three stand-ins fill the build indexes in between here.
TEST(Startup, IndexFourShowsTheLoadingScreenThenMovesOnToTheMainMenu) {
    harness::Harness h;
    auto& scenes = h.engine().scenes();
    // These take indexes 0 to 3, which leaves 4 for the start-up scene; the assertion below
    // confirms it.
    for (const char* name : {"First", "Filler1", "Filler2", "Filler3"})
        scenes.Register(name, [](engine::Engine& e) { e.CreateObject("Stand-in"); });
    ASSERT_EQ(scenes.Register("Startup", velmorin::BuildStartupScene), 4);
    scenes.Register("MainMenuVelmorin", velmorin::BuildMainMenuScene);

    scenes.LoadScene(4);
    h.Frames(2);
    ASSERT_EQ(scenes.activeSceneName(), "Startup");
    EXPECT_TRUE(h.FindPath("Canvas/LoadingPanel")->activeInHierarchy());
    EXPECT_EQ(harness::Text(h, "Canvas/LoadingPanel/LoadingText").substr(0, 10), "LOADING AD");
    const float fillAtStart = h.FindPath("Canvas/LoadingPanel/Fill")->GetComponent<engine::ui::Image>()->fillAmount();
    h.Seconds(3.5);
    EXPECT_GT(h.FindPath("Canvas/LoadingPanel/Fill")->GetComponent<engine::ui::Image>()->fillAmount(), fillAtStart);
    EXPECT_EQ(scenes.activeSceneName(), "Startup");
    // Brings the total wait to 0.1 s past the delay, whatever its value. It relies on the delay
    // being longer than the 3.5 s already spent.
    h.Seconds(velmorin::kStartupLoadDelay - 3.5 + 0.1);
    EXPECT_EQ(scenes.activeSceneName(), "MainMenuVelmorin");
    h.Frame();
    EXPECT_TRUE(h.FindPath("Canvas/MainMenuPanel")->activeInHierarchy());
    EXPECT_EQ(h.Errors(), 0);
}
