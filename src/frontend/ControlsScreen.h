#pragma once
// The settings' controls screen: one row per game action with its two keys and its pad button.
// Pressing a slot waits for the next key (or pad button) and binds it; Escape or the pad's B
// leaves it as it was, Backspace clears a key slot, a click elsewhere gives up. While it waits the
// event system leaves the keys to it, so Escape does not close the screen and the arrows do not
// move the selection. Conflicts are settled by engine::Bindings (swapped, or refused with a
// message shown here).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Bindings.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class ControlsScreen : public engine::Component {
public:
    /// One slot button of a row: slot 0 and 1 are keys, 2 the pad button.
    struct Slot {
        engine::Action action = engine::Action::Count;
        int slot = 0;
        engine::Ref<engine::ui::Text> caption;
        /// The pad's face-button glyph, shown in place of the caption for A, B, X and Y.
        engine::Ref<engine::ui::Image> glyph;
    };
    std::vector<Slot> slots;
    engine::Ref<engine::ui::Text> message;
    /// The two lists, one shown at a time.
    engine::Ref<engine::GameObject> drivingList, onFootList;
    /// The tabs that show them: the shown one takes `tabOn`, the other `tabOff`.
    engine::Ref<engine::ui::Image> drivingTab, onFootTab;
    engine::Color tabOn{1.f, 0.70f, 0.10f, 1.f}, tabOff{0.22f, 0.50f, 0.90f, 1.f};

    /// Starts waiting for the key or pad button of slots[index].
    void Listen(int index);
    void ShowDriving() { ShowList(true); }
    void ShowOnFoot() { ShowList(false); }
    void ResetToDefaults();
    bool listening() const { return listening_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The caption of a key on a key cap ("Space", "L Shift", "Page Up").
    static std::string KeyCaption(engine::Key k);
    /// The caption of a pad button ("A", "RB").
    static std::string PadCaption(engine::GamepadButton b);

private:
    void ShowList(bool driving);
    void Refresh();
    void Stop(const std::string& text);
    void Say(const std::string& text);

    int listening_ = -1;
    int64_t listenFrame_ = -1;
    uint32_t shownVersion_ = 0;
};

}  // namespace velmorin
