#pragma once
// Interface text: the TTF font (SDL2_ttf), a glyph atlas that rasterizes each glyph once per pixel
// size, and the layout of a string in a rectangle (rich-text tags, wrapping, alignment, best fit).
// Layout is plain computation over font metrics; only the atlas upload needs a GL context.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

struct _TTF_Font;

namespace desktop {

/// The interface's faces (both under the SIL Open Font License, so they ship with the game): the
/// body face from fonts-lato and the bold display face (titles, buttons, big numbers) from
/// fonts-league-spartan.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
/// What a machine without those packages falls back to (fonts-dejavu-core).
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFallbackBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// Pixel sizes are clamped to this range (the atlas holds glyphs up to the largest).
inline constexpr int kMinFontPixels = 4;
inline constexpr int kMaxFontPixels = 200;

/// Opened TTF fonts by pixel size and weight.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Starts SDL2_ttf and checks the font files open; a face that does not open is replaced by the
    /// fallback face with a log line. False, with `error` set, when no body face opens.
    bool Init(std::string regularPath, std::string boldPath, std::string* error);
    bool ready() const { return ready_; }
    /// The font at this pixel size (clamped), opened on first use.
    _TTF_Font* Get(int pixels, bool bold);

    struct Metrics {
        int ascent = 0, descent = 0, lineSkip = 0;
    };
    Metrics LineMetrics(int pixels, bool bold);
    /// Advance of `codepoint`, and the kerning to add between `prev` and it (0 for prev == 0).
    int Advance(int pixels, bool bold, uint32_t codepoint);
    int Kerning(int pixels, bool bold, uint32_t prev, uint32_t codepoint);

private:
    std::string regular_, bold_;
    std::unordered_map<int, _TTF_Font*> fonts_;  // key: pixels * 2 + bold
    std::unordered_map<uint64_t, int> advances_;
    bool ready_ = false;
    bool ttfStarted_ = false;
};

/// One glyph's place in the atlas and its placement relative to the pen on the baseline.
struct GlyphInfo {
    int x = 0, y = 0, w = 0, h = 0;  ///< atlas pixels; w or h 0 for blank glyphs (space)
    int left = 0;                    ///< ink left edge minus pen x
    int top = 0;                     ///< ink top edge above the baseline (pixels, up)
    int advance = 0;
};

/// A single-channel texture that collects rasterized glyphs on shelves. When it is full it is
/// cleared at the start of the next frame and refilled with what is drawn then.
class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    explicit GlyphAtlas(FontLibrary& fonts) : fonts_(fonts) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Creates the texture (GL context needed). Without it, glyphs are measured but not stored.
    bool CreateTexture();
    unsigned texture() const { return texture_; }

    /// The glyph, rasterized on first use. Null when it cannot be stored this frame (atlas full).
    const GlyphInfo* Get(uint32_t codepoint, int pixels, bool bold);
    /// Called once per frame: starts over when the last frame ran out of room.
    void BeginFrame();
    size_t glyphCount() const { return glyphs_.size(); }
    int resets() const { return resets_; }

private:
    FontLibrary& fonts_;
    unsigned texture_ = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    bool full_ = false;
    int resets_ = 0;
    std::vector<uint8_t> scratch_;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
    /// Canvas units (the Text's fontSize); size tags are canvas units too.
    float size = 14;
    /// Pixels per canvas unit: glyphs are rasterized at size x scale pixels, so they stay sharp.
    float scale = 1;
    engine::Color color = engine::Color::Black();
    bool bold = false;
    TextAnchor anchor = TextAnchor::UpperLeft;
    /// Break lines at the rectangle's width (else lines run on past it).
    bool wrap = true;
    /// Drop lines that do not fit the rectangle's height.
    bool truncate = false;
    float lineSpacing = 1;
    /// Read <size=N>, <color=...>, <b> and <i> tags (engine::ui::ParseRichText).
    bool richText = true;
    /// Shrink (down to minSize canvas units) until the text fits, starting from maxSize.
    bool bestFit = false;
    float minSize = 10, maxSize = 40;
};

/// A positioned glyph: pixel rectangle (origin bottom-left, y up) and atlas texture coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    engine::Color color;
};

struct TextResult {
    std::vector<GlyphQuad> quads;
    /// Bounding box of the laid-out lines, pixels, same space as the quads.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    int lines = 0;
    /// Pixel size the text came out at (best fit picks it).
    float size = 0;
    bool overflowed = false;
};

/// Lays `text` out in the box (x, y = lower-left corner, pixels). Glyphs come from `atlas`.
void LayoutText(GlyphAtlas& atlas, FontLibrary& fonts, std::string_view text, const TextStyle& style, float boxX,
                float boxY, float boxW, float boxH, TextResult& out);

/// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace desktop
