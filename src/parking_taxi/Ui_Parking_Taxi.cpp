/*
 * Runs the HUD of a parking level from set-up to the move to another scene. Awake() and Start()
 * derive the level, its reward and the start event from stored prefs. During play, picked-up coins
 * gather in levelCash; a win, a loss or a time-up then goes through EndLevel(), and of these three
 * the win alone pays into the stored cash. Buttons can request rewarded videos, whose callbacks
 * pay extra, skip the level or set the controls. One-time offers are guarded by paid flags, and
 * the result methods by flags for how the level ended.
 */
#include "parking_taxi/Ui_Parking_Taxi.h"

#include "ads/MediationHandler.h"
#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "parking_taxi/ParkingCountdown.h"
#include "parking_taxi/TimeControllerParking.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"

namespace velmorin {

namespace {

constexpr const char* kParkingScene = "GP_Parking_Taxi";
constexpr const char* kTransportScene = "PoliceCarTransportGameplay";
constexpr const char* kSelectionScene = "SelectionVelmorin";

using parkingtaxi::At;
using parkingtaxi::SetActive;

void PlayClip(engine::AudioClipPtr SoundsManager::*clip) {
    if (SoundsManager* s = SoundsManager::Get()) s->PlaySound(s->*clip);
}

void SetControls(bool on) {
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) SetActive(c->CarController, on);
}

// Returns false when there is no active vehicle or it has no body; the pause and resume buttons
// carry on either way.
bool FreezeActiveVehicle(bool frozen) {
    vehicle::VehicleSceneManager* manager = vehicle::VehicleSceneManager::Instance();
    vehicle::VehicleController* car = manager ? manager->activeVehicle() : nullptr;
    engine::Rigidbody* body = car ? car->rigid() : nullptr;
    if (!body) return false;
    body->SetKinematic(frozen);
    return true;
}

}  // namespace

// ---- set-up

void Ui_Parking_Taxi::Awake() {
    instance = engine::Ref<Ui_Parking_Taxi>(this);
    LevelIndexParking = Constants::Getprefs("SelectedLevelIndexParking");
    if (LevelIndexParking < 0 || LevelIndexParking >= kLevels) {
        // A stored index past the last level (the finale stores 25) plays the nearest level.
        const int kept = LevelIndexParking < 0 ? 0 : kLevels - 1;
        engine::LogWarning("Ui_Parking_Taxi: stored level index " + std::to_string(LevelIndexParking) +
                           " is outside 0 to 24; playing level index " + std::to_string(kept));
        // Only the member is corrected. The stored index keeps its value, and the event names,
        // UnlockIfCurrent() and NextLevelButton() go on reading the stored one.
        LevelIndexParking = kept;
    }
    Constants::SetPref("levelCash", 0);
    totalCash = Constants::Getprefs("levelCash");
    SetText(totallevelCash, totalCash);
}

void Ui_Parking_Taxi::Start() {
    mediation = MediationHandler::Find();
    analytics::LogEvent("Start_Mode_" + std::to_string(Constants::Getprefs("Mode_Select")) + "_Level_" +
                        std::to_string(Constants::Getprefs("SelectedLevelIndexParking")));
    // The index counts from 0 and the display from 1, so index 0 shows as level 1.
    selectlevelshow = LevelIndexParking + 1;
    SetText(LevelNumText, selectlevelshow);
    vehicle::VehicleSceneManager::SetBehavior(vehicle::BehaviorType::SemiArcade);
    levelCash = 0;
    // The reward comes from the level's entry in the coin table. If the controller or the entry is
    // missing, levelReward keeps the value it had.
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get();
        c && LevelIndexParking < static_cast<int>(c->Coins.size()))
        levelReward = c->Coins[static_cast<size_t>(LevelIndexParking)];
    else
        engine::LogWarning("Ui_Parking_Taxi: no coin reward for level index " + std::to_string(LevelIndexParking));
    SetText(LevelReward, levelReward);
}

// Looks the handler up again whenever the kept reference is empty, so one that appears after
// Start() is still found. Callers must handle null.
MediationHandler* Ui_Parking_Taxi::Ads() {
    if (!mediation) mediation = MediationHandler::Find();
    return mediation.Get();
}

void Ui_Parking_Taxi::SetText(const engine::Ref<engine::ui::Text>& text, int value) {
    if (auto* t = text.Get()) t->text = std::to_string(value);
}

std::string Ui_Parking_Taxi::EventName(const std::string& prefix) {
    return prefix + std::to_string(Constants::Getprefs("Mode_Select")) + "_Level_" +
           std::to_string(Constants::Getprefs("SelectedLevelIndexParking"));
}

