#pragma once
// What the two countdowns of the parking and taxi levels share: the time list by level index
// modulo 10, the clock text, the single time-up call and the static pause and time-up flags. A level
// carries one of them, Time_Parking_Taxi or TimeControllerParking.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class ParkingCountdown : public engine::Component {
public:
    /// Set once the time has run out in this play.
    static inline engine::RunStatic<bool> isTimeOver{false};
    /// While set, the time does not run down.
    static inline engine::RunStatic<bool> isGamePaused{false};

    engine::Ref<engine::ui::Text> timecounterText;
    /// The time's-up message; its parent is the message panel.
    engine::Ref<engine::ui::Text> TimeUptext;
    /// Seconds, by level index modulo 10.
    std::vector<int> timeToCompleteLevels;
    /// Seconds left.
    float timeToCompleteLevel = 0;
    /// Level index modulo 10.
    int remainder = 0;

    void Start() override;
    void Update() override;

    /// "0" + minutes + ":" + two-digit seconds (95.4 s: 01:35).
    static std::string FormatClock(float t);

protected:
    /// Reported once the time-up call has been made.
    virtual void TimeUpReported() {}
    void Count();

private:
    int shown_ = -1;
};

}  // namespace velmorin
