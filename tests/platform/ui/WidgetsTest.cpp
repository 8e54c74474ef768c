/*
 * Checks two UI widgets against values worked out by hand. Rich text goes through the parser and
 * comes back as runs, which are flattened to strings for comparison. The image half sets fill
 * amounts and reads back the clamped value, the filled part of the rectangle and the alpha it is
 * drawn with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiWorld.h"

using namespace uitest;

TEST(UiText, RichTextTagsStayInTheTextAndParseIntoRuns) {
    UiWorld w;
    GameObject& o = w.Box("Loading", nullptr, {0, 0}, {300, 80}, false);
    auto& t = o.AddComponent<ui::Text>();
    t.fontSize = 30;
    t.text = "<size=55>42%</size>";
    EXPECT_EQ(harness::Text(w.h, "Canvas/Loading"), "<size=55>42%</size>");
    EXPECT_EQ(t.PlainText(), "42%");
    t.richText = false;
    EXPECT_EQ(t.PlainText(), "<size=55>42%</size>");

    struct Case {
        const char* text;
        std::vector<std::string> runs;  // text|size|bold
    };
    // Flattens each run to one string, so a bold 5 at size 30 becomes "5|30|b" and a mismatch
    // prints readably.
    auto describe = [](const std::vector<ui::TextRun>& runs) {
        std::vector<std::string> out;
        for (const auto& r : runs) out.push_back(r.text + "|" + std::to_string(r.size) + (r.bold ? "|b" : ""));
        return out;
    };
    // Untagged text takes the size passed in, 30, and a closing tag returns to it: the slash
    // between the two sized numbers is 30 again.
    const Case cases[] = {
        {"Level <b>5</b> done", {"Level |30", "5|30|b", " done|30"}},
        {"<size=55>1</size>/<size=20>3</size>", {"1|55", "/|30", "3|20"}},
        {"<b><size=40>Go</size></b>!", {"Go|40|b", "!|30"}},
        {"a < b > c", {"a < b > c|30"}},        // not tags
        {"<size=big>x</size>", {"<size=big>x</size>|30"}},  // a broken tag shows as typed
        {"</b>odd", {"</b>odd|30"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(ui::ParseRichText(c.text, 30, engine::Color::White())), c.runs) << c.text;

    // Eight hex digits carry alpha last: 80 is 128, so alpha is 128/255, about 0.5.
    const auto coloured = ui::ParseRichText("<color=#FF000080>!</color>", 30, engine::Color::White());
    // Must stop the test here, as indexing an empty result below would be undefined.
    ASSERT_EQ(coloured.size(), 1u);
    EXPECT_EQ(coloured[0].color, (engine::Color{1.f, 0.f, 0.f, 128.f / 255.f}));
}

TEST(UiImage, FillAmountIsClampedForProgressBars) {
    UiWorld w;
    auto& img = *w.Box("Progress", nullptr, {0, 0}, {200, 20}).GetComponent<ui::Image>();
    img.type = ui::ImageType::Filled;
    struct Case {
        float set, expected;
    };
    for (const Case c : {Case{0.25f, 0.25f}, Case{1.7f, 1.f}, Case{-0.2f, 0.f}})
    {
        img.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.expected) << c.set;
    }
    img.SetFillAmount(0.4f);
    // NaN has no place in the range to clamp to, so the setter keeps the previous 0.4 and warns
    // once.
    img.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.4f);
    EXPECT_EQ(w.h.Warnings("fill amount of 'Progress'"), 1);
    // Corners are fractions of the image: 0.4 filled from the left spans x 0 to 0.4, from the
    // right 0.6 to 1.
    EXPECT_EQ(img.FilledFraction(), (ui::Rect{{0, 0}, {0.4f, 1}}));
    img.fillOrigin = static_cast<int>(ui::OriginHorizontal::Right);
    EXPECT_EQ(img.FilledFraction(), (ui::Rect{{0.6f, 0}, {1, 1}}));

    // Colour and canvas-group alpha multiply for drawing; a cleared start button draws nothing.
    img.color = {0, 0, 0, 0};
    EXPECT_EQ(img.DrawColor().a, 0.f);
    img.color = engine::Color::White();
    w.canvas->AddComponent<ui::CanvasGroup>().alpha = 0.5f;
    EXPECT_FLOAT_EQ(img.DrawColor().a, 0.5f);
}
