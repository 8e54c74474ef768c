/*
 * Holds the state of one play and turns its events into panels, stored progress and time scale.
 * Awake checks the stored level index before the level controller and the clock read it in their
 * Start. A play ends through SuccessPannel, called by the parking point, or through OnFail and
 * OnTimesUp, which share ShowFail. The buttons then resume, reload the scene or move the stored
 * index on. Driving controls belong to the level controller and are reached through its static
 * reference.
 */
#include "offroad/UiManager_Offroad.h"

#include <algorithm>

#include "offroad/GameController_Offroad.h"
#include "offroad/TimeController_Offroad.h"
#include "world/Contacts.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "state/Constants.h"

namespace velmorin {

// Mode_Select 2 and stored index 4 with "Fail_Mode_" give "Fail_Mode_2_Level_4". The number is the
// index counted from 0, one less than the level number on screen.
std::string OffroadEvent(const char* prefix) {
    return std::string(prefix) + std::to_string(Constants::Getprefs("Mode_Select")) + "_Level_" +
           std::to_string(Constants::Getprefs(UiManager_Offroad::kLevelKey));
}

namespace {

engine::GameObject* CarControls() {
    GameController_Offroad* gc = GameController_Offroad::instance.Get().Get();
    return gc ? gc->CarController.Get() : nullptr;
}

void ShowControls(bool on) {
    if (engine::GameObject* c = CarControls()) c->SetActive(on);
}

}  // namespace

void UiManager_Offroad::Awake() {
    instance = engine::Ref<UiManager_Offroad>(this);
    LevelIndex_Offroad = Constants::Getprefs(kLevelKey);
    if (LevelIndex_Offroad < 0 || LevelIndex_Offroad >= kLevels) {
        // A stored index with no level (a damaged save) would leave the scene empty.
        engine::LogWarning("UiManager_Offroad: stored level index " + std::to_string(LevelIndex_Offroad) +
                           " has no level; playing level 1");
        // The corrected index is also stored, because the event names, the unlock test and Next
        // level read the preference and not this field.
        LevelIndex_Offroad = 0;
        Constants::SetPref(kLevelKey, 0);
    }
    // Coins are counted per play, so the stored sum starts from 0 whenever the scene's HUD is
    // created.
    Constants::SetPref("levelCash", 0);
    totalCash = Constants::Getprefs("levelCash");
    ShowCoins();
}

void UiManager_Offroad::Start() {
    selectlevelshow = LevelIndex_Offroad + 1;
    if (auto* t = LevelNumText.Get()) t->text = std::to_string(selectlevelshow);
    contacts::SetActive(starteffect, true);
    vehicle::VehicleSceneManager::SetBehavior(vehicle::BehaviorType::Fun);
    Invoke(&UiManager_Offroad::HideStartEffect, 3.f);
}

// Drops the pending HideStartEffect call if the HUD goes away within the first 3 s.
void UiManager_Offroad::OnDisable() { CancelInvoke(); }

void UiManager_Offroad::HideStartEffect() { contacts::SetActive(starteffect, false); }

void UiManager_Offroad::ShowCoins() {
    const std::string shown = std::to_string(totalCash);
    for (auto* t : {totallevelCash.Get(), wincoinstext.Get(), wincoinstext1.Get()})
        if (t) t->text = shown;
}

// The stored value is the sum that counts; `totalCash` is read back from it so the labels show
// what was saved.
void UiManager_Offroad::currentcash(int c) {
    Constants::SetPref("levelCash", Constants::Getprefs("levelCash") + c);
    totalCash = Constants::Getprefs("levelCash");
    ShowCoins();
}

void UiManager_Offroad::Click() {
    if (engine::GameObject* a = audio.Get())
        if (auto* s = a->GetComponent<engine::AudioSource>()) s->Play();
}

void UiManager_Offroad::SuccessPannel() {
    // One win per play: the parking point calls this once, and nothing may unlock twice.
    if (succeeded_) return;
    succeeded_ = true;
    analytics::LogEvent(OffroadEvent("Success_Mode_"));
    const int played = Constants::Getprefs(kLevelKey);
    // Just a win on the furthest unlocked level opens the next: with 4 unlocked, winning 4 stores
    // 5, while replaying 2 changes nothing.
    if (played == Constants::Getprefs(kUnlockKey)) Constants::SetPref(kUnlockKey, played + 1);
    if (engine::ui::Text* finish = finishTime.Get())
        if (auto* clock = gameObject().engine().FindObjectOfType<TimeController_Offroad>()) {
            std::string left;
            // The clock may stand slightly below zero, so it is clamped before it is shown as time
            // to spare.
            TimeController_Offroad::FormatClock(std::max(0.f, clock->timeToCompleteLevel), left);
            finish->text = "Finished with " + left + " to spare";
        }
    contacts::SetActive(CompletePannel, true);
    if (GameController_Offroad* gc = GameController_Offroad::instance.Get().Get())
        contacts::SetActive(gc->CurrentLevel, false);
}

// Common end of a lost play: time scale 0 halts the countdown and the physics behind the panel,
// and the controls are hidden so they do not lie over it.
void UiManager_Offroad::ShowFail(const std::string& reason) {
    if (auto* t = failReason.Get()) t->text = reason;
    ShowControls(false);
    gameObject().engine().time().SetTimeScale(0.f);
    contacts::SetActive(FailPannel, true);
}

void UiManager_Offroad::OnFail(const std::string& reason) {
    if (failed_) return;  // a second zone touched in the same fall
    failed_ = true;
    analytics::LogEvent(OffroadEvent("Fail_Mode_"));
    ShowFail(reason.empty() ? "You left the track." : reason);
}

// Sets `failed_` so that a fail zone touched afterwards is ignored by OnFail and cannot replace
// this message.
void UiManager_Offroad::OnTimesUp() {
    failed_ = true;
    ShowFail("Time's up: you are late.");
}

// Time scale 0 also stops the level clock, which counts by game time; ResumeButton undoes each of
// these steps.
void UiManager_Offroad::PauseButton() {
    Click();
    gameObject().engine().time().SetTimeScale(0.f);
    contacts::SetActive(PausePannel, true);
    ShowControls(false);
}

void UiManager_Offroad::ResumeButton() {
    Click();
    gameObject().engine().time().SetTimeScale(1.f);
    contacts::SetActive(PausePannel, false);
    ShowControls(true);
}

void UiManager_Offroad::RestartButton() {
    analytics::LogEvent(OffroadEvent("Restart_Mode_"));
    Click();
    engine::SceneManager& scenes = gameObject().engine().scenes();
    scenes.LoadSceneAsync(scenes.activeSceneIndex());
    ShowControls(true);
    // Restart can be pressed from a panel that stopped the game, so the time scale has to return
    // to 1 or the reloaded level would start frozen.
    gameObject().engine().time().SetTimeScale(1.f);
}

void UiManager_Offroad::HomeButton() {
    Click();
    gameObject().engine().scenes().LoadScene("SelectionVelmorin");
}

void UiManager_Offroad::NextLevelButton() {
    // Logged before the index moves on, so the event names the level just played and not the next
    // one.
    analytics::LogEvent(OffroadEvent("Next_Mode_"));
    Click();
    const int stored = Constants::Getprefs(kLevelKey);
    // A stored index equal to kLevels is let through, as the wrap below turns it into 0.
    if (stored < 0 || stored > kLevels) {
        engine::LogWarning("UiManager_Offroad: stored level index " + std::to_string(stored) +
                           " is out of range; Next level does nothing");
        return;
    }
    Constants::SetPref(kLevelKey, stored + 1);
    gameObject().engine().time().SetTimeScale(1.f);
    engine::SceneManager& scenes = gameObject().engine().scenes();
    // After the last level the mode starts again at the first.
    if (Constants::Getprefs(kLevelKey) >= kLevels) Constants::SetPref(kLevelKey, 0);
    scenes.LoadScene(kSceneName);
}

void UiManager_Offroad::ResetPosition() {
    // The car followed by the chase camera comes first; the scene manager's active vehicle is the
    // fallback when the camera is unset or follows none.
    vehicle::VehicleController* car = nullptr;
    if (engine::GameObject* c = cam.Get())
        if (auto* chase = c->GetComponent<vehicle::ChaseCamera>()) car = chase->playerCar.Get();
    if (!car)
        if (vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance()) car = m->activeVehicle();
    vehicle::VehicleSceneManager::ResetVehicle(car);
}

void UiManager_Offroad::cont() { contacts::SetActive(comp, true); }

}  // namespace velmorin
