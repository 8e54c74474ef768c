// Interface text with the real font (SDL2_ttf, no window needed): glyphs sit on the baseline the
// font reports, and the layout wraps, aligns, sizes tags, fits and truncates as the player expects.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/desktop/TextLayout.h"

namespace {

using desktop::TextAnchor;
using desktop::TextResult;
using desktop::TextStyle;

// Holds the fonts and the glyph store that the tests share. Without the font files each test is
// skipped rather than failed, so a run with skips says nothing about the layout.
struct TextFixture : ::testing::Test {
    void SetUp() override {
        std::string error;
        if (!fonts.Init(desktop::kDefaultFontPath, desktop::kDefaultBoldFontPath, &error))
            GTEST_SKIP() << "no interface font: " << error;
    }
    // Each box has its corner at (100, 50) rather than at zero, so a layout that ignored the box's
    // position would miss the expected edges, which are 100 + w across and 50 + h up.
    TextResult Layout(const std::string& text, TextStyle st, float w, float h) {
        TextResult r;
        desktop::LayoutText(atlas, fonts, text, st, 100, 50, w, h, r);
        return r;
    }
    // Compares glyph quads, not line heights, so it follows the size the glyphs were drawn at; no
    // quads gives 0.
    static float Tallest(const TextResult& r) {
        float t = 0;
        for (const auto& q : r.quads) t = std::max(t, q.y1 - q.y0);
        return t;
    }
    // Must stay declared before the atlas, which is built from a reference to it.
    desktop::FontLibrary fonts;
    desktop::GlyphAtlas atlas{fonts};  // no GL texture: glyphs are measured and placed only
};

TEST_F(TextFixture, GlyphsSitWhereTheFontMetricsPutThem) {
    // H stands on the baseline while g and j hang below it, so bottom edges on and under the line
    // are both covered.
    for (uint32_t cp : {U'H', U'g', U'j', U'W', U'%'}) {
        TTF_Font* f = fonts.Get(48, false);
        int minx, maxx, miny, maxy, adv;
        ASSERT_EQ(TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv), 0);
        const desktop::GlyphInfo* g = atlas.Get(cp, 48, false);
        ASSERT_NE(g, nullptr);
        // The rasterized ink agrees with the outline's box within the anti-aliasing pixel.
        EXPECT_NEAR(g->top, maxy, 1.5) << char(cp);
        // The top counts upward from the baseline and the height runs down from it, so a top of 26
        // with a height of 36 puts the bottom at -10.
        EXPECT_NEAR(g->top - g->h, miny, 1.5) << char(cp);
        EXPECT_NEAR(g->left, minx, 1.5) << char(cp);
        EXPECT_EQ(g->advance, adv);
    }
    EXPECT_EQ(atlas.Get(U' ', 48, false)->w, 0) << "a space has no ink";
    // These are pointers, so equality means the second call returned the stored glyph.
    EXPECT_EQ(atlas.Get(U'H', 48, false), atlas.Get(U'H', 48, false)) << "rasterized once";
}

TEST_F(TextFixture, LayoutCases) {
    TextStyle base;
    base.size = 20;
    struct Case {
        const char* name;
        std::string text;
        TextAnchor anchor;
        float w, h;
        bool wrap, truncate;
        int lines;  // negative: at least -lines
    };
    const Case cases[] = {
        {"one line", "Ready to drive?", TextAnchor::UpperLeft, 400, 100, true, false, 1},
        {"wraps at spaces", "one two three four five six", TextAnchor::UpperLeft, 120, 400, true, false, 3},
        {"runs on without wrapping", "one two three four five six", TextAnchor::UpperLeft, 120, 400, false, false, 1},
        {"newline", "first\nsecond", TextAnchor::MiddleCenter, 400, 100, true, false, 2},
        {"long word breaks inside", "Supercalifragilisticexpialidocious", TextAnchor::UpperLeft, 90, 400, true, false, -4},
        {"truncated to the box", "a\nb\nc\nd\ne\nf", TextAnchor::UpperLeft, 100, 60, true, true, 2},
        {"first line kept even if too tall", "tall", TextAnchor::UpperLeft, 100, 5, true, true, 1},
    };
    for (const Case& c : cases) {
        TextStyle st = base;
        st.anchor = c.anchor;
        st.wrap = c.wrap;
        st.truncate = c.truncate;
        const TextResult r = Layout(c.text, st, c.w, c.h);
        // A count of -4 asks for four lines or more, because where a long word breaks depends on
        // the font's widths.
        if (c.lines >= 0) {
            EXPECT_EQ(r.lines, c.lines) << c.name;
        } else {
            EXPECT_GE(r.lines, -c.lines) << c.name;
        }
        // Unwrapped text may run past the right edge, so only wrapping cases are held to it.
        if (c.wrap)
            for (const auto& q : r.quads) { EXPECT_LE(q.x1, 100 + c.w + 1.5f) << c.name << ": ink stays inside the box"; }
        // The height test leaves out the box 5 high, whose single line is kept although it does
        // not fit.
        if (c.truncate && c.lines < 6 && c.h > 10) { EXPECT_TRUE(r.overflowed) << c.name; }
    }
}

