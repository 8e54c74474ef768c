#include "frontend/modeselction.h"

#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/engine/Console.h"
#include "state/Constants.h"

namespace velmorin {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void modeselction::Awake() {
    if (!instance.Get()) instance = engine::Ref<modeselction>(this);
}

void modeselction::Start() { SetLock(); }

// The screen is re-entered from the level list, so the locks are recomputed from the store every time.
void modeselction::OnEnable() { SetLock(); }

void modeselction::SetLock() {
    const int u = Constants::Getprefs("modeunlock");
    for (size_t i = 0; i < Modes.size(); ++i) {
        if (i < watchvideobtn.size()) SetShown(watchvideobtn[i], false);
        if (i < locks.size()) SetShown(locks[i], static_cast<int>(i) > u);
        if (i < modeshover.size()) SetShown(modeshover[i], false);
    }
    // At or above the card count every card is open and none is highlighted.
    if (u >= 0 && static_cast<size_t>(u) < modeshover.size()) SetShown(modeshover[static_cast<size_t>(u)], true);
}

void modeselction::mode_select(int mode) {
    Constants::SetPref("Mode_Select", mode);
    analytics::LogEvent("Select_Mode_" + std::to_string(Constants::Getprefs("Mode_Select")));
}

void modeselction::ShowMessage(const char* text, void (modeselction::*hide)()) {
    // A second tap restarts the pop-up and its two seconds.
    if (msgPanel && msgPanel->activeSelf()) {
        msgPanel->SetActive(false);
        CancelInvoke();
    }
    if (msg) msg->text = text;
    SetShown(msgPanel, true);
    Invoke(hide, 2.f);
}

void modeselction::DisplayMsg() { ShowMessage("Unlock After Complete the First Mode", &modeselction::DisableMsg); }

void modeselction::DisplayMsg1() { ShowMessage("COMING SOON", &modeselction::DisableMsg1); }

void modeselction::DisableMsg() { SetShown(msgPanel, false); }

void modeselction::DisableMsg1() { SetShown(msgPanel, false); }

}  // namespace velmorin
