#include "transport/TimeController.h"

#include <cmath>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"
#include "transport/CarTransGameController.h"
#include "transport/CarTransUiManager.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

void Split(float t, int& minutes, int& seconds) {
    minutes = static_cast<int>(std::fabs(t / 60.f));
    seconds = static_cast<int>(t) % 60;
}

}  // namespace

void TimeController::FormatClock(float t, std::string& out) {
    int minutes = 0, seconds = 0;
    Split(t, minutes, seconds);
    out.clear();
    out += '0';
    out += std::to_string(minutes);
    out += ':';
    if (seconds < 10) out += '0';
    out += std::to_string(seconds);
}

void TimeController::Awake() {
    if (!instance.Get()) instance = engine::Ref<TimeController>(this);
}

void TimeController::Start() {
    mediation = MediationHandler::Find();
    CarTransUiManager* hud = CarTransUiManager::instance.Get().Get();
    remainder = hud ? hud->LevelIndex : Constants::Getprefs("SelectedLevelIndex");
    isAttackMode = false;
    if (remainder >= 0 && remainder < static_cast<int>(timeToCompleteLevels.size()))
        timeToCompleteLevel = timeToCompleteLevels[static_cast<size_t>(remainder)];
    else
        engine::LogError("TimeController: no time limit for level index " + std::to_string(remainder) + "; keeping " +
                         std::to_string(timeToCompleteLevel) + " s");
    isTimeOver = false;
    isGamePaused = false;
    clockStarted_ = !waitForEngine;
}

void TimeController::EngineStarted() {
    if (clockStarted_) return;
    clockStarted_ = true;
    engine::Log("TimeController: engine started, the clock runs");
    if (auto* m = vehicle::VehicleSceneManager::Instance())
        if (auto* car = m->activeVehicle()) car->canControl = true;
}

void TimeController::LateUpdate() {
    // Before the engine start nothing may hand the vehicle the controls, whichever component
    // started last (an opening, a delivery bay, the level controller).
    if (clockStarted_) return;
    if (auto* m = vehicle::VehicleSceneManager::Instance())
        if (auto* car = m->activeVehicle()) car->canControl = false;
}

void TimeController::Update() {
    const float t = timeToCompleteLevel;
    int minutes = 0, seconds = 0;
    Split(t, minutes, seconds);
    CarTransUiManager* hud = CarTransUiManager::instance.Get().Get();
    // A level that is won or lost keeps the time it ended with.
    const bool over = hud && (hud->succeeded() || hud->failed());
    if (t >= 0 && clockStarted_ && !over && !isGamePaused.Get())
        timeToCompleteLevel = t - gameObject().engine().time().deltaTime();

    if (timeToCompleteLevel < 0 && !isTimeOver.Get() && !over) {
        if (TimeUptext) {
            if (engine::Transform* banner = TimeUptext->transform().parent()) banner->gameObject().SetActive(true);
            TimeUptext->text = "Time's Up You Are Late ";
        }
        isTimeOver = true;
        if (hud) hud->OnTimesUp();
        engine::Log("after p failing");
    }

    // The text only changes when the shown second does.
    if (minutes != shownMinutes_ || seconds != shownSeconds_) {
        shownMinutes_ = minutes;
        shownSeconds_ = seconds;
        FormatClock(t, clock_);
        if (auto* text = timecounterText.Get()) text->text = clock_;
    }
}

void TimeController::rewarded_video_Gettime() {
    if (const CarTransUiManager* hud = CarTransUiManager::instance.Get().Get(); hud && hud->failed()) {
        // More time cannot bring back a level lost some other way: no video for nothing.
        engine::LogWarning("rewarded_video_Gettime: the level failed for another reason; no more time");
        PlayButtonSound();
        return;
    }
    if (!mediation) mediation = MediationHandler::Find();
    if (MediationHandler* ads = mediation.Get()) {
        ads->ShowRewardedWithLoading([self = engine::Ref<TimeController>(this)] {
            if (self) self->rewardsGettime();
        });
        isGamePaused = true;
    }
    PlayButtonSound();
}

void TimeController::rewardsGettime() {
    isGamePaused = false;
    if (const CarTransUiManager* hud = CarTransUiManager::instance.Get().Get(); hud && hud->failed()) {
        engine::LogWarning("rewardsGettime: the level failed for another reason; no more time");
        return;
    }
    // The 30 s count from 00:00, not from the few hundredths the clock ran past it.
    if (timeToCompleteLevel < 0) timeToCompleteLevel = 0;
    timeToCompleteLevel += 30.f;
    // More time after the time-up puts the player back in the level: the banner and the time's-up
    // panel go, the driving controls come back, and the clock can time out again.
    if (isTimeOver.Get()) {
        isTimeOver = false;
        if (TimeUptext)
            if (engine::Transform* banner = TimeUptext->transform().parent()) banner->gameObject().SetActive(false);
        if (CarTransUiManager* hud = CarTransUiManager::instance.Get().Get()) contacts::SetActive(hud->FailPannel, false);
        if (CarTransGameController* c = CarTransGameController::Get()) contacts::SetActive(c->CarController, true);
    }
}

void TimeController::starton_failtime() {
    isAttackMode = false;
    timeToCompleteLevel = 10.f;
    isTimeOver = false;
    isGamePaused = false;
}

engine::Routine TimeController::Delay(float t) {
    co_await engine::WaitSeconds(t);
    if (CarTransUiManager* hud = CarTransUiManager::instance.Get().Get()) hud->OnFail();
    engine::Log("waiting p failing");
}

}  // namespace velmorin
