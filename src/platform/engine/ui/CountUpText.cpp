/*
 * Polls the label's text each Update and, when a new whole number appears, animates a separate
 * displayed string from the number on show to the new one. Finish drops the animated string and
 * settles on the target.
 */
#include "platform/engine/ui/CountUpText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Text.h"

namespace engine::ui {

namespace {
bool ParseWhole(const std::string& s, int64_t& out) {
    // At most 18 characters keeps both ends below 10^18 in size, so to_ - from_ cannot overflow.
    if (s.empty() || s.size() > 18) return false;
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

void CountUpText::Awake() {
    if (!text) text = GetComponent<Text>();
    seen_.reserve(24);
    if (Text* t = text.Get()) t->animatedText.reserve(24);
}

void CountUpText::OnEnable() {
    if (!fromZeroWhenShown) return;
    // Shown again: what is there counts up from zero.
    shown_ = 0;
    known_ = true;
    // An emptied seen_ makes Update take unchanged text as new, and known_ makes it count instead
    // of showing at once.
    seen_.clear();
}

void CountUpText::OnDisable() { Finish(); }

void CountUpText::Finish() {
    counting_ = false;
    if (Text* t = text.Get()) t->animating = false;
    shown_ = to_;
}

void CountUpText::Show(int64_t value) {
    Text* t = text.Get();
    if (!t) return;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    t->animatedText.assign(buf, r.ptr);
    t->animating = true;
    shown_ = value;
}

void CountUpText::Update() {
    Text* t = text.Get();
    if (!t) return;
    if (t->text != seen_) {
        seen_.assign(t->text);
        int64_t v = 0;
        if (!ParseWhole(t->text, v)) {
            Finish();
            known_ = false;
            return;
        }
        if (!known_) {  // the first value shows as it is
            known_ = true;
            shown_ = to_ = v;
            return;
        }
        // A change in mid-count goes on from the displayed number: 0 to 600 interrupted at 450 by
        // 1000 counts 450 to 1000.
        from_ = shown_;
        to_ = v;
        elapsed_ = 0;
        counting_ = from_ != to_;
        if (!counting_) {
            Finish();
            return;
        }
        Show(from_);
        return;
    }
    if (!counting_) return;
    elapsed_ += gameObject().engine().time().unscaledDeltaTime();
    const float k = duration > 0 ? std::min(1.f, elapsed_ / duration) : 1.f;
    if (k >= 1.f) {
        Finish();
        return;
    }
    // Eased out: quick at first, settling on the value.
    const double e = 1.0 - (1.0 - k) * (1.0 - k);
    // From 100 to 600 at half time, e is 0.75 and the label shows 475.
    Show(from_ + static_cast<int64_t>(std::llround(static_cast<double>(to_ - from_) * e)));
}

}  // namespace engine::ui
