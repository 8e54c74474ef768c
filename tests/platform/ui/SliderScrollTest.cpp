#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiWorld.h"

using namespace uitest;

namespace {

// A 400x40 slider centred on the screen (x 440..840), 0..10, with a fill bar.
struct SliderWorld : UiWorld {
    ui::Slider* slider = nullptr;
    ui::RectTransform* fill = nullptr;
    std::vector<float> changes;
    SliderWorld() {
        GameObject& o = Box("Volume", nullptr, {0, 0}, {400, 40});
        GameObject& f = Box("Fill", &o, {0, 0}, {0, 0});
        fill = &ui::RectOf(f);
        f.GetComponent<ui::Image>()->raycastTarget = false;
        slider = &o.AddComponent<ui::Slider>();
        slider->SetMaxValue(10.f);
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

}  // namespace

TEST(UiSlider, DragSetsTheValueAlongTheBarAndClamps) {
    SliderWorld w;
    harness::Tap(w.h, 640, 360);
    EXPECT_FLOAT_EQ(w.slider->value(), 5.f);
    EXPECT_FLOAT_EQ(w.fill->anchorMax().x, 0.5f) << "the fill bar shows the value";
    EXPECT_FLOAT_EQ(w.fill->ScreenRect().max.x, 640.f);

    harness::Drag(w.h, {640, 360}, {1000, 300}, 6);  // past the right end, and off the bar
    EXPECT_FLOAT_EQ(w.slider->value(), 10.f);
    harness::Drag(w.h, {840, 360}, {100, 360}, 3);
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f);
    EXPECT_EQ(w.changes.back(), 0.f);

    const size_t n = w.changes.size();
    harness::Tap(w.h, 300, 360);  // beside the bar: nothing
    harness::Drag(w.h, {440, 360}, {430, 360}, 3);  // already at 0: no change, no notice
    EXPECT_EQ(w.changes.size(), n);

    w.slider->interactable = false;
    harness::Tap(w.h, 740, 360);
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f);
}

TEST(UiSlider, ValuesAreClampedAndRounded) {
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    const Case cases[] = {{-5.f, false, 0.f}, {15.f, false, 10.f}, {3.25f, false, 3.25f},
                          {3.6f, true, 4.f},  {9.7f, true, 10.f},  {-0.4f, true, 0.f}};
    for (const Case& c : cases) {
        SliderWorld w;
        w.slider->SetWholeNumbers(c.whole);
        w.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(w.slider->value(), c.expected) << c.set << (c.whole ? " whole" : "");
    }
    SliderWorld w;
    w.slider->SetValue(8.f);
    w.slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(w.slider->value(), 8.f);
    EXPECT_EQ(w.h.Warnings("not a number"), 1);
    w.slider->SetMaxValue(5.f);  // shrinking the range pulls the value in, and says so
    EXPECT_FLOAT_EQ(w.slider->value(), 5.f);
    EXPECT_EQ(w.changes, (std::vector<float>{8.f, 5.f}));
    w.slider->SetValueWithoutNotify(1.f);
    EXPECT_EQ(w.changes.size(), 2u);
    EXPECT_FLOAT_EQ(w.fill->anchorMax().x, 0.2f);
}

namespace {

// A sideways list: a 1000x200 window centred on the screen (x 140..1140) over 26 slides of 100
// units, each a button.
struct ListWorld : UiWorld {
    ui::ScrollRect* scroll = nullptr;
    ui::RectTransform* content = nullptr;
    std::vector<int> clicks = std::vector<int>(26, 0);
    ListWorld() {
        GameObject& view = Box("Levels", nullptr, {0, 0}, {1000, 200});
        view.AddComponent<ui::RectMask>();
        GameObject& c = Box("Content", &view, {0, 0}, {2600, 200}, false);
        content = &ui::RectOf(c);
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        for (int i = 0; i < 26; ++i) {
            ui::Button& b = MakeButton("Slide" + std::to_string(i), &c, {0, 0}, {90, 180}, &clicks[i]);
            b.rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
            b.rectTransform().SetAnchoredPosition({50.f + 100.f * i, 0});
        }
        scroll = &view.AddComponent<ui::ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
    }
    float left() const { return content->ScreenRect().min.x; }
};

}  // namespace

TEST(UiScroll, NormalizedPositionMapsToTheContentEnds) {
    ListWorld w;
    EXPECT_FLOAT_EQ(w.scroll->horizontalNormalizedPosition(), 0.f);
    EXPECT_FLOAT_EQ(w.left(), 140.f);
    struct Case {
        float set, expected, left;
    };
    // 1600 pixels of travel: the content's left edge goes from 140 to 140 - 1600.
    const Case cases[] = {{5.f / 26.f, 5.f / 26.f, 140.f - 1600.f * 5.f / 26.f},
                          {1.f, 1.f, -1460.f},
                          {2.f, 1.f, -1460.f},
                          {-1.f, 0.f, 140.f},
                          {0.5f, 0.5f, -660.f}};
    for (const Case& c : cases) {
        w.scroll->SetHorizontalNormalizedPosition(c.set);
        EXPECT_NEAR(w.scroll->horizontalNormalizedPosition(), c.expected, 1e-5) << c.set;
        EXPECT_NEAR(w.left(), c.left, 1e-2) << c.set;
    }
    // The same holds on a bigger screen, where the canvas is scaled.
    harness::SetScreenSize(w.h, 1920, 1080);
    EXPECT_NEAR(w.scroll->horizontalNormalizedPosition(), 0.5f, 1e-5);
    w.scroll->SetHorizontalNormalizedPosition(1.f);
    EXPECT_NEAR(w.content->ScreenRect().max.x, 960.f + 500.f * 1.5f, 1e-2);
}

