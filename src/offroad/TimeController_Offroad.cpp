/*
 * Counts a level's time down and reports its end to the HUD once. Start picks the time by level
 * index, so the HUD's Awake must have set that index first. Each Update formats the time left,
 * then subtracts the frame, then tests for the end. The two flags are static and shared by the
 * whole run, which is why Start resets them for each play.
 */
#include "offroad/TimeController_Offroad.h"

#include <cmath>

#include "offroad/UiManager_Offroad.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace velmorin {

void TimeController_Offroad::Start() {
    UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get();
    const int L = hud ? hud->LevelIndex_Offroad : 0;
    // The added 10 keeps a negative index inside the list: -3 gives 7, while 13 gives 3.
    remainder = ((L % 10) + 10) % 10;
    if (remainder < static_cast<int>(timeToCompleteLevels.size()))
        timeToCompleteLevel = static_cast<float>(timeToCompleteLevels[static_cast<size_t>(remainder)]);
    else
        engine::LogError("TimeController_Offroad: no time for slot " + std::to_string(remainder) + " in a list of " +
                         std::to_string(timeToCompleteLevels.size()) + "; keeping " +
                         std::to_string(static_cast<int>(timeToCompleteLevel)) + " s");
    isTimeOver = false;
    isGamePaused = false;
}

// Sets the clock to 10 s whatever was left, and clears `isTimeOver` so that running out again is
// reported again.
void TimeController_Offroad::starton_failtime() {
    timeToCompleteLevel = 10;
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController_Offroad::FormatClock(float t, std::string& out) {
    // Both parts are cut to whole numbers, so 59.9 s reads 00:59, and a time just below zero still
    // reads 00:00.
    const int minutes = static_cast<int>(std::fabs(t / 60.f));
    const int seconds = static_cast<int>(std::fmod(t, 60.f));
    out.clear();
    out += '0';
    out += std::to_string(minutes);
    out += ':';
    if (seconds < 10) out += '0';
    out += std::to_string(seconds);
}

void TimeController_Offroad::Update() {
    float& t = timeToCompleteLevel;
    // The clock shows the time left before this frame.
    FormatClock(t, clock_);
    UiManager_Offroad* hud = UiManager_Offroad::instance.Get().Get();
    // A won level keeps the time it ended with: a time-up may not follow the complete panel.
    const bool won = hud && hud->succeeded();
    if (t >= 0 && !isGamePaused.Get() && !won) t -= gameObject().engine().time().deltaTime();
    // The countdown stops at the first value below zero, so this test stays true from then on;
    // `isTimeOver` is what keeps the banner and OnTimesUp from repeating each frame.
    if (t < 0 && !isTimeOver.Get()) {
        if (engine::ui::Text* up = TimeUptext.Get()) {
            if (engine::Transform* parent = up->transform().parent()) parent->gameObject().SetActive(true);
            up->text = kTimeUp;
        }
        isTimeOver = true;
        if (hud) hud->OnTimesUp();
    }
    // The text is assigned just when it differs, about once a second, not every frame.
    if (engine::ui::Text* text = timecounterText.Get(); text && text->text != clock_) text->text = clock_;
}

}  // namespace velmorin
