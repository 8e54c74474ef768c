// The front end on screens of every shape a player may have (square, portrait phone, a small old
// monitor, ultra-wide): on each screen of the way from the first launch into a level, every button
// that is not behind an open panel is whole on the screen and nothing covers it, and each panel's
// way out (the daily reward's Close once the day is claimed, the dialogs' answers) can be pressed.
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/FirstScene.h"
#include "scenes/GameScenes.h"

namespace {

namespace ui = engine::ui;

struct Shape {
    int w, h;
    const char* name;
};

bool FullScreenTarget(const engine::GameObject& o, engine::Vec2 screen) {
    const auto* img = o.GetComponent<ui::Image>();
    if (!img || !img->raycastTarget || !img->enabled() || !o.activeInHierarchy()) return false;
    const ui::Rect r = ui::RectOf(const_cast<engine::GameObject&>(o)).ScreenRect();
    return r.min.x <= 1 && r.min.y <= 1 && r.max.x >= screen.x - 1 && r.max.y >= screen.y - 1;
}

/// The nearest object from `o` up that is, or directly holds, a full-screen raycast target (an open
/// panel with its backdrop), or null.
const engine::GameObject* ModalLayer(const engine::GameObject* o, engine::Vec2 screen) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o->GetComponent<ui::Canvas>()) return nullptr;  // the screen itself is no panel
        if (FullScreenTarget(*o, screen)) return o;
        for (const engine::GameObject* child : o->transform().children())
            if (FullScreenTarget(*child, screen)) return o;
    }
    return nullptr;
}

bool Under(const engine::GameObject& o, const engine::GameObject* ancestor) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

/// Every button that shows (and is not behind an open panel) is on screen and is what a press at
/// its centre reaches. Returns how many buttons were checked.
int CheckScreen(harness::Harness& h, const std::string& where) {
    auto& es = ui::EventSystem::Get();
    es.LayoutAll();
    const engine::Vec2 screen = h.engine().GetSystem<engine::Input>().screenSize();
    int checked = 0;
    for (ui::Selectable* s : es.selectables()) {
        auto* b = dynamic_cast<ui::Button*>(s);
        if (!b || !b->isActiveAndEnabled() || !ui::CanvasGroup::Interactable(b->gameObject())) continue;
        if (ui::CanvasGroup::Alpha(b->gameObject()) < 0.05f) continue;  // faded out, on its way
        ui::Rect r = b->rectTransform().ScreenRect();
        if (r.width() <= 0 || r.height() <= 0) continue;
        // In a scrolling list only the part its window shows counts.
        bool clipped = false;
        for (const engine::Transform* t = b->transform().parent(); t; t = t->parent())
            if (t->gameObject().GetComponent<ui::RectMask>()) {
                const ui::Rect m = ui::RectOf(t->gameObject()).ScreenRect();
                if (!m.Contains(r.center())) clipped = true;
                r = r.Intersect(m);
            }
        if (clipped) continue;
        const ui::UiHit hit = es.HitAt(r.center());
        const engine::GameObject* top = hit.graphic ? ModalLayer(&hit.graphic->gameObject(), screen) : nullptr;
        if (top && !Under(b->gameObject(), top)) continue;  // behind an open panel, as it should be
        ++checked;
        const std::string path = harness::PathOf(b->gameObject());
        EXPECT_TRUE(r.min.x >= -1 && r.min.y >= -1 && r.max.x <= screen.x + 1 && r.max.y <= screen.y + 1)
            << where << ": " << path << " is cut off: (" << r.min.x << "," << r.min.y << ")-(" << r.max.x << ","
            << r.max.y << ") on " << screen.x << "x" << screen.y;
        // A control on the button (a card's lock) may take the press instead.
        const bool reached = hit.press == b || (hit.press && Under(hit.press->gameObject(), &b->gameObject()));
        EXPECT_TRUE(reached) << where << ": " << path << " is covered by "
                                << (hit.graphic ? harness::PathOf(hit.graphic->gameObject()) : std::string("nothing"));
    }
    return checked;
}

testing::AssertionResult ClickNamed(harness::Harness& h, const std::string& name) {
    engine::GameObject* o = h.engine().Find(name);
    if (!o) return testing::AssertionFailure() << "no active object named '" << name << "'";
    return harness::Click(h, harness::PathOf(*o));
}