TEST_F(TextFixture, AlignmentPlacesTheLinesInTheBox) {
    TextStyle st;
    st.size = 24;
    const float w = 400, h = 120;
    // The diagonal of the anchor grid meets each column and each row once.
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        st.anchor = a;
        const TextResult r = Layout("PLAY", st, w, h);
        const float cx = (r.minX + r.maxX) / 2, cy = (r.minY + r.maxY) / 2;
        // Relies on the anchors being numbered row by row in threes: 4 gives column 1 and row 1.
        // Reordering the enum would break this.
        const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
        if (col == 0) { EXPECT_NEAR(r.minX, 100, 1); }
        if (col == 1) { EXPECT_NEAR(cx, 100 + w / 2, 1.5); }
        if (col == 2) { EXPECT_NEAR(r.maxX, 100 + w, 1.5); }
        // Y grows upward, so the top row touches 50 + 120 = 170 and the bottom row touches 50.
        if (row == 0) { EXPECT_NEAR(r.maxY, 50 + h, 1); }
        if (row == 1) { EXPECT_NEAR(cy, 50 + h / 2, 1.5); }
        if (row == 2) { EXPECT_NEAR(r.minY, 50, 1.5); }
    }
}

TEST_F(TextFixture, RichTextSizeTagsAndBestFit) {
    TextStyle st;
    st.size = 30;
    st.scale = 1.5f;  // a canvas drawn at 1.5 pixels per unit
    const TextResult plain = Layout("75%", st, 600, 200);
    const TextResult tagged = Layout("<size=55>75%</size>", st, 600, 200);
    ASSERT_EQ(tagged.quads.size(), plain.quads.size()) << "the tags themselves are not drawn";
    // The canvas scale applies to both sizes and cancels out: 82.5 / 45 is still about 1.83. A tag
    // size left unscaled would give 55 / 45, about 1.22, and fail.
    EXPECT_NEAR(Tallest(tagged) / Tallest(plain), 55.0 / 30.0, 0.12);
    // Six characters of opening tag, two of text and seven of closing tag make 15.
    EXPECT_EQ(Layout("<wave>hi</wave>", st, 600, 200).quads.size(), 15u) << "unknown tags stay as typed";
    EXPECT_EQ(Layout("<b>hi</b>", st, 600, 200).quads.size(), 2u);

    TextStyle fit;
    fit.bestFit = true;
    fit.minSize = 8;
    fit.maxSize = 60;
    const TextResult shortText = Layout("OK", fit, 300, 100);
    EXPECT_EQ(shortText.size, 60) << "short text keeps the largest size";
    const TextResult longText = Layout("Watch a video to double your reward for this level", fit, 300, 100);
    // Long text has to shrink, but not below the minimum, and must end at a size that really fits
    // the box.
    EXPECT_LT(longText.size, 40);
    EXPECT_GE(longText.size, 8);
    EXPECT_FALSE(longText.overflowed);
    EXPECT_LE(longText.maxY - longText.minY, 100.5f);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // A hex escape takes in every hex digit after it, so the letter that follows must not be one;
    // z and y are fine, a to f would be swallowed.
    EXPECT_EQ(desktop::DecodeUtf8("a\xC3\xA9z"), std::u32string(U"a\u00E9z"));
    EXPECT_EQ(desktop::DecodeUtf8("\xE2\x82\xAC"), std::u32string(U"\u20AC"));
    EXPECT_EQ(desktop::DecodeUtf8("x\xFFy"), std::u32string(U"x\uFFFDy"));
    // Each rejected byte gives its own replacement character, so two bad bytes give two.
    EXPECT_EQ(desktop::DecodeUtf8("\xC0\x80"), std::u32string(U"\uFFFD\uFFFD")) << "overlong form";
    EXPECT_EQ(desktop::DecodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD")) << "cut short";
}

}  // namespace