// Opens the next level only when the furthest unlocked one was played: with 4 unlocked, finishing
// 4 stores 5, while replaying 2 changes nothing.
void Ui_Parking_Taxi::UnlockIfCurrent() {
    const int unlocked = Constants::Getprefs("UnlockedLevelsParking");
    if (Constants::Getprefs("SelectedLevelIndexParking") == unlocked)
        Constants::SetPref("UnlockedLevelsParking", unlocked + 1);
}

void Ui_Parking_Taxi::PayCash(int amount, const char* why) {
    Constants::SetPref("Cash", Constants::Getprefs("Cash") + amount);
    engine::Log(std::string("Ui_Parking_Taxi: paid ") + std::to_string(amount) + " coins (" + why + ")");
}

void Ui_Parking_Taxi::HideControls() { SetControls(false); }

// ---- called by the level

void Ui_Parking_Taxi::currentcash(int c) {
    // Coins picked up are only counted and shown here; they reach the stored cash when
    // SuccessPannel() pays the total.
    levelCash += c;
    SetText(totallevelCash, levelCash);
}

// Common to all endings. The strike panel is closed at once, so its pending timed hide is dropped
// as well.
void Ui_Parking_Taxi::EndLevel() {
    TimeControllerParking::isGameOver = true;
    HideStrikes();
    CancelInvoke(&Ui_Parking_Taxi::HideStrikes);
}

void Ui_Parking_Taxi::SuccessPannel() {
    if (succeeded_ || failed_) {
        // A second call (or a late one after a loss) must not pay the level.
        engine::LogWarning("SuccessPannel: level " + std::to_string(LevelIndexParking) + " is already over");
        return;
    }
    succeeded_ = true;
    EndLevel();
    UnlockIfCurrent();
    gameObject().engine().time().SetTimeScale(1.f);
    // A time-up does not block a win that arrives later, so its fail panel may be open and has to
    // give way.
    SetActive(FailPannel, false);
    SetActive(CompletePannel, true);
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get())
        if (engine::GameObject* level = At(c->Levels, LevelIndexParking)) level->SetActive(false);
    SetText(wincoinstext, levelCash);
    // A reward of 500 with 120 picked up gives 620, paid in one sum. The total is kept because the
    // doubling offers build on it.
    totalReward = levelReward + levelCash;
    SetText(Totalcash, totalReward);
    PayCash(totalReward, "level won");
    analytics::LogEvent(EventName("Success_Mode_"));
    PlayClip(&SoundsManager::levelComplete);
}

void Ui_Parking_Taxi::ShowFail(const std::string& reason) {
    EndLevel();
    if (auto* t = FailReason.Get()) t->text = reason;
    HideControls();
    SetActive(FailPannel, true);
    engine::Log("Ui_Parking_Taxi: level " + std::to_string(LevelIndexParking) + " lost: " + reason);
}

// Sets its own flag instead of failed_, which is why SuccessPannel() and OnFail() can still take
// effect after a time-up.
void Ui_Parking_Taxi::OnTimesUp() {
    if (over()) return;
    timedOut_ = true;
    ShowFail("Time's up: you are late.");
}

void Ui_Parking_Taxi::OnFail() {
    if (succeeded_ || failed_) return;
    failed_ = true;
    ShowFail("The level is lost.");
    PlayClip(&SoundsManager::levelFail);
}

void Ui_Parking_Taxi::ShowStrikes(int strikes) {
    if (over()) return;
    // Three strikes are allowed for: a count of 2 reads "1 STRIKE LEFT", and 3 or more reads "TOO
    // MANY STRIKES".
    const int left = 3 - strikes;
    if (auto* t = StrikeText.Get())
        t->text = left > 0 ? (std::to_string(left) + (left == 1 ? " STRIKE LEFT" : " STRIKES LEFT"))
                           : std::string("TOO MANY STRIKES");
    SetActive(StrikePanel, true);
    // Dropping the earlier timer gives a new strike its full 2.5 s; otherwise the old timer would
    // close the panel early.
    CancelInvoke(&Ui_Parking_Taxi::HideStrikes);
    Invoke(&Ui_Parking_Taxi::HideStrikes, 2.5f);
}

void Ui_Parking_Taxi::HideStrikes() { SetActive(StrikePanel, false); }

// ---- pause, restart, home, next

void Ui_Parking_Taxi::PauseButton() {
    // Pausing works through the countdown's flag and a kinematic car body; the time scale is left
    // as it is.
    ParkingCountdown::isGamePaused = true;
    FreezeActiveVehicle(true);
    SetActive(PausePannel, true);
    HideControls();
    PlayButtonSound();
}

