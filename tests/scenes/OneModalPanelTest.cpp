// Random play over every scene (fixed seeds): taps on whatever can be tapped, taps anywhere,
// arrows, Enter and Escape. After every frame at most one panel darkens the screen: two visible
// full-screen backdrops at once would be a dialog drawn over another (a result panel over the pause
// panel, the all-clear over the mission panel).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"

namespace {

namespace ui = engine::ui;

/// Paths of the visible full-screen backdrops that catch taps (what a modal panel lays over the screen).
std::vector<std::string> VisibleBackdrops(harness::Harness& h) {
    std::vector<std::string> out;
    const engine::Vec2 screen = h.engine().GetSystem<engine::Input>().screenSize();
    auto& es = ui::EventSystem::Get();
    es.LayoutAll();
    for (ui::Graphic* g : es.graphics()) {
        auto* img = dynamic_cast<ui::Image*>(g);
        if (!img || !img->raycastTarget || !img->isActiveAndEnabled()) continue;
        if (img->color.a < 0.05f || ui::CanvasGroup::Alpha(img->gameObject()) < 0.01f) continue;
        const ui::Rect r = img->rectTransform().ScreenRect();
        if (r.min.x > 1 || r.min.y > 1 || r.max.x < screen.x - 1 || r.max.y < screen.y - 1) continue;
        // A screen's own background sits under everything; a backdrop is over some of the screen.
        if (img->gameObject().name == "Background") continue;
        out.push_back(harness::PathOf(img->gameObject()));
    }
    return out;
}

struct Case {
    const char* scene;
    unsigned seed;
};

class OneModalPanel : public ::testing::TestWithParam<Case> {};

TEST_P(OneModalPanel, NeverTwoPanelsOverTheScreenAtOnce) {
    const Case c = GetParam();
    harness::Harness h;
    velmorin::RegisterScenes(h.engine());
    h.store().SetInt("SelectedLevelIndex", static_cast<int>(c.seed % 6));
    h.engine().scenes().LoadScene(c.scene);
    h.Frames(2);
    std::mt19937 rng(c.seed);
    auto& in = h.engine().GetSystem<engine::Input>();
    int worst = 0;
    std::string where;
    for (int step = 0; step < 400; ++step) {
        const int pick = static_cast<int>(rng() % 10);
        auto& es = ui::EventSystem::Get();
        if (pick < 6) {  // a button a player could tap
            std::vector<ui::Selectable*> open;
            for (ui::Selectable* s : es.selectables())
                if (es.Reachable(*s)) open.push_back(s);
            if (!open.empty()) harness::Tap(h, open[rng() % open.size()]->rectTransform().ScreenRect().center());
        } else if (pick < 8) {
            const engine::Vec2 screen = in.screenSize();
            harness::Tap(h, static_cast<float>(rng() % static_cast<unsigned>(screen.x)),
                         static_cast<float>(rng() % static_cast<unsigned>(screen.y)));
        } else {
            const engine::Key keys[] = {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down,
                                        engine::Key::Enter, engine::Key::Escape};
            harness::PressKey(h, keys[rng() % 6]);
        }
        for (int f = 0; f < 10; ++f) {
            h.Frame();
            const auto shown = VisibleBackdrops(h);
            if (static_cast<int>(shown.size()) > worst) {
                worst = static_cast<int>(shown.size());
                where = h.engine().scenes().activeSceneName() + ":";
                for (const auto& p : shown) where += " " + p;
            }
        }
    }
    EXPECT_LE(worst, 1) << "panels over one another in " << where;
}

INSTANTIATE_TEST_SUITE_P(Scenes, OneModalPanel,
                         ::testing::Values(Case{"MainMenuVelmorin", 1}, Case{"MainMenuVelmorin", 2},
                                           Case{"SelectionVelmorin", 3}, Case{"Player_selection", 4},
                                           Case{"PoliceCarTransportGameplay", 5}, Case{"PoliceCarTransportGameplay", 6},
                                           Case{"PoliceCarTransportGameplay", 7}, Case{"GameStart", 8}, Case{"AdsConsentFirst", 9}),
                         [](const auto& c) { return std::string(c.param.scene) + "_" + std::to_string(c.param.seed); });

}  // namespace
