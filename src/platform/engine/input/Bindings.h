#pragma once
// The player's controls: which keys and which gamepad button do each game action, driving and on
// foot. Every action has two key slots and one gamepad slot that the player can change in the
// settings; the analog parts (triggers, sticks, the mouse) come on top and are not remapped. The
// table is kept in the save store under one text key and read back at the next start; a broken or
// unknown entry is logged and the default stays for it.
//
// A key can do one action per context (driving, on foot). Binding a key or button that another
// action of the same context uses swaps the two; the keys and buttons that pause or go back
// (Escape; the pad's B, Back and Start) cannot be bound at all.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/System.h"
#include "platform/engine/input/InputTypes.h"

namespace engine {

class Input;

enum class Action : uint8_t {
    // driving
    DriveAccelerate, DriveBrake, DriveLeft, DriveRight, DriveHandbrake, LiftUp, LiftDown,
    // on foot
    WalkForward, WalkBack, WalkLeft, WalkRight, Run, Jump, Fire, Aim, Reload,
    Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);
inline constexpr int kKeySlots = 2;

enum class ActionContext : uint8_t { Driving, OnFoot };

/// What the player reads about an action: its id in the store, its name on the controls screen and
/// the analog or mouse input that does it too ("right trigger"), empty when there is none.
struct ActionInfo {
    std::string_view id;
    std::string_view label;
    ActionContext context;
    std::string_view alsoBy;
};
const ActionInfo& Info(Action a);

struct ActionBinding {
    std::array<Key, kKeySlots> keys{Key::None, Key::None};
    /// GamepadButton::Count for none.
    GamepadButton pad = GamepadButton::Count;
    bool operator==(const ActionBinding&) const = default;
};

/// Short names of pad buttons as printed on the usual pad ("A", "LB", "L3").
std::string_view PadButtonName(GamepadButton b);
/// The pad button of a name from PadButtonName, or GamepadButton::Count.
GamepadButton PadButtonOfName(std::string_view name);
/// The key of a name from KeyName, or Key::None.
Key KeyOfName(std::string_view name);
/// The icon that shows a pad button in prompts ("pad_a"), or "gamepad" for the others.
std::string_view PadButtonIcon(GamepadButton b);

class Bindings final : public System {
public:
    /// The store key that holds the table.
    static constexpr std::string_view kStoreKey = "InputBindings";

    explicit Bindings(Engine& engine);
    /// The bindings of the running engine (read from its store on first use).
    static Bindings& Get();

    static const std::array<ActionBinding, kActionCount>& Defaults();

    const ActionBinding& Of(Action a) const { return table_[static_cast<size_t>(a)]; }
    /// Held / pressed this frame through any of its keys or its pad button.
    bool Held(const Input& in, Action a) const;
    bool Down(const Input& in, Action a) const;

    /// The outcome of a change, in the player's words for the controls screen.
    struct Change {
        bool done = false;
        /// Set when another action gave up the key or button (it got this slot's old one).
        Action swappedWith = Action::Count;
        std::string message;
    };
    /// Puts `key` in `slot` of `a`; Key::None clears the slot.
    Change BindKey(Action a, int slot, Key key);
    Change BindPad(Action a, GamepadButton button);
    /// Back to the default table (stored).
    void ResetToDefaults();

    /// Bumped on every change, so prompts and the controls screen can tell cheaply.
    uint32_t version() const { return version_; }

    /// The table as stored: "DriveAccelerate=W,Up,-;..." (keys by KeyName, pad by PadButtonName).
    std::string Serialize() const;
    /// Reads a stored table over the defaults; returns the number of entries it could not use
    /// (each logged as a warning).
    int Parse(std::string_view text);

    static bool ReservedKey(Key k) { return k == Key::Escape; }
    static bool ReservedPad(GamepadButton b) {
        return b == GamepadButton::B || b == GamepadButton::Back || b == GamepadButton::Start;
    }

private:
    void Save();
    bool SameContext(Action a, Action b) const { return Info(a).context == Info(b).context; }

    std::array<ActionBinding, kActionCount> table_;
    uint32_t version_ = 1;
};

}  // namespace engine
