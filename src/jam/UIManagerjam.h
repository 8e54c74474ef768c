/*
 * Gives the jam one place to switch its screens. Get() returns the registered instance, through
 * which GameManager asks for a screen and writes the level number into LevelText.
 */
#pragma once
// The jam's screens: start, in game, pause, level failed and level won, and the level number.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class UIManagerjam : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<UIManagerjam>> instance{};
    static UIManagerjam* Get() { return instance.Get().Get(); }

    // Each of these may be left unset; EnableScreen and DisableScreen then do nothing.
    engine::Ref<engine::GameObject> StartScreen, InGameScreen, Pausescreen, levelFailScreen, levelWinScreen;
    engine::Ref<engine::ui::Text> LevelText;

    void Awake() override;
    void Start() override;

    void ShowStartScreen();
    void ShowInGameScreen();
    void ShowPauseScreen();
    void ShowFailedPanel();
    void ShowWinPanel();
    void SetFalsePanel();
    // Static because they work on the passed reference alone.
    static void EnableScreen(const engine::Ref<engine::GameObject>& screen);
    static void DisableScreen(const engine::Ref<engine::GameObject>& screen);
};

}  // namespace velmorin
