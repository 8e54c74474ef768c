// Every interface icon in a real window at a small, a middle and a large size: each is drawn where
// its image stands (not blank, not a filled box) and keeps the same share of ink at every size, so
// the shape scales instead of blurring away or breaking up.
#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "WindowFixture.h"
#include "platform/desktop/IconFields.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Icons.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

namespace ui = engine::ui;
using desktoptest::CountPixels;

struct IconTest : desktoptest::WindowTest {};

bool Inked(const uint8_t* p) { return p[0] > 128 && p[1] > 128 && p[2] > 128; }

// The share of the icon's box its field marks as inside.
double FieldInk(int icon) {
    const auto field = ui::IconField(icon, 96);
    int in = 0;
    for (uint8_t v : field) in += v > 128;
    return static_cast<double>(in) / field.size();
}

// The fields drawn on the workers at start-up are each icon's own, in the icons' order.
TEST(IconFields, PreparedFieldsAreEachIconsOwn) {
    constexpr int kSize = 40;
    desktop::PrepareIconFields(kSize);
    desktop::PrepareIconFields(kSize);  // a second start is the same preparation
    const auto& fields = desktop::IconFields(kSize);
    ASSERT_EQ(fields.size(), ui::IconNames().size());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i], ui::IconField(static_cast<int>(i), kSize)) << ui::IconNames()[i];
    EXPECT_EQ(&desktop::IconFields(kSize), &fields);
}

TEST_F(IconTest, EveryIconRendersAtThreeSizes) {
    const auto& names = ui::IconNames();
    ASSERT_GE(names.size(), 30u);
    engine::Engine& e = h.engine();
    engine::GameObject& root = e.CreateObject("Icons");
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.scaleMode = ui::ScaleMode::ConstantPixelSize;
    auto& bg = root.AddComponent<ui::Image>();
    bg.color = {0, 0, 0, 1};
    ui::RectOf(root);

    for (const float side : {22.f, 56.f, 120.f}) {
        // A grid of the icons, white on black, with a gap between boxes.
        std::vector<ui::Image*> images;
        const int perRow = static_cast<int>(1260 / (side + 8));
        for (size_t i = 0; i < names.size(); ++i) {
            engine::GameObject& o = e.CreateObject(names[i], &root);
            auto& rt = ui::RectOf(o);
            rt.SetAnchors({0, 1}, {0, 1});
            rt.SetPivot({0, 1});
            rt.SetSizeDelta({side, side});
            const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
            rt.SetAnchoredPosition({10 + col * (side + 8), -10 - row * (side + 8)});
            auto& img = o.AddComponent<ui::Image>();
            img.sprite = "icon:" + names[i];
            images.push_back(&img);
        }
        const float rows = std::ceil(static_cast<float>(names.size()) / perRow);
        if (10 + rows * (side + 8) > 720) {
            ADD_FAILURE() << "the grid at " << side << " px does not fit the window";
            continue;
        }
        Frames(2);
        const desktop::Image& img = game->lastFrame();
        desktoptest::KeepPicture(img, "icons_" + std::to_string(static_cast<int>(side)), h.dataDir());
        for (size_t i = 0; i < images.size(); ++i) {
            const ui::Rect r = images[i]->rectTransform().ScreenRect();
            const double area = r.width() * r.height();
            const double ink = CountPixels(img, r.min.x, r.min.y, r.max.x, r.max.y, Inked) / area;
            const double expected = FieldInk(static_cast<int>(i));
            EXPECT_GT(ink, 0.05) << names[i] << " at " << side << " px is blank";
            EXPECT_LT(ink, 0.8) << names[i] << " at " << side << " px is a filled box";
            // Small sizes lose thin strokes to anti-aliasing; the share stays close all the same.
            EXPECT_NEAR(ink, expected, side < 30 ? 0.12 : 0.05) << names[i] << " at " << side << " px";
        }
        for (ui::Image* i : images) e.DestroyImmediate(&i->gameObject());
    }
}

}  // namespace
