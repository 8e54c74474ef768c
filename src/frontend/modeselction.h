#pragma once
// The mode cards of the selection scene: which cards are open, which one is highlighted, the lock
// and "coming soon" messages, and the player's mode choice.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class modeselction : public engine::Component {
public:
    /// The live card screen; set when created if none is live.
    static inline engine::RunStatic<engine::Ref<modeselction>> instance{};

    /// The mode cards; the card index + 1 is the mode number its button writes.
    std::vector<engine::Ref<engine::GameObject>> Modes;
    /// Per card, the highlight frame.
    std::vector<engine::Ref<engine::GameObject>> modeshover;
    /// Per card, the lock overlay (a button that shows the locked-mode message).
    std::vector<engine::Ref<engine::GameObject>> locks;
    /// Per card, a video offer this screen keeps hidden.
    std::vector<engine::Ref<engine::GameObject>> watchvideobtn;
    engine::Ref<engine::GameObject> msgPanel;
    engine::Ref<engine::ui::Text> msg;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    /// Opens cards 0 to "modeunlock", locks the rest and highlights the highest open card.
    void SetLock();
    /// An open card's button: stores the chosen mode.
    void mode_select(int mode);
    /// A locked card's lock button.
    void DisplayMsg();
    /// The button of a card whose mode is not available yet.
    void DisplayMsg1();
    void DisableMsg();
    void DisableMsg1();

private:
    void ShowMessage(const char* text, void (modeselction::*hide)());
};

}  // namespace velmorin
