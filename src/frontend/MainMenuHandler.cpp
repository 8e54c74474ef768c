/*
 * Button handlers switch panels, log analytics events and store the player's choices and cash as
 * preferences. Most handlers that leave the scene raise the loading panel and use Invoke to call a
 * small load method some seconds later; BackBTN loads at once. Either way LoadOrStay does the load
 * and lowers the panel again if it fails.
 */
#include "frontend/MainMenuHandler.h"

#include <string>

#include "frontend/Addresses.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/device/Device.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"

namespace velmorin {

namespace {
// Ignores an unset reference, so a scene that uses this controller may leave out panels it does
// not have.
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Adds to the stored balance directly and touches no label, so it also works when no menu is
// alive; callers with labels follow it with UpdateCoins.
void AddCash(int amount) {
    Constants::SetPref("Cash", Constants::Getprefs("Cash") + amount);
}
}  // namespace

void MainMenuHandler::Awake() {
    // A later controller leaves a live instance in place and keeps running itself; it is not
    // destroyed.
    if (!instance.Get()) instance = engine::Ref<MainMenuHandler>(this);
    // A paused gameplay scene may have left time and sound stopped.
    engine::Engine::Current().time().SetTimeScale(1.f);
    engine::AudioListener::SetVolume(1.f);
    engine::AudioListener::SetPause(false);
}

void MainMenuHandler::Start() {
    // This can come back empty, which is why rewarded_video tests it before use.
    mediation = engine::Ref<MediationHandler>(MediationHandler::Find());
    UpdateCoins();
    if (SoundsManager* sm = SoundsManager::Get()) sm->PlayMusic_Menu();
    ShowMainMenu();
}

void MainMenuHandler::OnDisable() {
    // Leaving the screen (or switching the controller off) drops every pending delayed load.
    CancelInvoke();
}

void MainMenuHandler::UpdateCoins() {
    for (const auto& label : coinsTxt)
        if (label) label->text = std::to_string(Constants::Getprefs("Cash"));
}

void MainMenuHandler::ShowMainMenu() {
    SetActive(mainmenu_panel, true);
}

void MainMenuHandler::mainmenu() {
    SetActive(mainmenu_panel, true);
}

void MainMenuHandler::PlayBTN() {
    analytics::LogEvent("Menu_Play_");
    SetActive(mainmenu_panel, false);
    PlayButtonSound();
    SetActive(daynightPanel, true);
}

void MainMenuHandler::DayNightBTN() {
    SetActive(mainmenu_panel, false);
    SetActive(daynightPanel, true);
    PlayButtonSound();
}

void MainMenuHandler::Environment_Mode() {
    ShowLoading();
    // The load runs three seconds after the tap, provided the component is still enabled;
    // OnDisable cancels it.
    Invoke(&MainMenuHandler::Selection_Scene, 3.f);
}

void MainMenuHandler::SelectCarRun() {
    ShowLoading();
    Invoke(&MainMenuHandler::loadscene, 5.f);
    analytics::LogEvent("Select_Mode_" + std::to_string(Constants::Getprefs("Mode_Select")));
    PlayButtonSound();
}

void MainMenuHandler::SelectLevel(int LevelIndex) {
    // The choice must be stored before the event is logged, because the event text reads it back:
    // mode 2 and level 5 give "Select_Mode_2_Level_5".
    Constants::SetPref("SelectedLevelIndex", LevelIndex);
    ShowLoading();
    Invoke(&MainMenuHandler::Gameplay_Transport, 2.f);
    analytics::LogEvent("Select_Mode_" + std::to_string(Constants::Getprefs("Mode_Select")) + "_Level_" +
                        std::to_string(Constants::Getprefs("SelectedLevelIndex")));
    PlayButtonSound();
}

void MainMenuHandler::SelectLevelParking(int LevelIndexParking) {
    // Parking has its own key, so choosing a parking level leaves the stored transport level
    // alone.
    Constants::SetPref("SelectedLevelIndexParking", LevelIndexParking);
    ShowLoading();
    Invoke(&MainMenuHandler::Gameplay_Parking, 7.f);
    analytics::LogEvent("Select_Mode_" + std::to_string(Constants::Getprefs("Mode_Select")) + "_Level_" +
                        std::to_string(Constants::Getprefs("SelectedLevelIndexParking")));
    PlayButtonSound();
}

void MainMenuHandler::BackBTN() {
    LoadOrStay("MainMenuVelmorin");
    PlayButtonSound();
}

void MainMenuHandler::QuitPannel() {
    SetActive(exitpanel, true);
}

void MainMenuHandler::QuitGame() {
    analytics::LogEvent("Yes_Click_");
    PlayButtonSound();
    engine::Device::Quit();
}

void MainMenuHandler::NoClick() {
    analytics::LogEvent("No_Click_");
    PlayButtonSound();
}

void MainMenuHandler::AdsIcon() {
    engine::Device::OpenURL(addresses::DeveloperStorePage);
    PlayButtonSound();
}

void MainMenuHandler::rewarded_video() {
    if (mediation) {
        // The Ref tells the callback whether this menu still exists. A live menu goes through
        // FreeCoins, which also refreshes the labels; otherwise only the stored balance grows,
        // from 250 to 350 for example.
        mediation->ShowRewardedWithLoading([menu = engine::Ref<MainMenuHandler>(this)] {
            // The coins are the player's even if the menu was left while the video played.
            if (menu)
                menu->FreeCoins();
            else
                AddCash(FreeCoinsReward);
        });
    }
    PlayButtonSound();
}

void MainMenuHandler::FreeCoins() {
    AddCash(FreeCoinsReward);
    UpdateCoins();
}

void MainMenuHandler::Selection_Scene() { LoadOrStay("SelectionVelmorin"); }
void MainMenuHandler::loadscene() { LoadOrStay("CarRun"); }
void MainMenuHandler::Gameplay_Transport() { LoadOrStay("Player_selection"); }
void MainMenuHandler::Gameplay_Parking() { LoadOrStay("GP_Parking_Taxi"); }

void MainMenuHandler::ShowLoading() {
    SetActive(loadingScreenAdd, true);
}

void MainMenuHandler::LoadOrStay(std::string_view scene) {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    // An unknown scene is caught by its negative build index before any load is tried. A load that
    // is refused returns false and ends in the same fallback below.
    if (scenes.BuildIndexOf(scene) >= 0 && scenes.LoadScene(scene)) return;
    engine::LogWarning("MainMenuHandler: the scene \"" + std::string(scene) +
                       "\" is not in this build; staying on \"" + scenes.activeSceneName() + "\"");
    // The panel was raised before the delay, so without this the player would be stuck behind it.
    SetActive(loadingScreenAdd, false);
}

}  // namespace velmorin
