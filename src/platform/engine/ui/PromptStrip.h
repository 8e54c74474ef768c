#pragma once
// A row of control hints ("[W] gas  [A][D] steer  [Space] handbrake") that shows the player's own
// bindings: key caps while the keyboard and mouse are in use, the pad's glyphs (A, B, X, Y as
// icons, the other buttons and the analog controls by their short names) while the pad is. It
// builds its chips once, when it wakes, and only rewrites them when the bindings or the device in
// use change. On a touch screen it hides: the on-screen controls speak for themselves. Its children
// are "Item<i>Cap<c>" (a key cap with "Text" and "Glyph") and "Item<i>Label".
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "platform/engine/input/Bindings.h"

namespace engine::ui {

class Image;
class Text;

class PromptStrip : public Component {
public:
    struct Item {
        /// One or two actions shown side by side (steer left and right); Action::Count for none.
        Action first = Action::Count;
        Action second = Action::Count;
        /// What the pad does it with when the action has no pad button: an icon ("joystick") or,
        /// without one, a short name ("RT").
        std::string padIcon;
        std::string padText;
        std::string label;
    };
    std::vector<Item> items;
    int fontSize = 24;
    float height = 44.f;
    Color capColor{1.f, 1.f, 1.f, 0.92f};
    Color capTextColor{0.10f, 0.10f, 0.12f, 1.f};
    Color labelColor{1.f, 1.f, 1.f, 1.f};
    Color backColor{0.f, 0.f, 0.f, 0.45f};

    /// A strip under `parent`, its centre at `position` from the anchor point `anchor`.
    static PromptStrip& Create(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                               std::vector<Item> items, int fontSize = 22);

    void Awake() override;
    void Update() override;

    /// What a chip shows now: one caption per cap ("W", "Space") or one glyph icon per cap
    /// ("pad_a"), for tests and the layout.
    struct Cap {
        std::string text;
        std::string icon;
    };
    std::vector<Cap> CapsOf(const Item& item) const;
    /// The key caps or glyphs are the pad's.
    bool showingPad() const { return showingPad_; }

private:
    struct Chip {
        std::vector<Ref<GameObject>> caps;
        std::vector<Ref<Text>> capTexts;
        std::vector<Ref<Image>> capImages, glyphs;
        Ref<Text> label;
    };
    void Refresh();

    std::vector<Chip> chips_;
    Ref<Image> back_;
    uint32_t bindingsVersion_ = 0, deviceVersion_ = 0;
    bool showingPad_ = false;
    bool hidden_ = false;
};

}  // namespace engine::ui
