/*
 * Builds a small screen from the kit's parts and clicks it through the UI driver, which finds
 * objects by their path of names. A button on the popup's panel must react, while one behind the
 * popup's backdrop must not.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "world/Kit.h"

namespace kit = velmorin::kit;

TEST(Kit, ButtonsOnAPanelClickAndABackdropCoversWhatIsBehind) {
    harness::Harness h;
    auto& e = h.engine();
    int plays = 0, behind = 0;
    {
        engine::Engine::BuildScope build(e);
        auto& canvas = kit::Canvas(e, "Canvas");
        // Made before the popup, so it is the earlier sibling on the canvas and lies underneath.
        kit::Button(canvas, "Behind", "Behind", kit::Place::At({0, -200}, kit::look::kButton), kit::look::kCalm,
                    [&] { ++behind; });
        auto& popup = kit::Rect(canvas, "Popup", kit::Place::Stretch());
        kit::Backdrop(popup, "Dim");
        auto& panel = kit::Panel(popup, "Panel", kit::Place::At({0, 0}, {700, 500}));
        kit::Label(panel, "Title", "Play?", kit::Place::Anchored(kit::kTop, {0, -60}, {600, 80}), 48);
        kit::Button(panel, "Play", "PLAY", kit::Place::At({0, -120}, kit::look::kButton), kit::look::kGo,
                    [&] { ++plays; });
    }
    h.Frame();
    EXPECT_TRUE(harness::Click(h, "Canvas/Popup/Panel/Play"));
    EXPECT_EQ(plays, 1);
    // Click reports false when the button cannot be reached, and the counter confirms that its
    // action did not run.
    EXPECT_FALSE(harness::Click(h, "Canvas/Behind")) << "the backdrop covers it";
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(harness::Text(h, "Canvas/Popup/Panel/Play/Text"), "PLAY");
}
