#include "parking_taxi/ParkingCountdown.h"

#include <cmath>

#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace velmorin {

std::string ParkingCountdown::FormatClock(float t) {
    const int minutes = static_cast<int>(std::fabs(t / 60.f));
    int seconds = static_cast<int>(t) % 60;
    // Below zero the clock reads 00:00.
    if (t < 0) seconds = 0;
    std::string out = "0" + std::to_string(t < 0 ? 0 : minutes) + ":";
    if (seconds < 10) out += '0';
    out += std::to_string(seconds);
    return out;
}

void ParkingCountdown::Start() {
    const int L = Gameplay_Parking_Taxi::PlayedLevel();
    remainder = ((L % 10) + 10) % 10;
    if (remainder < static_cast<int>(timeToCompleteLevels.size()))
        timeToCompleteLevel = static_cast<float>(timeToCompleteLevels[static_cast<size_t>(remainder)]);
    else
        engine::LogError("ParkingCountdown: no time limit for slot " + std::to_string(remainder) + "; keeping " +
                         std::to_string(timeToCompleteLevel) + " s");
    isTimeOver = false;
    isGamePaused = false;
}

void ParkingCountdown::Update() { Count(); }

void ParkingCountdown::Count() {
    const float t = timeToCompleteLevel;
    Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get();
    // A level that is won or lost keeps the time it ended with: a run-out after the win must not
    // put the time's-up panel over the complete panel.
    const bool over = hud && hud->over();
    if (t >= 0 && !isGamePaused.Get() && !over) timeToCompleteLevel = t - gameObject().engine().time().deltaTime();
    if (timeToCompleteLevel < 0 && !isTimeOver.Get() && !over) {
        if (auto* text = TimeUptext.Get()) {
            if (engine::Transform* banner = text->transform().parent()) banner->gameObject().SetActive(true);
            text->text = "Time's Up You Are Late ";
        }
        if (hud) hud->OnTimesUp();
        TimeUpReported();
        isTimeOver = true;
    }
    // The text changes only when the shown second does.
    const int second = t < 0 ? -1 : static_cast<int>(t);
    if (second != shown_) {
        shown_ = second;
        if (auto* text = timecounterText.Get()) text->text = FormatClock(t);
    }
}

}  // namespace velmorin
