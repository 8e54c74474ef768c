/*
 * Turns UTF-8 text into coloured, textured quads placed inside a box. LayoutText drives the work:
 * Parse makes styled characters, BuildLines measures them through FontLibrary and breaks them into
 * lines, and GlyphAtlas::Get supplies each glyph's place in one shared texture, drawing it there
 * on first use. FontLibrary has to be initialised before any text can be laid out.
 * GlyphAtlas::BeginFrame belongs between frames, because a full atlas is emptied only there.
 */
#include "platform/desktop/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/gl/GlUtil.h"
#include "platform/engine/Console.h"
#include "platform/engine/ui/Text.h"

namespace desktop {

// ---------------------------------------------------------------- fonts

FontLibrary::FontLibrary() = default;

// Faces have to be closed before TTF_Quit. Entries can be null, since Get also stores sizes that
// failed to open.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Tries each face once at a sample size and swaps in the fallback path if it does not open.
// Without a regular face the call fails and `ready_` is not set; without a bold one the regular
// face stands in.
bool FontLibrary::Init(std::string regularPath, std::string boldPath, std::string* error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    regular_ = std::move(regularPath);
    bold_ = std::move(boldPath);
    auto opens = [](const std::string& path) {
        TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
        if (f) TTF_CloseFont(f);
        return f != nullptr;
    };
    auto fallBack = [&](std::string& path, const char* fallback, const char* what) {
        if (opens(path)) return true;
        // Copied now because opening the fallback can replace SDL's error text. If the path
        // already is the fallback, there is nothing else to try.
        const std::string why = TTF_GetError();
        if (path == fallback || !opens(fallback)) return false;
        engine::LogWarning("interface " + std::string(what) + " face " + path + " does not open (" + why +
                           "); using " + fallback + " (install fonts-lato and fonts-league-spartan)");
        path = fallback;
        return true;
    };
    if (!fallBack(regular_, kFallbackFontPath, "body")) {
        if (error) *error = "cannot open the interface font " + regular_ + ": " + TTF_GetError() + " (install fonts-lato)";
        return false;
    }
    if (!fallBack(bold_, kFallbackBoldFontPath, "display"))
        bold_ = regular_;  // bold text is drawn with the regular face rather than not at all
    ready_ = true;
    return true;
}

TTF_Font* FontLibrary::Get(int pixels, bool bold) {
    if (!ready_) return nullptr;
    pixels = std::clamp(pixels, kMinFontPixels, kMaxFontPixels);
    // The low bit holds the weight and the rest the size: 20 pixels gives 40 for regular and 41
    // for bold.
    const int key = pixels * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixels);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(f, 1);
    }
    // A failed open is stored as null too, so it is not tried again on each call. The library owns
    // the font; callers must not close it.
    fonts_.emplace(key, f);
    return f;
}

FontLibrary::Metrics FontLibrary::LineMetrics(int pixels, bool bold) {
    Metrics m;
    if (TTF_Font* f = Get(pixels, bold)) {
        m.ascent = TTF_FontAscent(f);
        // SDL_ttf gives the descent as a negative number below the baseline; here it is positive,
        // so ascent + descent is the height of a line. With no font all the metrics keep their
        // defaults.
        m.descent = -TTF_FontDescent(f);
        m.lineSkip = TTF_FontLineSkip(f);
    }
    return m;
}

int FontLibrary::Advance(int pixels, bool bold, uint32_t cp) {
    pixels = std::clamp(pixels, kMinFontPixels, kMaxFontPixels);
    // Bit 0 is the weight, the size starts at bit 1 and the code point at bit 16. 'A' (65) at 20
    // pixels bold gives 65 * 65536 + 40 + 1 = 4259881. Clamping first keeps the size clear of the
    // code point and lets out-of-range sizes share an entry.
    const uint64_t key = (uint64_t(cp) << 16) | (uint64_t(pixels) << 1) | (bold ? 1u : 0u);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int adv = 0;
    if (TTF_Font* f = Get(pixels, bold)) {
        int minx, maxx, miny, maxy;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    }
    // A glyph that cannot be measured is remembered with an advance of 0.
    advances_.emplace(key, adv);
    return adv;
}

