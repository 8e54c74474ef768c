/*
 * Runs one play of a level from the index stored in the preferences. Awake reads that index and
 * Start shows it with the level's reward; pickups then add to levelCash until SuccessPannel pays
 * out or a fail call shows the fail panel. The flags succeeded_ and failed_ keep late calls from
 * paying twice or overwriting the result. Rewarded offers go through the ad manager, whose
 * callback runs the matching reward method. Moving to another level means storing a new index
 * first and then loading a scene, which reads it afresh.
 */
#include "transport/CarTransUiManager.h"

#include "ads/MediationHandler.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/ui/Canvas.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"
#include "transport/CarTransUiManagerLinks.h"

namespace velmorin {

namespace {

constexpr const char* kTransportScene = "PoliceCarTransportGameplay";
constexpr const char* kParkingScene = "GP_Parking_Taxi";
constexpr const char* kSelectionScene = "SelectionVelmorin";

// Unset references are skipped, so a scene that lacks a panel or button still runs the rest of the
// step.
void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (auto* o = object.Get()) o->SetActive(on);
}

// Takes a pointer to member so that the clip is read only once a sound manager is known to exist.
void PlayClip(engine::AudioClipPtr SoundsManager::*clip) {
    if (SoundsManager* s = SoundsManager::Get()) s->PlaySound(s->*clip);
}

}  // namespace

// ---- set-up

void CarTransUiManager::Awake() {
    // Set in Awake because CarTransGameController::Start looks the HUD up through it to show the
    // timer and pause button.
    instance = engine::Ref<CarTransUiManager>(this);
    mediation = MediationHandler::Find();
    LevelIndex = Constants::Getprefs("SelectedLevelIndex");
    Constants::SetPref("levelCash", 0);
    totalCash = Constants::Getprefs("levelCash");
    SetText(totallevelCash, totalCash);
}

void CarTransUiManager::Start() {
    selectlevelshow = LevelIndex + 1;
    SetText(LevelNumText, selectlevelshow);
    if (SoundsManager* s = SoundsManager::Get()) s->PlayMusic_Game(0);
    levelCash = 0;
    if (!hudlinks::LevelCoins(LevelIndex, levelReward)) {
        engine::LogWarning("CarTransUiManager: no coin reward for level index " + std::to_string(LevelIndex) +
                           "; keeping " + std::to_string(levelReward));
    }
    SetText(LevelReward, levelReward);
}

MediationHandler* CarTransUiManager::Ads() {
    // The ad manager of the first scene survives loads; look again if it came up after this HUD.
    if (!mediation) mediation = MediationHandler::Find();
    // Can still be null, so callers test it and drop the offer.
    return mediation.Get();
}

void CarTransUiManager::SetText(const engine::Ref<engine::ui::Text>& text, int value) {
    if (auto* t = text.Get()) t->text = std::to_string(value);
}

std::string CarTransUiManager::EventName(const std::string& prefix) {
    // Adds no separator after the prefix: "Success_Mode_" with mode 2 and level index 5 gives
    // "Success_Mode_2_Level_5". Both numbers come from the preferences, not from LevelIndex.
    return prefix + std::to_string(Constants::Getprefs("Mode_Select")) + "_Level_" +
           std::to_string(Constants::Getprefs("SelectedLevelIndex"));
}

void CarTransUiManager::UnlockIfCurrent() {
    // Replaying an older level opens nothing.
    const int unlocked = Constants::Getprefs("UnlockedLevels");
    // With UnlockedLevels at 5, winning index 5 stores 6, while winning index 3 changes nothing.
    if (Constants::Getprefs("SelectedLevelIndex") == unlocked) Constants::SetPref("UnlockedLevels", unlocked + 1);
}

void CarTransUiManager::PayCash(int amount, const char* why) {
    // Adds straight to the saved balance and does not check for repeats; offers that pay once keep
    // their own flags.
    Constants::SetPref("Cash", Constants::Getprefs("Cash") + amount);
    engine::Log(std::string("CarTransUiManager: paid ") + std::to_string(amount) + " coins (" + why + ")");
}

// ---- called by the level

