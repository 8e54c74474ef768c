#include "transport/TimeController.h"

#include <cmath>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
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
}

void TimeController::Update() {
    const float t = timeToCompleteLevel;
    int minutes = 0, seconds = 0;
    Split(t, minutes, seconds);
    if (t >= 0 && !isGamePaused.Get()) timeToCompleteLevel = t - gameObject().engine().time().deltaTime();

    if (timeToCompleteLevel < 0 && !isTimeOver.Get()) {
        if (TimeUptext) {
            if (engine::Transform* banner = TimeUptext->transform().parent()) banner->gameObject().SetActive(true);
            TimeUptext->text = "Time's Up You Are Late ";
        }
        isTimeOver = true;
        if (CarTransUiManager* hud = CarTransUiManager::instance.Get().Get()) hud->OnTimesUp();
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
    timeToCompleteLevel += 30.f;
    // More time after the time-up puts the player back in the level: the banner and the time's-up
    // panel go, the driving controls come back.
    if (isTimeOver.Get()) {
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