int FontLibrary::Kerning(int pixels, bool bold, uint32_t prev, uint32_t cp) {
    // 0 stands for no previous character, as at the start of a text or after a line feed.
    if (prev == 0) return 0;
    TTF_Font* f = Get(pixels, bold);
    return f ? TTF_GetFontKerningSizeGlyphs32(f, prev, cp) : 0;
}

// ---------------------------------------------------------------- atlas

GlyphAtlas::~GlyphAtlas() {
    // Needs the GL context to be current whenever a texture was created.
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlyphAtlas::CreateTexture() {
    if (texture_) return true;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Starts out empty so that linear filtering at a glyph's edge blends with transparent gaps
    // rather than undefined texels.
    std::vector<uint8_t> zeros(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture_ = t;
    return gl::TakeError().empty();
}

// Forgets all glyphs if the atlas ran out of room. Doing this inside Get would hand out places
// that quads already laid out in the same frame still point to. Any GlyphInfo pointer or quad kept
// from before a reset is stale afterwards.
void GlyphAtlas::BeginFrame() {
    if (!full_) return;
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    full_ = false;
    ++resets_;
}

const GlyphInfo* GlyphAtlas::Get(uint32_t cp, int pixels, bool bold) {
    pixels = std::clamp(pixels, kMinFontPixels, kMaxFontPixels);
    const uint64_t key = (uint64_t(cp) << 16) | (uint64_t(pixels) << 1) | (bold ? 1u : 0u);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Once full, glyphs already stored are still found above, but new ones give null until
    // BeginFrame has run.
    if (full_) return nullptr;
    TTF_Font* font = fonts_.Get(pixels, bold);
    if (!font) return nullptr;

    GlyphInfo g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    // The key was made before this substitution, so a missing character is cached under its own
    // code point and finds its replacement directly next time.
    if (!TTF_GlyphIsProvided32(font, cp)) cp = TTF_GlyphIsProvided32(font, 0xFFFD) ? 0xFFFD : '?';
    TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &g.advance);

    // Glyphs without ink take no room in the texture but are still stored, with a width of 0 and
    // their advance.
    const bool blank = cp == ' ' || cp == '\t' || cp == 0xA0 || maxx <= minx || maxy <= miny;
    if (!blank) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        // alphaAt reads alpha from the top byte of a 32-bit pixel, which is right only for this
        // format. If drawing or converting fails, `s` is null and the glyph is stored without ink.
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        if (s) {
            SDL_LockSurface(s);
            // Rows are `pitch` bytes apart, which is often more than width * 4; alpha is the top byte.
            auto alphaAt = [&](int x, int y) {
                const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
                uint32_t px;
                std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
                return static_cast<uint8_t>(px >> 24);
            };
            // The box starts inside out, so the first inked pixel sets all four sides. If there is
            // none, x1 stays -1 and the test below fails.
            int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (alphaAt(x, y)) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            if (x1 >= x0) {
                g.w = x1 - x0 + 1;
                g.h = y1 - y0 + 1;
                // The pen sits at column max(0, -minx) and the baseline at row `ascent` of the surface.
                const int originX = std::max(0, -minx);
                // Offsets from the pen and the baseline to the trimmed ink. With minx = -2 and ink
                // from column 0, left is -2; with an ascent of 15 and ink from row 4, top is 11
                // pixels above the baseline.
                g.left = x0 - originX;
                g.top = TTF_FontAscent(font) - y0;
                // Glyphs fill a shelf from left to right with a gap of one pixel, which keeps
                // filtering from picking up a neighbour. The next shelf starts below the tallest
                // glyph: from y 1 with a tallest of 12, at 14.
                if (shelfX_ + g.w + 1 > kSize) {
                    shelfX_ = 1;
                    shelfY_ += shelfH_ + 1;
                    shelfH_ = 0;
                }
                if (shelfY_ + g.h + 1 > kSize) {
                    // The glyph is not stored, so it is tried afresh once there is room. The
                    // surface has to be released on this early way out too.
                    full_ = true;  // cleared next frame
                    SDL_UnlockSurface(s);
                    SDL_FreeSurface(s);
                    return nullptr;
                }
                g.x = shelfX_;
                g.y = shelfY_;
                shelfX_ += g.w + 1;
                shelfH_ = std::max(shelfH_, g.h);
                // Without a texture the glyph still gets its place and measures, so layout works
                // before CreateTexture; only the upload is skipped.
                if (texture_) {
                    scratch_.resize(static_cast<size_t>(g.w) * g.h);
                    for (int y = 0; y < g.h; ++y)
                        for (int x = 0; x < g.w; ++x) scratch_[static_cast<size_t>(y) * g.w + x] = alphaAt(x0 + x, y0 + y);
                    glBindTexture(GL_TEXTURE_2D, texture_);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    // `scratch_` is tightly packed, so a row length left over from another upload
                    // would shear the glyph.
                    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                    glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.w, g.h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
                }
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

// ---------------------------------------------------------------- layout

namespace {
// Calls `emit` with each code point of `s`; a malformed sequence gives U+FFFD for its first byte.
template <class Emit>
void ForEachCodePoint(std::string_view s, Emit&& emit) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The lead byte's own bits come first, then six from each following byte. E2 82 AC has
        // length 3: 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC. A length
        // of 0 marks a byte that cannot start a character.
        uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            emit(char32_t{0xFFFD});
            // Stepping one byte rather than `len` keeps a valid character that follows a broken
            // lead byte from being swallowed.
            ++i;
            continue;
        }
        emit(static_cast<char32_t>(cp));
        i += static_cast<size_t>(len);
    }
}
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    ForEachCodePoint(s, [&](char32_t cp) { out.push_back(cp); });
    return out;
}

namespace {

// One character before line breaking. The size is kept unrounded so that best fit can rescale the
// same list without parsing again.
struct Styled {
    uint32_t cp;
    float size;  // canvas-scaled pixels, before best fit scaling
    bool bold;
    engine::Color color;
};

// Splits the text into styled characters; rich-text tags are read by the interface model's parser
// (tags it does not understand stay in the text as typed).
void Parse(std::string_view text, const TextStyle& st, std::vector<Styled>& out) {
    const int base = static_cast<int>(std::lround(st.size));
    auto add = [&](std::string_view part, float size, bool bold, engine::Color color) {
        ForEachCodePoint(part, [&](char32_t cp) {
            // Dropped so that a CR LF pair breaks the line once and draws nothing extra.
            if (cp != '\r') out.push_back({cp, size, bold, color});
        });
    };
    // Without a tag there is nothing for the rich-text parser to do (and nothing to allocate).
    if (!st.richText || text.find('<') == std::string_view::npos) {
        add(text, st.size * st.scale, st.bold, st.color);
        return;
    }
    // The parser works in whole sizes, so a run at the base size gets the exact one back: with
    // 14.4 the base is 14, and a run of 14 is laid out at 14.4 while one of 20 stays 20.
    for (const engine::ui::TextRun& run : engine::ui::ParseRichText(text, base, st.color, st.bold))
        add(run.text, (run.size == base ? st.size : static_cast<float>(run.size)) * st.scale, run.bold, run.color);
}

// One character after line breaking, at its final whole font size. LayoutText adds the start of
// the line to `x`.
struct Placed {
    uint32_t cp;
    int px;
    bool bold;
    engine::Color color;
    float x;  // pen position from the line start
};

// The range excludes `end`. A space at which a line wraps lies between two ranges and belongs to
// neither. A lineSkip of 0 means that no character has given the line its metrics yet.
struct Line {
    size_t begin = 0, end = 0;  // into the placed glyphs
    float width = 0;
    int ascent = 0, descent = 0, lineSkip = 0;
};

// Breaks the styled characters into lines at `scale` times their size.
void BuildLines(FontLibrary& fonts, const std::vector<Styled>& chars, float scale, const TextStyle& st, float boxW,
                std::vector<Placed>& placed, std::vector<Line>& lines) {
    // Places one character after another, and on passing the box width breaks at the last space
    // or, failing that, right before the current character. The pen `x` and all stored positions
    // are relative to the start of the current line.
    placed.clear();
    lines.clear();
    Line line;
    float x = 0;
    size_t lastSpace = SIZE_MAX;  // index in `placed` of the last space on this line
    uint32_t prev = 0;
    auto finish = [&](size_t end, size_t nextBegin) {
        line.end = end;
        float w = 0;
        // Spaces do not count towards the width, so trailing ones do not push centred or
        // right-aligned text aside.
        for (size_t k = line.begin; k < end; ++k)
            if (placed[k].cp != ' ') w = std::max(w, placed[k].x + fonts.Advance(placed[k].px, placed[k].bold, placed[k].cp));
        line.width = w;
        // An empty line has no characters to measure, so it takes its height from the base style.
        if (line.lineSkip == 0) {
            const auto m = fonts.LineMetrics(static_cast<int>(std::lround(st.size * st.scale * scale)), st.bold);
            line.ascent = m.ascent, line.descent = m.descent, line.lineSkip = m.lineSkip;
        }
        lines.push_back(line);
        line = Line{};
        line.begin = nextBegin;
    };
    for (const Styled& c : chars) {
        if (c.cp == '\n') {
            finish(placed.size(), placed.size());
            x = 0;
            lastSpace = SIZE_MAX;
            prev = 0;
            continue;
        }
        const int px = std::clamp(static_cast<int>(std::lround(c.size * scale)), kMinFontPixels, kMaxFontPixels);
        const int adv = fonts.Advance(px, c.bold, c.cp);
        x += static_cast<float>(fonts.Kerning(px, c.bold, prev, c.cp));
        // Spaces never cause a break, so they may hang over the edge. The half pixel absorbs
        // rounding, and requiring a character on the line lets one wider than the box be placed
        // instead of breaking before it forever.
        if (st.wrap && c.cp != ' ' && x + adv > boxW + 0.5f && placed.size() > line.begin) {
            if (lastSpace != SIZE_MAX && lastSpace >= line.begin) {
                // Move the word after the last space to a new line.
                finish(lastSpace, lastSpace + 1);
                // Moves the carried word back to the line's start. If it began at 60 and the pen
                // is at 95, its first character goes to 0 and the pen to 35.
                const float shift = placed[lastSpace + 1 < placed.size() ? lastSpace + 1 : lastSpace].x;
                for (size_t k = lastSpace + 1; k < placed.size(); ++k) placed[k].x -= shift;
                x -= shift;
                // finish() has reset the line, so its metrics are gathered again from the
                // characters carried over.
                for (size_t k = line.begin; k < placed.size(); ++k) {
                    const auto m = fonts.LineMetrics(placed[k].px, placed[k].bold);
                    line.ascent = std::max(line.ascent, m.ascent);
                    line.descent = std::max(line.descent, m.descent);
                    line.lineSkip = std::max(line.lineSkip, m.lineSkip);
                }
            } else {
                finish(placed.size(), placed.size());  // a word wider than the box breaks anywhere
                x = 0;
            }
            // The remembered space belongs to the line just closed and must not be used for
            // another break.
            lastSpace = SIZE_MAX;
        }
        const auto m = fonts.LineMetrics(px, c.bold);
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.descent);
        line.lineSkip = std::max(line.lineSkip, m.lineSkip);
        // Taken before the push, so it is the index of the space itself.
        if (c.cp == ' ') lastSpace = placed.size();
        placed.push_back({c.cp, px, c.bold, c.color, x});
        x += static_cast<float>(adv);
        prev = c.cp;
    }
    // Closes the last line even if it is empty, so there is always at least one, and a text ending
    // in a line feed gets an empty line after it.
    finish(placed.size(), placed.size());
}

// Each line but the last counts its skip times the spacing, the last only its own height. Two
// lines with skip 20, spacing 1.5, ascent 15 and descent 4 give 30 + 19 = 49.
float TotalHeight(const std::vector<Line>& lines, float spacing) {
    float h = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        h += i + 1 < lines.size() ? lines[i].lineSkip * spacing : static_cast<float>(lines[i].ascent + lines[i].descent);
    return h;
}

}  // namespace