void CarTransUiManager::currentcash(int c) {
    // Counted for this play only: these coins reach the saved balance when the level is won, so a
    // lost level does not pay them.
    levelCash += c;
    SetText(totallevelCash, levelCash);
}

void CarTransUiManager::SuccessPannel() {
    if (succeeded_) {
        // A second delivery call in the same play must not pay the level again.
        engine::LogWarning("SuccessPannel: level " + std::to_string(LevelIndex) + " already won in this play");
        return;
    }
    // Set before anything is paid, so a repeated call stops at the check above.
    succeeded_ = true;
    UnlockIfCurrent();

    hudlinks::SetCarCamera(false);
    SetActive(renderCamera, true);
    if (auto* pc = PanelCanvas.Get())
        if (auto* canvas = pc->GetComponent<engine::ui::Canvas>(); canvas && renderCamera) {
            // In this mode the canvas is drawn by its worldCamera, so the switch is made only when
            // both the canvas and renderCamera exist.
            canvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = renderCamera;
        }
    SetActive(CompletePannel, true);
    hudlinks::SetLevelObject(LevelIndex, false);

    SetText(wincoinstext, levelCash);
    // Has to be worked out before the payment below: a reward of 500 with 300 picked up shows and
    // pays 800.
    totalReward = levelReward + levelCash;
    SetText(Totalcash, totalReward);
    PayCash(totalReward, "level won");

    analytics::LogEvent(EventName("Success_Mode_"));
    PlayClip(&SoundsManager::levelComplete);
}

// Shared by both ways of losing. It leaves failed_ alone, because the caller decides whether the
// loss is final.
void CarTransUiManager::ShowFail(const std::string& reason, bool moreTime) {
    if (auto* t = FailReason.Get()) t->text = reason;
    SetActive(MoreTimeButton, moreTime);
    hudlinks::SetCarController(false);
    SetActive(FailPannel, true);
    engine::Log("CarTransUiManager: level " + std::to_string(LevelIndex) + " failed: " + reason);
}

void CarTransUiManager::OnTimesUp() {
    if (succeeded_ || failed_) {
        engine::Log("OnTimesUp: the level is already over");
        return;
    }
    // failed_ stays false here, so the clock can run out again after extra time and a later OnFail
    // still counts.
    ShowFail("Time's up: you are late.", true);
}

void CarTransUiManager::OnFail(const std::string& reason) {
    if (succeeded_) {
        engine::LogWarning("OnFail: level " + std::to_string(LevelIndex) + " already won in this play");
        return;
    }
    if (failed_) return;
    // The first reason wins. The flag also turns away a later OnTimesUp, which would otherwise
    // replace the reason and bring the extra-time button back.
    failed_ = true;
    ShowFail(reason.empty() ? std::string("The mission failed.") : reason, false);
    PlayClip(&SoundsManager::levelFail);
}

// ---- pause, restart, home, next

void CarTransUiManager::PauseButton() {
    PlayButtonSound();
    hudlinks::SetGamePaused(true);
    // The vehicle is frozen separately from the pause flag, so ResumeButton has to undo both.
    hudlinks::FreezeActiveVehicle(true);
    SetActive(PausePannel, true);
    analytics::LogEvent(EventName("PauseClick_Mode"));
}

void CarTransUiManager::ResumeButton() {
    gameObject().engine().time().SetTimeScale(1.f);
    hudlinks::SetGamePaused(false);
    hudlinks::FreezeActiveVehicle(false);
    SetActive(PausePannel, false);
    hudlinks::SetCarController(true);
    PlayButtonSound();
}

void CarTransUiManager::RestartButton() {
    // Time scale and pause are put back before the load, so the new play does not begin with the
    // values of a paused one.
    gameObject().engine().time().SetTimeScale(1.f);
    hudlinks::SetGamePaused(false);
    gameObject().engine().scenes().LoadScene(kTransportScene);
    PlayButtonSound();
    analytics::LogEvent(EventName("Restart_Mode_"));
}

void CarTransUiManager::HomeButton() {
    // Cleared at once because the offline path keeps this scene running for another 7.1 s.
    hudlinks::SetGamePaused(false);
    // The loading panel covers the wait so the player sees the press was taken.
    SetActive(LoadingPannel, true);
    if (engine::Device::HasInternet())
        Sceneload();
    else
        Invoke(&CarTransUiManager::Sceneload, 7.1f);
    PlayButtonSound();
}

