/*
 * Shows which key or pad button each slot is bound to and lets the player change it. Listen marks
 * a slot as waiting and takes the keys from the event system; Update then watches for a press,
 * writes it through Bindings and calls Stop, which gives the keys back and redraws. listening_ is
 * the index of the waiting slot, or -1 when none waits. Update also calls Refresh whenever the
 * version of Bindings differs from shownVersion_.
 */
#include "frontend/ControlsScreen.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "state/SoundsManager.h"

namespace velmorin {

using engine::Action;
using engine::Bindings;
using engine::GamepadButton;
using engine::Key;

std::string ControlsScreen::KeyCaption(Key k) {
    switch (k) {
        case Key::None: return "-";
        case Key::LeftShift: return "L Shift";
        case Key::RightShift: return "R Shift";
        case Key::LeftCtrl: return "L Ctrl";
        case Key::RightCtrl: return "R Ctrl";
        case Key::LeftAlt: return "L Alt";
        case Key::RightAlt: return "R Alt";
        case Key::PageUp: return "Page Up";
        case Key::PageDown: return "Page Down";
        case Key::KeypadEnter: return "Pad Enter";
        case Key::Backspace: return "Bksp";
        default: return std::string(engine::KeyName(k));
    }
}

std::string ControlsScreen::PadCaption(GamepadButton b) {
    switch (b) {
        case GamepadButton::DpadUp: return "D-Up";
        case GamepadButton::DpadDown: return "D-Down";
        case GamepadButton::DpadLeft: return "D-Left";
        case GamepadButton::DpadRight: return "D-Right";
        default: return std::string(engine::PadButtonName(b));
    }
}

void ControlsScreen::OnEnable() {
    shownVersion_ = 0;
    // Cleared before Refresh, which would otherwise leave that slot undrawn.
    listening_ = -1;
    Say("Select a key to change it");
    ShowList(true);
    Refresh();
}

void ControlsScreen::OnDisable() {
    listening_ = -1;
    // Leaving the screen while a slot waits must give the keys back, or a hidden screen would go
    // on holding them.
    if (auto* es = engine::ui::EventSystem::Find()) es->ReleaseKeys(*this);
}

void ControlsScreen::ShowList(bool driving) {
    if (engine::GameObject* d = drivingList.Get()) d->SetActive(driving);
    if (engine::GameObject* f = onFootList.Get()) f->SetActive(!driving);
    if (engine::ui::Image* t = drivingTab.Get()) t->color = driving ? tabOn : tabOff;
    if (engine::ui::Image* t = onFootTab.Get()) t->color = driving ? tabOff : tabOn;
}

void ControlsScreen::Say(const std::string& text) {
    if (engine::ui::Text* m = message.Get()) m->text = text;
}

void ControlsScreen::Listen(int index) {
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    if (listening_ >= 0) Refresh();  // a second slot pressed while the first waited
    listening_ = index;
    listenFrame_ = engine::GameTime().frameCount();
    const Slot& s = slots[static_cast<size_t>(index)];
    if (engine::ui::Text* c = s.caption.Get()) c->text = "...";
    // A pad slot may be showing an icon in place of text, so the icon is hidden while the dots
    // stand there.
    if (engine::ui::Image* g = s.glyph.Get()) g->SetEnabled(false);
    const std::string what(engine::Info(s.action).label);
    // Slot numbers below kKeySlots are key slots; the rest stand for the action's pad button.
    Say(s.slot < engine::kKeySlots ? "Press a key for " + what + " (Escape keeps it, Backspace clears it)"
                                   : "Press a pad button for " + what + " (B keeps it)");
    engine::ui::EventSystem::Get().TakeKeys(*this);
}

void ControlsScreen::Stop(const std::string& text) {
    // Cleared before Refresh, which skips the waiting slot; otherwise its caption would stay at
    // the dots.
    listening_ = -1;
    if (auto* es = engine::ui::EventSystem::Find()) es->ReleaseKeys(*this);
    Refresh();
    Say(text);
}

void ControlsScreen::ResetToDefaults() {
    // Ends the wait first, so that the slot in question is redrawn with its default too.
    if (listening_ >= 0) Stop("");
    Bindings::Get().ResetToDefaults();
    Refresh();
    Say("Every control is back to its default");
}

void ControlsScreen::Update() {
    if (shownVersion_ != Bindings::Get().version()) Refresh();
    if (listening_ < 0) return;
    // The press that picked the slot is not the key to bind.
    if (engine::GameTime().frameCount() == listenFrame_) return;
    const engine::Input& in = engine::Input::Get();
    const Slot s = slots[static_cast<size_t>(listening_)];
    const std::string what(engine::Info(s.action).label);
    // Checked ahead of the binding loops and for both kinds of slot, so Escape, B, Start and Back
    // cannot be bound from this screen.
    if (in.GetKeyDown(Key::Escape) || in.GetGamepadButtonDown(GamepadButton::B) ||
        in.GetGamepadButtonDown(GamepadButton::Start) || in.GetGamepadButtonDown(GamepadButton::Back)) {
        Stop(what + " is unchanged");
        return;
    }
    if (in.GetMouseButtonDown(0) || in.GetMouseButtonDown(1)) {
        Stop(what + " is unchanged");
        return;
    }
    Bindings& b = Bindings::Get();
    if (s.slot < engine::kKeySlots) {
        // If two keys go down in the same frame, the one with the lower number is bound. Pad
        // buttons that do not cancel are ignored here and the wait goes on.
        for (int k = 1; k < engine::kKeyCount; ++k) {
            const auto key = static_cast<Key>(k);
            if (!in.GetKeyDown(key)) continue;
            // Backspace empties the slot by binding None, so it cannot itself be bound here.
            const Bindings::Change c = b.BindKey(s.action, s.slot, key == Key::Backspace ? Key::None : key);
            PlayButtonSound();
            if (!c.done) engine::Log("controls: " + c.message);
            // A message from Bindings takes the place of the usual text.
            Stop(!c.message.empty()                ? c.message
                 : key == Key::Backspace ? what + " has one key less"
                                         : what + " is now " + KeyCaption(key));
            return;
        }
    } else {
        for (int p = 0; p < engine::kGamepadButtonCount; ++p) {
            const auto pad = static_cast<GamepadButton>(p);
            if (!in.GetGamepadButtonDown(pad)) continue;
            // No slot number is passed, since an action has several keys but one pad button.
            const Bindings::Change c = b.BindPad(s.action, pad);
            PlayButtonSound();
            Stop(!c.message.empty() ? c.message : what + " is now " + PadCaption(pad));
            return;
        }
    }
}

void ControlsScreen::Refresh() {
    const Bindings& b = Bindings::Get();
    shownVersion_ = b.version();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        // The waiting slot keeps its dots until Stop clears listening_.
        if (static_cast<int>(i) == listening_) continue;
        const engine::ActionBinding& bind = b.Of(s.action);
        std::string caption;
        bool glyph = false;
        if (s.slot < engine::kKeySlots) {
            caption = KeyCaption(bind.keys[static_cast<size_t>(s.slot)]);
        } else {
            const std::string_view icon = engine::PadButtonIcon(bind.pad);
            // Count means no button and is shown as a dash. The gamepad icon counts as having no
            // picture of its own, so such a button shows its name; any other bound button shows
            // its icon with an empty caption.
            glyph = bind.pad != GamepadButton::Count && icon != "gamepad";
            caption = glyph ? "" : bind.pad == GamepadButton::Count ? "-" : PadCaption(bind.pad);
            if (engine::ui::Image* g = s.glyph.Get(); g && glyph) g->sprite = "icon:" + std::string(icon);
        }
        if (engine::ui::Text* c = s.caption.Get()) c->text = caption;
        // Set on both paths, so an icon left from an earlier binding goes away when the slot now
        // shows text.
        if (engine::ui::Image* g = s.glyph.Get()) g->SetEnabled(glyph);
    }
}

}  // namespace velmorin