void Ui_Parking_Taxi::ResumeButton() {
    gameObject().engine().time().SetTimeScale(1.f);
    ParkingCountdown::isGamePaused = false;
    FreezeActiveVehicle(false);
    SetActive(PausePannel, false);
    // If the level ended while the pause panel was open, the controls stay hidden.
    if (!over()) SetControls(true);
    PlayButtonSound();
}

void Ui_Parking_Taxi::RestartButton() {
    ParkingCountdown::isGamePaused = true;
    engine::SceneManager& scenes = gameObject().engine().scenes();
    scenes.LoadScene(scenes.activeSceneName());
    SetControls(true);
    gameObject().engine().time().SetTimeScale(1.f);
    PlayButtonSound();
}

void Ui_Parking_Taxi::HomeButton() {
    SetActive(LoadingPannel, true);
    // Online the selection scene is loaded at once; offline the loading panel stands for 7.1 s
    // first.
    if (engine::Device::HasInternet())
        Sceneload();
    else
        Invoke(&Ui_Parking_Taxi::Sceneload, 7.1f);
    PlayButtonSound();
    ParkingCountdown::isGamePaused = false;
}

void Ui_Parking_Taxi::Sceneload() { gameObject().engine().scenes().LoadScene(kSelectionScene); }

void Ui_Parking_Taxi::NextLevelButton() {
    const int index = Constants::Getprefs("SelectedLevelIndexParking");
    // The flag is set before the index is stored, so a second press cannot advance the level
    // twice.
    if (loading_) {
        engine::Log("NextLevelButton: the next level is already loading");
    } else if (index >= 0 && index <= kLevels - 1) {
        loading_ = true;
        const int next = index + 1;
        Constants::SetPref("SelectedLevelIndexParking", next);
        gameObject().engine().time().SetTimeScale(1.f);
        SetActive(LoadingPannel, true);
        // From index 23 the next is 24 and the parking scene loads again. From 24 the next is 25,
        // which is past the end, so the transport scene loads with its own index set to 0.
        if (next >= kLevels) {
            Constants::SetPref("SelectedLevelIndex", 0);
            gameObject().engine().scenes().LoadScene(kTransportScene);
        } else {
            gameObject().engine().scenes().LoadScene(kParkingScene);
        }
    } else {
        engine::LogWarning("NextLevelButton: stored level index " + std::to_string(index) + " is out of range");
    }
    PlayButtonSound();
}

// Takes the car that the chase camera follows, not the scene manager's active vehicle; inactive
// camera objects are searched too.
void Ui_Parking_Taxi::ResetPosition() {
    engine::GameObject* camera = cam.Get();
    auto* chase = camera ? camera->GetComponentInChildren<vehicle::ChaseCamera>(true) : nullptr;
    vehicle::VehicleController* car = chase ? chase->playerCar.Get() : nullptr;
    if (!car) {
        engine::LogWarning("ResetPosition: the vehicle camera follows no car");
        return;
    }
    vehicle::VehicleSceneManager::ResetVehicle(car);
}

// ---- rewarded offers

void Ui_Parking_Taxi::ShowRewardedDoubleCoins() {
    // The paid flag is tested here to avoid a pointless video and again in GiveDoubleCoin(), since
    // two videos could be requested before the first one pays. The callback's Ref covers a HUD
    // that is gone by then.
    if (auto* ads = Ads(); ads && !doubleCoinPaid_)
        ads->ShowRewardedWithLoading([self = engine::Ref<Ui_Parking_Taxi>(this)] {
            if (self) self->GiveDoubleCoin();
        });
    PlayButtonSound();
}

void Ui_Parking_Taxi::GiveDoubleCoin() {
    if (doubleCoinPaid_) {
        engine::LogWarning("GiveDoubleCoin: already paid on this panel");
        return;
    }
    doubleCoinPaid_ = true;
    // The win already paid the total once, so the text doubles while only one more total is added:
    // 620 shows as 1240 and pays another 620.
    SetText(Totalcash, 2 * totalReward);
    PayCash(totalReward, "double coins");
    SetActive(DoubleCoinButton, false);
}

void Ui_Parking_Taxi::ShowRewardedDoubleCoin_levelreward(int _val) {
    // The callback takes no argument, so the kind of offer is kept here for GiveDoublelvlreward():
    // 1 doubles the picked-up coins, 2 the level reward.
    doublerewardtype = _val;
    if (_val != 1 && _val != 2)
        engine::LogWarning("ShowRewardedDoubleCoin_levelreward: unknown offer " + std::to_string(_val));
    else if (auto* ads = Ads(); ads && !(_val == 1 ? doubleLevelCashPaid_ : doubleLevelRewardPaid_))
        ads->ShowRewardedWithLoading([self = engine::Ref<Ui_Parking_Taxi>(this)] {
            if (self) self->GiveDoublelvlreward();
        });
    PlayButtonSound();
}

