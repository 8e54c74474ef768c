/*
 * Switches the jam's screens by activating and deactivating their objects. Each Show method turns
 * one on and turns off only certain others; none of them closes the win or fail panel.
 * SetFalsePanel does that, which is why GameManager calls it before moving to another screen.
 */
#include "jam/UIManagerjam.h"

namespace velmorin {

void UIManagerjam::Awake() {
    if (!Get()) instance = engine::Ref<UIManagerjam>(*this);
}

void UIManagerjam::Start() { ShowStartScreen(); }

// An unset or expired reference is skipped, so a scene may lack a screen.
void UIManagerjam::EnableScreen(const engine::Ref<engine::GameObject>& screen) {
    if (engine::GameObject* o = screen.Get()) o->SetActive(true);
}

void UIManagerjam::DisableScreen(const engine::Ref<engine::GameObject>& screen) {
    if (engine::GameObject* o = screen.Get()) o->SetActive(false);
}

void UIManagerjam::ShowStartScreen() {
    EnableScreen(StartScreen);
    DisableScreen(InGameScreen);
    DisableScreen(Pausescreen);
}

void UIManagerjam::ShowInGameScreen() {
    EnableScreen(InGameScreen);
    DisableScreen(StartScreen);
    DisableScreen(Pausescreen);
}

void UIManagerjam::ShowPauseScreen() {
    EnableScreen(Pausescreen);
    DisableScreen(InGameScreen);
}

void UIManagerjam::ShowFailedPanel() {
    EnableScreen(levelFailScreen);
    DisableScreen(InGameScreen);
}

void UIManagerjam::ShowWinPanel() {
    EnableScreen(levelWinScreen);
    DisableScreen(InGameScreen);
}

void UIManagerjam::SetFalsePanel() {
    DisableScreen(levelFailScreen);
    DisableScreen(levelWinScreen);
}

}  // namespace velmorin
