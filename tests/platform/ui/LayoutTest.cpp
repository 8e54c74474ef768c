/*
 * Pins down where rectangles end up on screen under a changing screen size, a canvas scale factor,
 * and nested or moved transforms. A test sets anchors, pivots, offsets or transforms, reads
 * ScreenRect and compares it with pixels worked out by hand. Screen pixels count from the bottom
 * left, anchored positions from the anchor point. At 1280 by 720 the canvas scale is 1, so a
 * layout unit is one pixel there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiWorld.h"

using namespace uitest;

namespace {

// Compares edge by edge, so a failure names the edge that is off as well as the case.
void ExpectRect(const ui::Rect& got, const ui::Rect& want, const std::string& where, float tol = 0.01f) {
    EXPECT_NEAR(got.min.x, want.min.x, tol) << where << " min.x";
    EXPECT_NEAR(got.min.y, want.min.y, tol) << where << " min.y";
    EXPECT_NEAR(got.max.x, want.max.x, tol) << where << " max.x";
    EXPECT_NEAR(got.max.y, want.max.y, tol) << where << " max.y";
}

}  // namespace

TEST(UiLayout, AnchoredRectsFollowTheScreenSize) {
    struct Case {
        const char* name;
        // size is added to the span between the anchors. With equal anchors it is the plain size;
        // on a stretched axis it is a difference, so -40 on a span of 1280 gives a width of 1240.
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        bool insets;  // pos / size are offsetMin / offsetMax instead
        ui::Rect at1280, at1600;
    };
    // For the top-right box the pivot lands at (1280 - 20, 720 - 20) = (1260, 700), and a size of
    // 100 by 50 puts the lower corner at (1160, 650). With insets, the right edge is 1280 - 30 =
    // 1250 and the top 720 - 40 = 680.
    const Case cases[] = {
        {"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, false,
         {{540, 310}, {740, 410}}, {{700, 310}, {900, 410}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}, false,
         {{1160, 650}, {1260, 700}}, {{1480, 650}, {1580, 700}}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}, false,
         {{10, 10}, {60, 60}}, {{10, 10}, {60, 60}}},
        {"bar stretched along the bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {-40, 80}, false,
         {{20, 0}, {1260, 80}}, {{20, 0}, {1580, 80}}},
        {"full stretch with insets", {0, 0}, {1, 1}, {.5f, .5f}, {10, 20}, {-30, -40}, true,
         {{10, 20}, {1250, 680}}, {{10, 20}, {1570, 680}}},
        {"hanging from the top centre", {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -10}, {300, 60}, false,
         {{490, 650}, {790, 710}}, {{650, 650}, {950, 710}}},
    };
    UiWorld w;
    // Both screens are 720 high, so the scale stays 1 and the wider one moves anchors without
    // enlarging the boxes.
    w.canvas->GetComponent<ui::Canvas>()->matchWidthOrHeight = 1.f;  // scale with the height
    // Everything sits in a panel that stretches over the canvas, one level below it.
    GameObject& panel = w.Box("Panel", nullptr, {0, 0}, {0, 0}, false);
    ui::RectOf(panel).SetAnchors({0, 0}, {1, 1});
    std::vector<ui::RectTransform*> rects;
    for (const Case& c : cases) {
        auto& rt = ui::RectOf(w.Box(c.name, &panel, {0, 0}, {100, 100}));
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        if (c.insets) {
            rt.SetOffsetMin(c.pos);
            rt.SetOffsetMax(c.size);
        } else {
            rt.SetSizeDelta(c.size);
            rt.SetAnchoredPosition(c.pos);
        }
        // Kept in the order of cases, because the loops below pair the two by index.
        rects.push_back(&rt);
    }
    w.h.Frame();
    for (size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->ScreenRect(), cases[i].at1280, std::string(cases[i].name) + " at 1280x720");

    w.in.QueueScreenSize(1600, 720);
    w.h.Frame();
    for (size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->ScreenRect(), cases[i].at1600, std::string(cases[i].name) + " at 1600x720");
    // The layout values themselves are untouched by the resize.
    EXPECT_EQ(rects[1]->anchoredPosition(), Vec2(-20, -20));
    EXPECT_EQ(rects[4]->offsetMin(), Vec2(10, 20));
}

TEST(UiLayout, ScalerPicksTheScaleFactor) {
    struct Case {
        int w, h;
        ui::ScaleMode mode;
        float match;
        float expected;
    };
    // At 1600 by 720 the ratios to 1280 by 720 are 1.25 and 1. Match 0 takes the width, 1 the
    // height, and 0.5 their geometric mean, about 1.118 and not the plain average of 1.125.
    const Case cases[] = {
        {1280, 720, ui::ScaleMode::ScaleWithScreenSize, 0.5f, 1.f},
        {1920, 1080, ui::ScaleMode::ScaleWithScreenSize, 0.5f, 1.5f},
        {1600, 720, ui::ScaleMode::ScaleWithScreenSize, 0.f, 1.25f},
        {1600, 720, ui::ScaleMode::ScaleWithScreenSize, 1.f, 1.f},
        {1600, 720, ui::ScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(1.25f)},
        {640, 360, ui::ScaleMode::ScaleWithScreenSize, 0.5f, 0.5f},
        {1920, 1080, ui::ScaleMode::ConstantPixelSize, 0.5f, 2.f},
    };
    for (const Case& c : cases) {
        UiWorld w;
        auto* canvas = w.canvas->GetComponent<ui::Canvas>();
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        // Set in every row, so the ScaleWithScreenSize rows also show that they ignore it.
        canvas->scaleFactor = 2.f;
        auto& box = ui::RectOf(w.Box("Box", nullptr, {0, 0}, {200, 100}));
        harness::SetScreenSize(w.h, c.w, c.h);
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4) << where;
        const ui::Rect r = box.ScreenRect();  // brought up to date without waiting for a frame
        EXPECT_NEAR(r.width(), 200 * c.expected, 1e-2) << where;
        EXPECT_NEAR(r.height(), 100 * c.expected, 1e-2) << where;
        EXPECT_NEAR(r.center().x, c.w / 2.f, 1e-2) << where;
        EXPECT_NEAR(r.center().y, c.h / 2.f, 1e-2) << where;
    }
}

TEST(UiLayout, ScaleNestingAndTransformMovesAgree) {
    UiWorld w;
    // The panel's centre is (640 + 100, 360 + 50) = (740, 410) and the child's is 100 to the left,
    // at (640, 410). No frame runs in this test, so a ScreenRect read has to bring the layout up
    // to date itself.
    GameObject& panel = w.Box("Panel", nullptr, {100, 50}, {400, 300});
    GameObject& child = w.Box("Child", &panel, {-100, 0}, {100, 40});
    auto& pr = ui::RectOf(panel);
    auto& cr = ui::RectOf(child);
    ExpectRect(cr.ScreenRect(), {{590, 390}, {690, 430}}, "child of an offset panel");

    // A pulse on the panel scales it and its children about the panel's pivot.
    panel.transform().localScale = engine::Vec3(2.f, 2.f, 1.f);
    // Doubled about (740, 410), the panel's half size becomes 400 by 300. The child's offset grows
    // from -100 to -200, which puts its centre at x = 540.
    ExpectRect(pr.ScreenRect(), {{340, 110}, {1140, 710}}, "scaled panel");
    ExpectRect(cr.ScreenRect(), {{440, 370}, {640, 450}}, "child of the scaled panel");
    panel.transform().localScale = engine::Vec3(1.f);

    // A coin flying to a screen point moves the transform; the layout reads it back.
    child.transform().SetPosition({100, 200, 0});
    EXPECT_NEAR(cr.ScreenRect().center().x, 100, 1e-3);
    EXPECT_NEAR(cr.ScreenRect().center().y, 200, 1e-3);
    EXPECT_NEAR(cr.anchoredPosition().x, 100 - 740, 1e-3);
    EXPECT_NEAR(cr.anchoredPosition().y, 200 - 410, 1e-3);

    // Resizing the panel keeps the child's anchored position: centred anchors do not move it.
    pr.SetSizeDelta({600, 300});
    EXPECT_NEAR(cr.ScreenRect().center().x, 100, 1e-3);
    // A corner anchor follows the panel's edge.
    cr.SetAnchors({1, 1}, {1, 1});
    cr.SetAnchoredPosition({0, 0});
    // 740 is the panel's centre and 300 half its new width; the child's centre sits right on the
    // corner.
    EXPECT_NEAR(cr.ScreenRect().center().x, 740 + 300, 1e-3);
    pr.SetSizeDelta({400, 300});
    EXPECT_NEAR(cr.ScreenRect().center().x, 740 + 200, 1e-3);

    // An object its builder placed before giving it a rectangle keeps that place.
    GameObject& placed = w.e.CreateObject("Placed", w.canvas);
    placed.transform().localPosition = engine::Vec3(100, 50, 0);
    EXPECT_EQ(ui::RectOf(placed).anchoredPosition(), Vec2(100, 50));
    EXPECT_EQ(ui::RectOf(placed).ScreenRect().center(), Vec2(740, 410));

    // Re-parenting keeps the place on screen.
    const Vec2 before = cr.ScreenRect().center();
    child.transform().SetParent(&w.canvas->transform());
    EXPECT_NEAR(cr.ScreenRect().center().x, before.x, 1e-3);
    EXPECT_NEAR(cr.ScreenRect().center().y, before.y, 1e-3);
    // The anchors stay at (1, 1) but now refer to the canvas, so the stored x changes from 0 to
    // 940 - 1280 = -340 to hold the same screen point.
    EXPECT_NEAR(cr.anchoredPosition().x, before.x - 1280, 1e-3) << "now anchored to the canvas's top-right";
}