TEST(UiScroll, DragScrollsTheListAndDoesNotClickTheSlide) {
    ListWorld w;
    w.scroll->inertia = false;
    harness::Drag(w.h, {690, 360}, {390, 360}, 10);  // starts on slide 5
    EXPECT_NEAR(w.left(), 140.f - 300.f, 1e-2);
    EXPECT_NEAR(w.scroll->horizontalNormalizedPosition(), 300.f / 1600.f, 1e-5);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(w.clicks[i], 0) << "slide " << i;

    // A short wobble below the drag threshold is still a tap.
    harness::Drag(w.h, {690, 360}, {694, 362}, 3);
    EXPECT_EQ(w.clicks[8], 1) << "slide 8 is under x 690 now";
    EXPECT_TRUE(harness::Click(w.h, "Canvas/Levels/Content/Slide9"));
    EXPECT_EQ(w.clicks[9], 1);

    // The wheel scrolls the list under the mouse: toward the right end when turned toward the user.
    w.scroll->SetHorizontalNormalizedPosition(0.5f);
    w.in.QueueMouseMove({640, 360});
    w.in.QueueMouseWheel({0, -1});
    w.h.Frame();
    EXPECT_NEAR(w.scroll->horizontalNormalizedPosition(), 0.5f + 20.f / 1600.f, 1e-5);
    w.in.QueueMouseMove({640, 600});  // away from the list: nothing scrolls
    w.in.QueueMouseWheel({0, -1});
    w.h.Frame();
    EXPECT_NEAR(w.scroll->horizontalNormalizedPosition(), 0.5f + 20.f / 1600.f, 1e-5);

    // Slides outside the window take no taps, even where they are on screen.
    w.scroll->SetHorizontalNormalizedPosition(0.f);
    harness::Tap(w.h, 1190, 360);  // slide 10 sits at x 1140..1240, past the window's edge
    EXPECT_EQ(w.clicks[10], 0);
    EXPECT_FALSE(w.es().IsPointerOverUI()) << "nothing there catches the pointer";
}

TEST(UiScroll, InertiaElasticEndsAndPages) {
    {
        ListWorld w;  // a flick keeps going after the finger lifts, slows down and stops
        harness::Drag(w.h, {900, 360}, {700, 360}, 4);
        const float atRelease = w.left();
        w.h.Frames(5);
        EXPECT_LT(w.left(), atRelease - 20.f) << "coasts on";
        ASSERT_TRUE(w.h.RunUntil([&] { return w.scroll->velocity() == Vec2(0.f); }, 10.0));
        const float stopped = w.left();
        w.h.Frames(10);
        EXPECT_EQ(w.left(), stopped);
        EXPECT_GE(w.scroll->horizontalNormalizedPosition(), 0.f);
        EXPECT_LE(w.scroll->horizontalNormalizedPosition(), 1.f);
    }
    {
        ListWorld w;  // pulling past the left end stretches a little, then springs back
        w.in.QueueMouseMove({400, 360});
        w.in.QueueMouseButton(engine::MouseButton::Left, true);
        w.h.Frame();
        w.in.QueueMouseMove({800, 360});
        w.h.Frame();
        EXPECT_GT(w.left(), 140.f);
        EXPECT_LT(w.left(), 140.f + 400.f) << "the over-pull is damped";
        w.in.QueueMouseButton(engine::MouseButton::Left, false);
        ASSERT_TRUE(w.h.RunUntil([&] { return std::fabs(w.left() - 140.f) < 0.01f; }, 1.0)) << w.left();
        w.h.Frames(5);
        EXPECT_NEAR(w.left(), 140.f, 0.01f);
    }
    {
        ListWorld w;  // clamped: no over-pull at all
        w.scroll->movementType = ui::MovementType::Clamped;
        harness::Drag(w.h, {400, 360}, {800, 360}, 4);
        EXPECT_FLOAT_EQ(w.left(), 140.f);
    }
    {
        ListWorld w;  // pages of one slide: a slow drag of 1.3 slides settles on slide 1
        w.scroll->snapToPage = true;
        w.scroll->pageSize = {100.f, 0.f};
        harness::Drag(w.h, {900, 360}, {770, 360}, 60);
        ASSERT_TRUE(w.h.RunUntil([&] { return std::fabs(w.left() - 40.f) < 0.01f; }, 2.0)) << w.left();
        // A quick flick of 0.4 slides moves on one page, where a slow one would fall back.
        harness::Drag(w.h, {900, 360}, {860, 360}, 1);
        ASSERT_TRUE(w.h.RunUntil([&] { return std::fabs(w.left() + 60.f) < 0.01f; }, 2.0)) << w.left();
        w.h.Frames(10);
        EXPECT_NEAR(w.left(), -60.f, 0.01f);
    }
}
