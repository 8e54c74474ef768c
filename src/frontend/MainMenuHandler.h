#pragma once
// The front end's menu controller. On the main menu it shows the balance, starts the menu music and
// leads to Play, free coins, rate us, more games and quit; in the selection scene the level and back
// buttons call it, so it is also the writer of the chosen transport and parking level and the one
// that loads the next front-end scene, a few seconds after the tap, behind the loading panel.
#include <string_view>
#include <vector>

#include "ads/MediationHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class MainMenuHandler : public engine::Component {
public:
    /// The live menu controller (the first one created while none is live).
    static inline engine::RunStatic<engine::Ref<MainMenuHandler>> instance{};

    engine::Ref<engine::GameObject> loadingScreenAdd;
    engine::Ref<engine::GameObject> exitpanel;
    engine::Ref<engine::GameObject> mainmenu_panel;
    engine::Ref<engine::GameObject> daynightPanel;
    std::vector<engine::Ref<engine::ui::Text>> coinsTxt;
    engine::Ref<MediationHandler> mediation;

    /// Coins one free-coins video pays.
    static constexpr int FreeCoinsReward = 100;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void UpdateCoins();
    void ShowMainMenu();
    void mainmenu();
    void PlayBTN();
    void DayNightBTN();
    void Environment_Mode();
    void SelectCarRun();
    void SelectLevel(int LevelIndex);
    void SelectLevelParking(int LevelIndexParking);
    void BackBTN();
    void QuitPannel();
    void QuitGame();
    void NoClick();
    void AdsIcon();
    void rewarded_video();
    void FreeCoins();

    // The delayed scene loads.
    void Selection_Scene();
    void loadscene();
    void Gameplay_Transport();
    void Gameplay_Parking();

private:
    void ShowLoading();
    /// Loads `scene`, or, when the build has no such scene, leaves the player on this screen.
    void LoadOrStay(std::string_view scene);
};

}  // namespace velmorin
