/*
 * Holds one table that maps each game action to two keys and a pad button, and answers whether an
 * action is held or was just pressed. The table starts as a copy of the defaults and then takes
 * whatever usable entries the store text gives. After that it changes through BindKey, BindPad and
 * ResetToDefaults, each of which raises the version and writes the whole table back. Serialize and
 * Parse are the two halves of the text format and must change together. Within one context a key
 * or button belongs to at most one action: Parse enforces this on loading, and the swaps keep it.
 */
#include "platform/engine/input/Bindings.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/input/Input.h"

namespace engine {

namespace {

using C = ActionContext;
// Indexed by the value of Action, so the rows must stay in the order of the enum. The first string
// is the id written to the store: changing it makes entries saved under the old id unknown to
// Parse.
constexpr std::array<ActionInfo, kActionCount> kInfo{{
    {"DriveAccelerate", "Accelerate", C::Driving, "right trigger"},
    {"DriveBrake", "Brake / reverse", C::Driving, "left trigger"},
    {"DriveLeft", "Steer left", C::Driving, "left stick"},
    {"DriveRight", "Steer right", C::Driving, "left stick"},
    {"DriveHandbrake", "Handbrake", C::Driving, ""},
    {"LiftUp", "Forklift up", C::Driving, ""},
    {"LiftDown", "Forklift down", C::Driving, ""},
    {"WalkForward", "Walk forward", C::OnFoot, "left stick"},
    {"WalkBack", "Walk back", C::OnFoot, "left stick"},
    {"WalkLeft", "Walk left", C::OnFoot, "left stick"},
    {"WalkRight", "Walk right", C::OnFoot, "left stick"},
    {"Run", "Run", C::OnFoot, ""},
    {"Jump", "Jump", C::OnFoot, ""},
    {"Fire", "Fire", C::OnFoot, "left mouse, right trigger"},
    {"Aim", "Aim", C::OnFoot, "right mouse, left trigger"},
    {"Reload", "Reload", C::OnFoot, ""},
}};

// Used in both directions: PadButtonName indexes it by the button's value and PadButtonOfName
// turns a position back into a button, so the order must match GamepadButton. The names also go
// into the stored text.
constexpr std::array<std::string_view, kGamepadButtonCount> kPadNames = {
    "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "L3", "R3"};

// Written for an empty key slot or pad slot. Parse needs the explicit mark to tell a slot left
// empty on purpose from a name it does not know.
constexpr std::string_view kNone = "-";

ActionBinding Bind(Key k1, Key k2, GamepadButton pad = GamepadButton::Count) { return {{k1, k2}, pad}; }

// Returns a view into the same characters, so the result lives only as long as the text passed in.
// Text made only of blanks comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// An action out of range, Action::Count included, gets the "?" entry instead of a read past the
// table.
const ActionInfo& Info(Action a) {
    static constexpr ActionInfo kUnknown{"?", "?", C::Driving, ""};
    const auto i = static_cast<size_t>(a);
    return i < kInfo.size() ? kInfo[i] : kUnknown;
}

std::string_view PadButtonName(GamepadButton b) {
    const auto i = static_cast<size_t>(b);
    return i < kPadNames.size() ? kPadNames[i] : kNone;
}

GamepadButton PadButtonOfName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (kPadNames[i] == name) return static_cast<GamepadButton>(i);
    return GamepadButton::Count;
}

// Tries the keys one by one through KeyName, so the match is exact, case included. The search
// starts at 1, and Key::None comes back when nothing matches.
Key KeyOfName(std::string_view name) {
    for (int i = 1; i < kKeyCount; ++i)
        if (KeyName(static_cast<Key>(i)) == name) return static_cast<Key>(i);
    return Key::None;
}

std::string_view PadButtonIcon(GamepadButton b) {
    switch (b) {
        case GamepadButton::A: return "pad_a";
        case GamepadButton::B: return "pad_b";
        case GamepadButton::X: return "pad_x";
        case GamepadButton::Y: return "pad_y";
        default: return "gamepad";
    }
}

const std::array<ActionBinding, kActionCount>& Bindings::Defaults() {
    using K = Key;
    using P = GamepadButton;
    // Rows follow the order of Action, like kInfo. Space and pad A appear for both the handbrake
    // and the jump, which is allowed because one is for driving and the other on foot.
    static const std::array<ActionBinding, kActionCount> table{{
        Bind(K::W, K::Up),                           // accelerate (and the right trigger)
        Bind(K::S, K::Down),                         // brake
        Bind(K::A, K::Left),                         // steer left
        Bind(K::D, K::Right),                        // steer right
        Bind(K::Space, K::None, P::A),               // handbrake
        Bind(K::PageUp, K::None, P::RightShoulder),  // forklift up
        Bind(K::PageDown, K::None, P::LeftShoulder), // forklift down
        Bind(K::W, K::Up),                           // walk
        Bind(K::S, K::Down),
        Bind(K::A, K::Left),
        Bind(K::D, K::Right),
        Bind(K::LeftShift, K::RightShift, P::LeftStick),  // run
        Bind(K::Space, K::None, P::A),                    // jump
        Bind(K::LeftCtrl, K::RightCtrl, P::RightShoulder),  // fire
        Bind(K::LeftAlt, K::None, P::LeftShoulder),       // aim
        Bind(K::R, K::None, P::X),                        // reload
    }};
    return table;
}

// The defaults go in first because Parse replaces only the rows it can read; an action missing
// from the stored text keeps its default row.
Bindings::Bindings(Engine& engine) : System(engine), table_(Defaults()) {
    const std::string stored = engine.store().GetString(kStoreKey);
    if (!stored.empty()) Parse(stored);
}

Bindings& Bindings::Get() { return Engine::Current().GetSystem<Bindings>(); }

// The action must be a real one, below Action::Count, since Of indexes the table without a check.
bool Bindings::Held(const Input& in, Action a) const {
    const ActionBinding& b = Of(a);
    for (Key k : b.keys)
        if (k != Key::None && in.GetKey(k)) return true;
    return b.pad != GamepadButton::Count && in.GetGamepadButton(b.pad);
}

// Looks at each source separately: with W already held, a new press of Up reports the action as
// pressed again.
bool Bindings::Down(const Input& in, Action a) const {
    const ActionBinding& b = Of(a);
    for (Key k : b.keys)
        if (k != Key::None && in.GetKeyDown(k)) return true;
    return b.pad != GamepadButton::Count && in.GetGamepadButtonDown(b.pad);
}

// Swaps rather than steals. With the defaults, putting Space in slot 0 of Reload gives Jump the R
// key that Reload had, while the handbrake keeps Space because it belongs to the driving context.
Bindings::Change Bindings::BindKey(Action a, int slot, Key key) {
    Change c;
    const auto ai = static_cast<size_t>(a);
    if (ai >= table_.size() || slot < 0 || slot >= kKeySlots) return c;
    if (ReservedKey(key)) {
        c.message = std::string(KeyName(key)) + " pauses the game and cannot be bound";
        return c;
    }
    Key& target = table_[ai].keys[static_cast<size_t>(slot)];
    const Key old = target;
    // Choosing the key already there counts as done, but there is nothing to save and the version
    // stays.
    if (key == old) {
        c.done = true;
        return c;
    }
    // Clearing a slot skips the search: Key::None may sit in many slots and belongs to no action.
    if (key != Key::None) {
        // The key leaves whatever else of this context had it, for this slot's old key.
        for (int i = 0; i < kActionCount; ++i) {
            const auto other = static_cast<Action>(i);
            if (!SameContext(a, other)) continue;
            for (Key& k : table_[static_cast<size_t>(i)].keys) {
                if (k != key || &k == &target) continue;
                // The action's own other slot is emptied instead of getting the old key. With W
                // and Up, putting Up in slot 0 leaves Up and an empty slot, and W is free.
                k = (other == a) ? Key::None : old;
                if (other != a) {
                    c.swappedWith = other;
                    c.message = std::string(KeyName(key)) + " was " + std::string(Info(other).label) + "; that is now " +
                                (old == Key::None ? std::string("unbound") : std::string(KeyName(old)));
                }
            }
        }
    }
    target = key;
    // One key twice in one action is no use: the other slot lets it go.
    Key& sibling = table_[ai].keys[static_cast<size_t>(1 - slot)];
    if (key != Key::None && sibling == key) sibling = Key::None;
    c.done = true;
    ++version_;
    Save();
    return c;
}

// The same swap as BindKey with a single slot. With the defaults, giving Jump the X button hands A
// to Reload; GamepadButton::Count clears the slot and takes nothing from other actions.
Bindings::Change Bindings::BindPad(Action a, GamepadButton button) {
    Change c;
    const auto ai = static_cast<size_t>(a);
    if (ai >= table_.size()) return c;
    if (button != GamepadButton::Count && ReservedPad(button)) {
        c.message = std::string(PadButtonName(button)) + " pauses the game and cannot be bound";
        return c;
    }
    const GamepadButton old = table_[ai].pad;
    if (button == old) {
        c.done = true;
        return c;
    }
    if (button != GamepadButton::Count)
        for (int i = 0; i < kActionCount; ++i) {
            const auto other = static_cast<Action>(i);
            ActionBinding& b = table_[static_cast<size_t>(i)];
            if (other == a || !SameContext(a, other) || b.pad != button) continue;
            b.pad = old;
            c.swappedWith = other;
            c.message = std::string(PadButtonName(button)) + " was " + std::string(Info(other).label) + "; that is now " +
                        (old == GamepadButton::Count ? std::string("unbound") : std::string(PadButtonName(old)));
        }
    table_[ai].pad = button;
    c.done = true;
    ++version_;
    Save();
    return c;
}

void Bindings::ResetToDefaults() {
    table_ = Defaults();
    ++version_;
    Save();
}

// Each key is followed by a comma and the pad name closes the entry, so W, Up and no pad button
// give "W,Up,-". Parse splits on ';', '=' and ',', so ids and names must not contain them.
std::string Bindings::Serialize() const {
    std::string s;
    for (int i = 0; i < kActionCount; ++i) {
        const ActionBinding& b = table_[static_cast<size_t>(i)];
        if (!s.empty()) s += ';';
        s += Info(static_cast<Action>(i)).id;
        s += '=';
        for (Key k : b.keys) {
            s += k == Key::None ? kNone : KeyName(k);
            s += ',';
        }
        s += PadButtonName(b.pad);
    }
    return s;
}

// Works in two passes: first it reads the entries into the table, then it removes keys and buttons
// shared within a context. The result counts rejected entries and also each key or button dropped
// in the second pass. Nothing is written back to the store here.
int Bindings::Parse(std::string_view text) {
    int bad = 0;
    auto warn = [&](std::string_view entry, std::string_view why) {
        ++bad;
        LogWarning("controls: stored binding '" + std::string(entry) + "': " + std::string(why) + "; the default stays");
    };
    while (!text.empty()) {
        // find gives npos when no ';' is left; the clamp turns that into the end of the text, so
        // the last entry needs no separator.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = Trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // A trailing or doubled ';' is skipped without a warning.
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        if (eq == std::string_view::npos) {
            warn(entry, "no '='");
            continue;
        }
        const std::string_view id = Trim(entry.substr(0, eq));
        int action = -1;
        for (int i = 0; i < kActionCount; ++i)
            if (kInfo[static_cast<size_t>(i)].id == id) action = i;
        if (action < 0) {
            warn(entry, "unknown action");
            continue;
        }
        std::array<std::string_view, kKeySlots + 1> parts{};
        std::string_view rest = entry.substr(eq + 1);
        size_t n = 0;
        for (; n < parts.size() && !rest.empty(); ++n) {
            const size_t comma = std::min(rest.find(','), rest.size());
            parts[n] = Trim(rest.substr(0, comma));
            rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        // Exactly three parts must have used up the text. "W,Up" stops at two parts, and
        // "W,Up,-,X" leaves "X" over; both are rejected.
        if (n != parts.size() || !rest.empty()) {
            warn(entry, "expected two keys and a pad button");
            continue;
        }
        ActionBinding b;
        bool ok = true;
        for (int s = 0; s < kKeySlots; ++s) {
            const std::string_view name = parts[static_cast<size_t>(s)];
            const Key k = name == kNone ? Key::None : KeyOfName(name);
            // Key::None is right only when the text said "-"; from any other name it means that
            // KeyOfName found nothing.
            if ((k == Key::None && name != kNone) || ReservedKey(k)) ok = false;
            b.keys[static_cast<size_t>(s)] = k;
        }
        const std::string_view padName = parts[kKeySlots];
        b.pad = padName == kNone ? GamepadButton::Count : PadButtonOfName(padName);
        if ((b.pad == GamepadButton::Count && padName != kNone) || (b.pad != GamepadButton::Count && ReservedPad(b.pad)))
            ok = false;
        if (!ok) {
            warn(entry, "unknown or reserved key or button");
            continue;
        }
        // The row is replaced only when all three parts are good, so one bad name costs the whole
        // entry. If an action is listed twice, its last good entry wins.
        table_[static_cast<size_t>(action)] = b;
    }
    // A hand-edited table may give one key to two actions; the later one lets it go.
    for (int i = 0; i < kActionCount; ++i)
        for (int j = 0; j < i; ++j) {
            // Later means later in Action, not in the text. If the text gives WalkForward the S
            // key and says nothing of WalkBack, WalkBack loses S from its default row and keeps
            // Down. Rows before i are already settled, so a key an earlier action has lost no
            // longer counts against this one.
            if (!SameContext(static_cast<Action>(i), static_cast<Action>(j))) continue;
            ActionBinding& later = table_[static_cast<size_t>(i)];
            const ActionBinding& earlier = table_[static_cast<size_t>(j)];
            for (Key& k : later.keys)
                if (k != Key::None && std::find(earlier.keys.begin(), earlier.keys.end(), k) != earlier.keys.end()) {
                    warn(Info(static_cast<Action>(i)).id, std::string("key ") + std::string(KeyName(k)) + " is also " +
                                                              std::string(Info(static_cast<Action>(j)).label));
                    k = Key::None;
                }
            if (later.pad != GamepadButton::Count && later.pad == earlier.pad) {
                warn(Info(static_cast<Action>(i)).id, "its pad button is also " + std::string(Info(static_cast<Action>(j)).label));
                later.pad = GamepadButton::Count;
            }
        }
    ++version_;
    return bad;
}

// A failed write leaves the table in memory as it is, so callers still report the change as done.
void Bindings::Save() {
    if (!engine_.store().SetString(kStoreKey, Serialize()))
        LogWarning("controls: the new bindings could not be saved; they hold until the game closes");
}

}  // namespace engine
