/*
 * Builds a row of key or pad-button hints and keeps it matched to the bindings and the device last
 * used. Awake creates the objects once from items, so that list must be filled before it runs.
 * Refresh asks CapsOf what an item shows, fills or switches off its caps and lays the row out from
 * left to right. Update calls Refresh when one of two version numbers has moved.
 */
#include "platform/engine/ui/PromptStrip.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace engine::ui {

namespace {
constexpr int kMaxCaps = 2;
constexpr float kGap = 8.f, kChipGap = 22.f, kPad = 14.f;

std::string KeyCap(Key k) {
    switch (k) {
        case Key::LeftShift:
        case Key::RightShift: return "Shift";
        case Key::LeftCtrl:
        case Key::RightCtrl: return "Ctrl";
        case Key::LeftAlt:
        case Key::RightAlt: return "Alt";
        case Key::PageUp: return "PgUp";
        case Key::PageDown: return "PgDn";
        default: return std::string(KeyName(k));
    }
}

// Anchor and pivot both sit at the middle of the left edge, so an x set by Refresh is the distance
// from the parent's left edge to the child's.
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    RectTransform& r = RectOf(o);
    r.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    r.SetPivot({0.f, 0.5f});
    return o;
}

// Rough width of a line of text at a size: the renderer lays it out, the strip only needs room.
float TextWidth(const std::string& s, int size) { return static_cast<float>(s.size()) * static_cast<float>(size) * 0.55f; }
}  // namespace

PromptStrip& PromptStrip::Create(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                                 std::vector<Item> items, int fontSize) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    RectTransform& r = RectOf(o);
    r.SetAnchors(anchor, anchor);
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(position);
    auto& strip = o.AddComponent<PromptStrip>();
    strip.items = std::move(items);
    strip.fontSize = fontSize;
    // A font size of 22 gives 41.8, which leaves caps 31.8 high after Refresh takes off its
    // margin.
    strip.height = static_cast<float>(fontSize) * 1.9f;
    return strip;
}

// Takes the actions in order and skips those without a binding on the device in use, so the result
// may hold no, one or two caps.
std::vector<PromptStrip::Cap> PromptStrip::CapsOf(const Item& item) const {
    std::vector<Cap> caps;
    const Bindings& b = Bindings::Get();
    for (Action a : {item.first, item.second}) {
        if (a == Action::Count) continue;
        const ActionBinding& bind = b.Of(a);
        if (showingPad_) {
            if (bind.pad == GamepadButton::Count) continue;
            const std::string_view icon = PadButtonIcon(bind.pad);
            // The icon name "gamepad" is taken as no glyph of its own, so the button's name is
            // shown as text instead.
            caps.push_back(icon == "gamepad" ? Cap{std::string(PadButtonName(bind.pad)), ""} : Cap{"", std::string(icon)});
        } else {
            // The second key slot counts only when the first is empty.
            const Key k = bind.keys[0] != Key::None ? bind.keys[0] : bind.keys[1];
            if (k != Key::None) caps.push_back({KeyCap(k), ""});
        }
    }
    // The item's own pad hint is used when neither action gave a cap; the icon wins over the text.
    if (showingPad_ && caps.empty()) {
        if (!item.padIcon.empty())
            caps.push_back({"", item.padIcon});
        else if (!item.padText.empty())
            caps.push_back({item.padText, ""});
    }
    if (caps.size() > kMaxCaps) caps.resize(kMaxCaps);
    return caps;
}