void CarTransUiManager::Sceneload() { gameObject().engine().scenes().LoadScene(kSelectionScene); }

void CarTransUiManager::NextLevelButton() {
    const int index = Constants::Getprefs("SelectedLevelIndex");
    engine::Log("level no in function :" + std::to_string(index));
    if (IsInvoking(&CarTransUiManager::SceneSwitch) || IsInvoking(&CarTransUiManager::NextSceneSwitch)) {
        // Already on the way to the next level: a second press must not skip one more.
        engine::Log("NextLevelButton: the next level is already loading");
    } else if (index >= 0 && index <= 21) {
        const int next = index + 1;
        // Stored before the load because the HUD and the level controller of the next scene take
        // their level from this preference.
        Constants::SetPref("SelectedLevelIndex", next);
        engine::Log("Slected Level" + std::to_string(next));
        gameObject().engine().time().SetTimeScale(1.f);
        SetActive(LoadingPannel, true);
        // Index 19 stores 20 and reloads the transport scene; index 20 stores 21, opens the second
        // mode at its first level and loads the parking scene instead.
        if (next >= 21) {
            Constants::SetPref("SelectedLevelIndexBike", 0);
            Constants::SetPref("secondmode", 1);
            Invoke(&CarTransUiManager::NextSceneSwitch, 4.f);
        } else {
            Invoke(&CarTransUiManager::SceneSwitch, 4.f);
        }
    } else {
        engine::LogWarning("NextLevelButton: stored level index " + std::to_string(index) + " is out of range");
    }
    PlayButtonSound();
}

void CarTransUiManager::SceneSwitch() { gameObject().engine().scenes().LoadScene(kTransportScene); }

void CarTransUiManager::NextSceneSwitch() { gameObject().engine().scenes().LoadScene(kParkingScene); }

void CarTransUiManager::ResetPosition() { hudlinks::ResetCar(cam.Get()); }

// ---- rewarded offers

void CarTransUiManager::ShowRewardedDoubleCoin() {
    // Once the offer is paid a press only clicks. The callback holds a Ref and tests it, since the
    // HUD may be gone by the time the video ends.
    if (auto* ads = Ads(); ads && !doubleCoinPaid_)
        ads->ShowRewardedWithLoading([self = engine::Ref<CarTransUiManager>(this)] {
            if (self) self->GiveDoubleCoin();
        });
    PlayButtonSound();
}

void CarTransUiManager::GiveDoubleCoin() {
    // Checked again here because the flag is set on payment, not on request: two videos asked for
    // before the first reward would otherwise both pay.
    if (doubleCoinPaid_) {
        engine::LogWarning("GiveDoubleCoin: already paid on this panel");
        return;
    }
    doubleCoinPaid_ = true;
    totalReward = 2 * totalReward;
    SetText(Totalcash, totalReward);
    PayCash(totalReward, "double coins");
    SetActive(DoubleCoinButton, false);
}

void CarTransUiManager::ShowRewardedDoubleCoin_levelreward(int val) {
    if (val != 1 && val != 2) {
        engine::LogWarning("ShowRewardedDoubleCoin_levelreward: unknown offer " + std::to_string(val));
    } else if (auto* ads = Ads(); ads && !(val == 1 ? doubleLevelCashPaid_ : doubleLevelRewardPaid_)) {
        // The reward method takes no argument, so the offer is remembered here for the callback.
        // Each offer has its own flag, so taking one leaves the other open.
        doublerewardtype = val;
        ads->ShowRewardedWithLoading([self = engine::Ref<CarTransUiManager>(this)] {
            if (self) self->GiveDoublelvlreward();
        });
    }
    PlayButtonSound();
}

