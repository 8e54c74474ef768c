/*
 * Turns rich-text markup into runs of characters that share one style. ParseRichText scans from
 * left to right with a stack of open styles and flushes the collected characters before the stack
 * changes, so a run carries the styles in force when its characters were read. Tags it does not
 * accept stay in the text as typed.
 */
#include "platform/engine/ui/Text.h"

#include <charconv>

namespace engine::ui {

namespace {
// size counts only for Size and color only for Colour; the other kinds carry fillers.
struct Style {
    enum Kind { Bold, Italic, Size, Colour } kind;
    int size;
    Color color;
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// out is written only on success, so a failed parse leaves the caller's colour as it was.
bool ParseColor(std::string_view s, Color& out) {
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return false;
        // Six digits leave the fourth channel, alpha, at 1.
        float ch[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < s.size(); i += 2) {
            const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // The digits 80 give 8 * 16 + 0 = 128, about 0.5.
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    struct Named {
        std::string_view name;
        Color c;
    };
    static const Named names[] = {
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},           {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},            {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // Names must match exactly, so "Red" is refused.
    for (const auto& n : names)
        if (n.name == s) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, int baseSize, Color baseColor, bool bold, bool italic) {
    std::vector<TextRun> runs;
    std::vector<Style> stack;
    std::string current;

    auto styleNow = [&] {
        TextRun r;
        r.size = baseSize;
        r.color = baseColor;
        r.bold = bold;
        r.italic = italic;
        // Runs from the outermost tag to the innermost, so the last size or colour wins. Bold and
        // italic are only ever switched on, so a closing tag cannot remove the base style.
        for (const Style& s : stack) switch (s.kind) {
                case Style::Bold: r.bold = true; break;
                case Style::Italic: r.italic = true; break;
                case Style::Size: r.size = s.size; break;
                case Style::Colour: r.color = s.color; break;
            }
        return r;
    };
    auto flush = [&] {
        if (current.empty()) return;
        TextRun r = styleNow();
        r.text = std::move(current);
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        current.clear();
        // Merging keeps tags without effect from splitting text: "a<b></b>b" gives the single run
        // "ab".
        if (!runs.empty() && runs.back().size == r.size && runs.back().color == r.color &&
            runs.back().bold == r.bold && runs.back().italic == r.italic)
            runs.back().text += r.text;
        else
            runs.push_back(std::move(r));
    };
    auto closeTag = [&](Style::Kind k) {
        // Closes the nearest style of that kind even when it is not on top: in "<b><i>x</b>y" the
        // y stays italic. With none open, the tag is shown as text.
        for (size_t i = stack.size(); i-- > 0;)
            if (stack[i].kind == k) {
                // Must come before the erase, because flush reads the stack to style the
                // characters already collected.
                flush();
                stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i + 1);
            if (end != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, end - i - 1);
                bool understood = false;
                if (tag == "b" || tag == "i") {
                    flush();
                    stack.push_back({tag == "b" ? Style::Bold : Style::Italic, 0, {}});
                    understood = true;
                } else if (tag == "/b") {
                    understood = closeTag(Style::Bold);
                } else if (tag == "/i") {
                    understood = closeTag(Style::Italic);
                } else if (tag == "/size") {
                    understood = closeTag(Style::Size);
                } else if (tag == "/color") {
                    understood = closeTag(Style::Colour);
                } else if (tag.starts_with("size=")) {
                    int n = 0;
                    const std::string_view num = tag.substr(5);
                    const auto res = std::from_chars(num.data(), num.data() + num.size(), n);
                    // The whole text after the equals sign has to be a positive number, so
                    // "size=12px" and "size=0" are refused.
                    if (res.ec == std::errc() && res.ptr == num.data() + num.size() && n > 0) {
                        flush();
                        stack.push_back({Style::Size, n, {}});
                        understood = true;
                    }
                } else if (tag.starts_with("color=")) {
                    std::string_view v = tag.substr(6);
                    // Quotes around the colour are optional.
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                    Color c;
                    if (ParseColor(v, c)) {
                        flush();
                        stack.push_back({Style::Colour, 0, c});
                        understood = true;
                    }
                }
                if (understood) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only this one character is taken from a refused tag, so a real tag further on is still
        // found: in "a < b <i>x</i>" the first bracket stays as text and x becomes italic.
        current.push_back(text[i]);
        ++i;
    }
    // Tags left open apply up to the end of the text.
    flush();
    return runs;
}

std::string Text::PlainText() const {
    if (!richText) return text;
    std::string out;
    // Parsing again keeps this in step with what ParseRichText accepts: refused tags stay in the
    // result, understood ones vanish.
    for (const TextRun& r : ParseRichText(text, fontSize, color)) out += r.text;
    return out;
}

}  // namespace engine::ui