void PromptStrip::Awake() {
    GameObject& row = gameObject();
    auto& back = row.AddComponent<Image>();
    back.sprite = "pill";
    back.color = backColor;
    back.raycastTarget = false;
    back_ = &back;
    for (size_t i = 0; i < items.size(); ++i) {
        Chip chip;
        // Both caps are made whatever is bound now; Refresh switches off those not needed, so a
        // later rebinding creates no objects.
        for (int c = 0; c < kMaxCaps; ++c) {
            GameObject& cap = Child(row, "Item" + std::to_string(i) + "Cap" + std::to_string(c));
            auto& img = cap.AddComponent<Image>();
            img.sprite = "rounded:10";
            img.color = capColor;
            img.raycastTarget = false;
            GameObject& textObj = cap.engine().CreateObject("Text", &cap);
            RectTransform& tr = RectOf(textObj);
            // Stretched over the cap with no size of its own, the text follows whatever width
            // Refresh gives the cap.
            tr.SetAnchors({0, 0}, {1, 1});
            tr.SetSizeDelta({0, 0});
            auto& text = textObj.AddComponent<Text>();
            text.fontSize = fontSize;
            text.fontStyle = FontStyle::Bold;
            text.alignment = TextAnchor::MiddleCenter;
            text.color = capTextColor;
            text.raycastTarget = false;
            GameObject& glyphObj = cap.engine().CreateObject("Glyph", &cap);
            RectTransform& gr = RectOf(glyphObj);
            gr.SetAnchors({0, 0}, {1, 1});
            gr.SetSizeDelta({0, 0});
            auto& glyph = glyphObj.AddComponent<Image>();
            glyph.raycastTarget = false;
            chip.caps.push_back(&cap);
            chip.capTexts.push_back(&text);
            chip.capImages.push_back(&img);
            chip.glyphs.push_back(&glyph);
        }
        GameObject& labelObj = Child(row, "Item" + std::to_string(i) + "Label");
        auto& label = labelObj.AddComponent<Text>();
        label.text = items[i].label;
        label.fontSize = fontSize;
        label.alignment = TextAnchor::MiddleLeft;
        label.color = labelColor;
        label.raycastTarget = false;
        chip.label = &label;
        chips_.push_back(std::move(chip));
    }
    Refresh();
}

void PromptStrip::Update() {
    const Input& in = Input::Get();
    const Bindings& b = Bindings::Get();
    if (b.version() != bindingsVersion_ || in.deviceVersion() != deviceVersion_) Refresh();
}

void PromptStrip::Refresh() {
    const Input& in = Input::Get();
    // Recorded before the early return below, so a hidden strip does not refresh again on each
    // frame.
    bindingsVersion_ = Bindings::Get().version();
    deviceVersion_ = in.deviceVersion();
    showingPad_ = in.lastDevice() == Input::Device::Gamepad;
    const bool hide = in.lastDevice() == Input::Device::Touch;
    // The strip's own object stays active and just its children and backing are switched, so
    // Update can bring the row back when the device changes. Showing again activates the spare
    // caps too; the loop below then switches them off.
    if (hide != hidden_) {
        hidden_ = hide;
        for (int i = 0; i < gameObject().transform().childCount(); ++i)
            gameObject().transform().GetChild(i)->gameObject().SetActive(!hide);
        if (Image* back = back_.Get()) back->SetEnabled(!hide);
    }
    if (hide) return;
    float x = kPad;
    const float capH = height - 10.f;
    // Bounded by both lists, since items is public and may have changed length after the chips
    // were made.
    for (size_t i = 0; i < chips_.size() && i < items.size(); ++i) {
        Chip& chip = chips_[i];
        const std::vector<Cap> caps = CapsOf(items[i]);
        for (size_t c = 0; c < chip.caps.size(); ++c) {
            GameObject* cap = chip.caps[c].Get();
            if (!cap) continue;
            const bool on = c < caps.size();
            cap->SetActive(on);
            if (!on) continue;
            const bool glyph = !caps[c].icon.empty();
            if (Text* t = chip.capTexts[c].Get()) t->text = glyph ? "" : caps[c].text;
            if (Image* g = chip.glyphs[c].Get()) {
                g->sprite = glyph ? "icon:" + caps[c].icon : "";
                g->SetEnabled(glyph);
            }
            // A glyph is a round pad button on its own; a key is a cap.
            if (Image* img = chip.capImages[c].Get()) img->SetEnabled(!glyph);
            // At size 22 "Space" needs 5 * 22 * 0.55 + 18 = 78.5, while "W" would need 30.1 and
            // gets the cap height of 31.8 instead, which makes it square.
            const float w = glyph ? capH : std::max(capH, TextWidth(caps[c].text, fontSize) + 18.f);
            RectTransform& r = RectOf(*cap);
            r.SetSizeDelta({w, capH});
            r.SetAnchoredPosition({x, 0});
            x += w + kGap;
        }
        if (Text* label = chip.label.Get()) {
            const float w = TextWidth(label->text, fontSize);
            RectTransform& r = RectOf(label->gameObject());
            r.SetSizeDelta({w + 4.f, height});
            r.SetAnchoredPosition({x, 0});
            x += w + kChipGap;
        }
    }
    // The strip's own rectangle grows to the row, about its centre.
    RectTransform& self = RectOf(gameObject());
    // The last label left a chip gap behind it; that is taken back and the edge padding put in its
    // place. The children hang on the left edge, so they move with it as the strip widens.
    self.SetSizeDelta({x - kChipGap + kPad, height});
}

}  // namespace engine::ui
