#pragma once
// A text label. With richText on, the text may carry the tags <b>, <i>, <size=N> and
// <color=#RRGGBB[AA] | name>; they stay in `text` and the renderer reads them through
// ParseRichText. Best fit shrinks the font between the two limits until the text fits its box.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class Text final : public Graphic {
public:
    std::string text;
    /// Font name; empty for the game's default font.
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1.f;
    /// While `animating`, the player sees `animatedText` in place of `text` (a number counting up
    /// to it); `text` keeps the value for the game.
    bool animating = false;
    std::string animatedText;
    const std::string& Shown() const { return animating ? animatedText : text; }

    /// The text as the player reads it (tags removed when richText is on).
    std::string PlainText() const;
};

/// A stretch of text with one style.
struct TextRun {
    std::string text;
    int size = 14;
    Color color;
    bool bold = false;
    bool italic = false;
};

/// Splits rich text into styled runs. Tags that are not understood or not closed properly are
/// kept as literal text, as players would see them.
std::vector<TextRun> ParseRichText(std::string_view text, int baseSize, Color baseColor, bool bold = false,
                                   bool italic = false);
/// Reads "#RRGGBB", "#RRGGBBAA" or a colour name (white, black, red, green, blue, yellow, orange, grey).
bool ParseColor(std::string_view s, Color& out);

}  // namespace engine::ui
