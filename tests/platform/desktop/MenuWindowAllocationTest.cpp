// Every menu screen, each with the panel a player opens on it, draws its steady frames in a real
// window without a heap allocation: the interface's quads, texts, tints and programs reuse what
// they built, and so does the check that skips the 3D picture under an opaque screen.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "MenuScreens.h"
#include "XDisplay.h"
#include "harness/CountingState.h"
#include "harness/AllocationTraces.h"
#include "platform/desktop/DesktopGame.h"

namespace {

struct MenuWindowAllocations : ::testing::TestWithParam<size_t> {};

TEST_P(MenuWindowAllocations, SteadyFramesDoNotAllocate) {
    REQUIRE_X_DISPLAY();
    const velmorin::testing::MenuScreen& screen = velmorin::testing::MenuScreens()[GetParam()];
    SCOPED_TRACE(screen.label);
    harness::Harness h;
    ASSERT_TRUE(velmorin::testing::OpenMenuScreen(h, screen)) << screen.label << " did not open";
    desktop::DesktopGame game(h.engine());
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    ASSERT_TRUE(game.Start(cfg, &error)) << error;
    for (int i = 0; i < 120; ++i) game.RunFrame(1.0 / 60.0);  // glyphs in the atlas, pulses looping
    counting::Counting count;
    for (int i = 0; i < 150; ++i) game.RunFrame(1.0 / 60.0);
    const long n = count.Stop();
    EXPECT_EQ(n, 0) << screen.label << counting::Traces(n);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), screen.scene);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuWindowAllocations,
                         ::testing::Range<size_t>(0, velmorin::testing::MenuScreens().size()),
                         [](const ::testing::TestParamInfo<size_t>& screen) {
                             std::string name;
                             for (const char c : std::string(velmorin::testing::MenuScreens()[screen.param].label))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