void Ui_Parking_Taxi::GiveDoublelvlreward() {
    if (doublerewardtype == 1 && !doubleLevelCashPaid_) {
        doubleLevelCashPaid_ = true;
        levelCash = 2 * levelCash;
        SetText(wincoinstext, levelCash);
        totalReward = totalReward + levelCash;
        SetText(Totalcash, totalReward);
        PayCash(totalReward, "double picked-up coins");
        SetActive(DoubleLevelCashButton, false);
    } else if (doublerewardtype == 2 && !doubleLevelRewardPaid_) {
        doubleLevelRewardPaid_ = true;
        const Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get();
        // The base amount is read from the coin table again; levelReward serves when the table has
        // no entry for this level.
        const int coins = c && LevelIndexParking < static_cast<int>(c->Coins.size())
                              ? c->Coins[static_cast<size_t>(LevelIndexParking)]
                              : levelReward;
        levelReward = 2 * coins;
        SetText(LevelReward, levelReward);
        totalReward = totalReward + levelReward;
        SetText(Totalcash, totalReward);
        PayCash(totalReward, "double level reward");
        SetActive(DoubleLevelRewardButton, false);
    } else {
        engine::LogWarning("GiveDoublelvlreward: nothing to pay for offer " + std::to_string(doublerewardtype));
    }
}

void Ui_Parking_Taxi::rewarded_video_Coins() {
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<Ui_Parking_Taxi>(this)] {
            if (self) self->rewardcoins();
        });
    PlayButtonSound();
}

void Ui_Parking_Taxi::rewardcoins() { PayCash(100, "coins video"); }

void Ui_Parking_Taxi::rewarded_video_Skiplvl() {
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<Ui_Parking_Taxi>(this)] {
            if (self) self->rewardskiplvl();
        });
    PlayButtonSound();
}

void Ui_Parking_Taxi::rewardskiplvl() {
    // NextLevelButton() moves the stored index on, so unlocking must come before it and must not
    // happen again while loading. With 4 selected and unlocked, a second run would find 5 equal to
    // 5 and open 6.
    if (loading_) return;
    UnlockIfCurrent();
    NextLevelButton();
}

// ---- driving controls

void Ui_Parking_Taxi::rewarded_video() {
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<Ui_Parking_Taxi>(this)] {
            if (self) self->rewardcontrols();
        });
    PlayButtonSound();
}

void Ui_Parking_Taxi::rewardcontrols() { SetMobileController(userselect); }

void Ui_Parking_Taxi::SetRCCControls(int index) {
    if (index < 0 || index > 2) {
        engine::LogWarning("SetRCCControls: unknown control " + std::to_string(index));
        PlayButtonSound();
        return;
    }
    // Stored before the video is requested, because rewardcontrols() reads it when the reward
    // arrives.
    userselect = index;
    if (auto* ads = Ads())
        ads->ShowRewardedWithLoading([self = engine::Ref<Ui_Parking_Taxi>(this)] {
            if (self) self->rewardcontrols();
        });
    Constants::SetPref("RCCControl", index);
    const engine::Ref<engine::GameObject>* buttons[3] = {&buttonControl, &steeringControl, &tiltControl};
    engine::GameObject* chosen = buttons[index]->Get();
    // The first child of each button serves as its selection mark. If the chosen button has none,
    // the marks stay as they are, so the old one is not cleared without a new one to show.
    if (chosen && chosen->transform().childCount() > 0)
        for (int i = 0; i < 3; ++i)
            if (engine::GameObject* b = buttons[i]->Get(); b && b->transform().childCount() > 0)
                b->transform().GetChild(0)->gameObject().SetActive(i == index);
    PlayButtonSound();
    SetMobileController(index);
}

void Ui_Parking_Taxi::SetMobileController(int index) {
    // The range check must come before the cast, which would accept a number outside the known
    // control types.
    if (index < 0 || index > 3) {
        engine::LogWarning("SetMobileController: unknown control type " + std::to_string(index));
        return;
    }
    vehicle::VehicleSceneManager::SetMobileController(static_cast<vehicle::MobileControlType>(index));
}

void Ui_Parking_Taxi::Offloading() {
    // A direct call also drops a scheduled one, so the general panel is not switched on a second
    // time later.
    CancelInvoke(&Ui_Parking_Taxi::Offloading);
    if (MediationHandler* ads = Ads()) SetActive(ads->Adbreakloading, false);
    SetActive(GeneralPanel, true);
}

}  // namespace velmorin