void LayoutText(GlyphAtlas& atlas, FontLibrary& fonts, std::string_view text, const TextStyle& st, float boxX,
                float boxY, float boxW, float boxH, TextResult& out) {
    // Reset before the early return, so text that cannot be laid out leaves no quads and an empty
    // rectangle at the box's top-left corner.
    out.quads.clear();
    out.lines = 0;
    out.overflowed = false;
    out.size = st.size * st.scale;
    out.minX = out.maxX = boxX;
    out.minY = out.maxY = boxY + boxH;
    if (!fonts.ready() || text.empty()) return;

    TextStyle style = st;
    // Scratch lists kept from call to call (layout runs on the frame thread only), so laying a text
    // out again (a clock, a count) takes nothing from the heap once they have grown.
    static thread_local std::vector<Styled> chars;
    static thread_local std::vector<Placed> placed;
    static thread_local std::vector<Line> lines;
    chars.clear();
    placed.clear();
    lines.clear();
    float scale = 1;
    if (style.bestFit) {
        // Largest whole size in [minSize, maxSize] whose lines fit the box.
        style.size = std::max(style.maxSize, 1.f);
        // Parsed once at the largest size; each trial only scales the list, so runs with a size of
        // their own shrink in the same proportion.
        Parse(text, style, chars);
        int lo = static_cast<int>(std::max(1.f, std::floor(style.minSize))), hi = static_cast<int>(std::floor(style.size));
        lo = std::min(lo, hi);
        int best = lo;
        // Binary search, taking it that if a size fits, smaller ones do too. From 10 to 40 it
        // tries 25; if that fits it goes on with 26 to 40, otherwise with 10 to 24. `best` starts
        // at the minimum, which is used when nothing fits.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const float sc = mid / style.size;
            BuildLines(fonts, chars, sc, style, boxW, placed, lines);
            float widest = 0;
            for (const Line& l : lines) widest = std::max(widest, l.width);
            if (TotalHeight(lines, style.lineSpacing) <= boxH + 0.5f && widest <= boxW + 0.5f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        scale = best / style.size;
        out.size = static_cast<float>(best) * style.scale;
    } else {
        Parse(text, style, chars);
    }
    // Needed after best fit as well, since the last size tried is not always the one chosen.
    BuildLines(fonts, chars, scale, style, boxW, placed, lines);

    const float total = TotalHeight(lines, style.lineSpacing);
    // Anchors count in rows of three from the top left: 5 is row 1, column 2, the middle right. As
    // y points up, a text 40 high centred in a box from 0 to 100 has its top at 70.
    const int row = static_cast<int>(style.anchor) / 3, col = static_cast<int>(style.anchor) % 3;
    float top = row == 0 ? boxY + boxH : row == 1 ? boxY + (boxH + total) * 0.5f : boxY + total;
    out.overflowed = total > boxH + 0.5f;
    const float atlasScale = 1.f / GlyphAtlas::kSize;
    float mnX = 1e30f, mxX = -1e30f, mnY = 1e30f, mxY = -1e30f;
    bool first = true;
    for (const Line& line : lines) {
        // Rounded so that glyph texels land on whole pixels. `top` keeps its fraction, so rounding
        // errors do not add up from line to line.
        const float baseline = std::round(top - static_cast<float>(line.ascent));
        // Lines are dropped whole, and the first is kept even if it is too tall for the box.
        if (style.truncate && !first && baseline - static_cast<float>(line.descent) < boxY - 0.5f) {
            out.overflowed = true;
            break;
        }
        if (first) mxY = std::round(top);
        first = false;
        const float startX =
            std::round(col == 0 ? boxX : col == 1 ? boxX + (boxW - line.width) * 0.5f : boxX + boxW - line.width);
        for (size_t k = line.begin; k < line.end; ++k) {
            const Placed& p = placed[k];
            const GlyphInfo* g = atlas.Get(p.cp, p.px, p.bold);
            // Skipping a glyph that has no ink or found no room does not move the others, as their
            // positions were settled in BuildLines.
            if (!g || g->w == 0) continue;
            GlyphQuad q;
            q.x0 = startX + std::round(p.x) + static_cast<float>(g->left);
            q.y1 = baseline + static_cast<float>(g->top);
            q.x1 = q.x0 + static_cast<float>(g->w);
            q.y0 = q.y1 - static_cast<float>(g->h);
            q.u0 = g->x * atlasScale;
            // v runs down the glyph while y runs up, so v0 is the top row and belongs with y1.
            q.v0 = g->y * atlasScale;
            q.u1 = (g->x + g->w) * atlasScale;
            q.v1 = (g->y + g->h) * atlasScale;
            q.color = p.color;
            out.quads.push_back(q);
        }
        // The bounds follow the line's start and measured width, not the ink of its glyphs.
        mnX = std::min(mnX, startX);
        mxX = std::max(mxX, startX + line.width);
        mnY = baseline - static_cast<float>(line.descent);
        ++out.lines;
        top -= line.lineSkip * style.lineSpacing;
    }
    if (out.lines > 0) {
        out.minX = mnX;
        out.maxX = mxX;
        out.minY = mnY;
        out.maxY = mxY;
    }
}

}  // namespace desktop