bool InScene(harness::Harness& h, const std::string& scene, double maxSeconds) {
    return h.RunUntil([&] { return h.engine().scenes().activeSceneName() == scene; }, maxSeconds);
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, EveryScreenOnTheWayIntoALevelFitsAndItsButtonsCanBePressed) {
    const Shape shape = GetParam();
    harness::Harness h;
    auto& e = h.engine();
    harness::SetScreenSize(h, shape.w, shape.h);
    velmorin::RegisterScenes(e);
    e.scenes().LoadScene(0);
    h.Seconds(1);
    EXPECT_GT(CheckScreen(h, "privacy panel"), 0);
    ASSERT_TRUE(ClickNamed(h, "OkButton"));
    ASSERT_TRUE(InScene(h, "MainMenuVelmorin", 20));

    // The daily reward opens itself; claimed, its Close is still there to press.
    h.Seconds(1.5);
    EXPECT_GT(CheckScreen(h, "daily reward"), 0);
    ASSERT_TRUE(ClickNamed(h, "Day1"));
    h.Seconds(1.5);
    EXPECT_GT(CheckScreen(h, "daily reward, claimed"), 0);
    if (e.Find("DailyRewardPanel")) {
        ASSERT_TRUE(ClickNamed(h, "Close"));
    }
    h.Seconds(1);
    EXPECT_GE(CheckScreen(h, "main menu"), 6) << "play, rate us, more games, daily reward, quit, settings";

    // Each dialog of the menu, and its way out.
    struct Dialog {
        const char* open;
        const char* close;
    };
    for (const Dialog& d : {Dialog{"RateUs", "Close"}, Dialog{"Quit", "No"}, Dialog{"Settings", "Close"}}) {
        ASSERT_TRUE(ClickNamed(h, d.open)) << d.open;
        h.Seconds(1);
        EXPECT_GT(CheckScreen(h, std::string(d.open) + " dialog"), 0);
        engine::GameObject* panel = nullptr;
        for (engine::GameObject* o : e.AllObjects())
            if (o->name == d.close && o->activeInHierarchy() && o->GetComponent<ui::Button>()) panel = o;
        ASSERT_NE(panel, nullptr) << d.open << " has no " << d.close;
        ASSERT_TRUE(harness::Click(h, harness::PathOf(*panel)));
        h.Seconds(1);
    }

    ASSERT_TRUE(ClickNamed(h, "Play"));
    h.Seconds(1);
    EXPECT_GT(CheckScreen(h, "play panel"), 0);
    ASSERT_TRUE(ClickNamed(h, "Missions"));
    ASSERT_TRUE(InScene(h, "SelectionVelmorin", 8));
    h.Seconds(1);
    EXPECT_GE(CheckScreen(h, "mode cards"), 2);
    ASSERT_TRUE(ClickNamed(h, "Card0"));
    h.Seconds(1);
    EXPECT_GT(CheckScreen(h, "level list"), 0);
    engine::GameObject* level1 = e.Find("Level1");
    ASSERT_NE(level1, nullptr);
    const std::string slide = harness::PathOf(*level1) + "/Slide";
    const float width = static_cast<float>(shape.w);
    for (int swipe = 0; swipe < 40 && harness::ScreenCenter(h, slide).x < width * 0.1f; ++swipe) {
        const float y = harness::ScreenCenter(h, slide).y;
        harness::Drag(h, {width * 0.2f, y}, {width * 0.9f, y}, 8);
        h.Seconds(0.6);
    }
    ASSERT_TRUE(harness::Click(h, slide));
    ASSERT_TRUE(InScene(h, "Player_selection", 4));
    h.Seconds(1);
    EXPECT_GE(CheckScreen(h, "outfit screen"), 2);
    ASSERT_TRUE(ClickNamed(h, "Play"));
    ASSERT_TRUE(InScene(h, "PoliceCarTransportGameplay", 6));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{1280, 720, "wide"}, Shape{720, 720, "square"},
                                           Shape{1080, 1920, "portrait"}, Shape{800, 600, "small"},
                                           Shape{2520, 1080, "ultrawide"}, Shape{1024, 768, "fourThree"}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