void CarTransUiManager::GiveDoublelvlreward() {
    if (doublerewardtype == 1) {
        if (doubleLevelCashPaid_) {
            engine::LogWarning("GiveDoublelvlreward: picked-up coins already doubled on this panel");
            return;
        }
        doubleLevelCashPaid_ = true;
        levelCash = 2 * levelCash;
        SetText(wincoinstext, levelCash);
        totalReward = totalReward + levelCash;
        SetText(Totalcash, totalReward);
        PayCash(totalReward, "double picked-up coins");
        SetActive(DoubleLevelCashButton, false);
    } else if (doublerewardtype == 2) {
        if (doubleLevelRewardPaid_) {
            engine::LogWarning("GiveDoublelvlreward: level reward already doubled on this panel");
            return;
        }
        doubleLevelRewardPaid_ = true;
        int coins = levelReward;
        // Doubles the level's listed reward, not the number on the panel: a listed 500 becomes
        // 1000. The current value is doubled only when the level has no entry.
        if (hudlinks::LevelCoins(LevelIndex, coins)) levelReward = 2 * coins;
        else levelReward = 2 * levelReward;
        SetText(LevelReward, levelReward);
        totalReward = totalReward + levelReward;
        SetText(Totalcash, totalReward);
        PayCash(totalReward, "double level reward");
        SetActive(DoubleLevelRewardButton, false);
    } else {
        engine::LogWarning("GiveDoublelvlreward: no double offer is running");
    }
}

void CarTransUiManager::rewarded_video_Coins() {
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<CarTransUiManager>(this)] {
            if (self) self->rewardcoins();
        });
    PlayButtonSound();
}

// Goes to the saved balance alone; levelCash and the success panel's totals do not change.
void CarTransUiManager::rewardcoins() { PayCash(100, "coins video"); }

void CarTransUiManager::rewarded_video_Skiplvl() {
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<CarTransUiManager>(this)] {
            if (self) self->rewardskiplvl();
        });
    PlayButtonSound();
}

void CarTransUiManager::rewardskiplvl() {
    // NextLevelButton has already advanced the stored index during its 4 s wait. With level 5 just
    // skipped, both preferences hold 6, so a second reward would match again and unlock 7.
    if (IsInvoking(&CarTransUiManager::SceneSwitch) || IsInvoking(&CarTransUiManager::NextSceneSwitch)) {
        engine::Log("rewardskiplvl: the next level is already loading");
        return;
    }
    // Must come before NextLevelButton: once the stored index has moved from 5 to 6 it no longer
    // equals an UnlockedLevels of 5, and nothing would be unlocked.
    UnlockIfCurrent();
    NextLevelButton();
}

// ---- driving controls

void CarTransUiManager::rewarded_video() {
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<CarTransUiManager>(this)] {
            if (self) self->rewardcontrols();
        });
    PlayButtonSound();
}

// Applies whatever userselect holds when the video ends, so a choice has to be stored there before
// the offer starts.
void CarTransUiManager::rewardcontrols() { SetMobileController(userselect); }

void CarTransUiManager::SetRCCControls(int index) {
    if (index < 0 || index > 2) {
        engine::LogWarning("SetRCCControls: unknown control " + std::to_string(index));
        PlayButtonSound();
        return;
    }
    userselect = index;
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<CarTransUiManager>(this)] {
            if (self) self->rewardcontrols();
        });
    Constants::SetPref("RCCControl", index);
    // The order fixes the meaning of index: 0 buttons, 1 steering, 2 tilt.
    const engine::Ref<engine::GameObject>* buttons[3] = {&buttonControl, &steeringControl, &tiltControl};
    engine::GameObject* chosen = buttons[index]->Get();
    // If the chosen button has no mark to show, the old marks stay as they are instead of all
    // going dark.
    if (chosen && chosen->transform().childCount() > 0) {
        for (int i = 0; i < 3; ++i)
            if (engine::GameObject* b = buttons[i]->Get(); b && b->transform().childCount() > 0)
                b->transform().GetChild(0)->gameObject().SetActive(i == index);
    }
    PlayButtonSound();
    SetMobileController(index);
}

void CarTransUiManager::SetMobileController(int index) {
    // Kept in step with the applied control, so a later rewardcontrols repeats this choice. The
    // index is not range-checked here.
    userselect = index;
    engine::Log("userselect :" + std::to_string(index));
    hudlinks::SetMobileControlType(index);
}

void CarTransUiManager::ShowInterOnLoad() {
    if (auto* ads = Ads()) ads->DisableAdLoading();
}

}  // namespace velmorin
