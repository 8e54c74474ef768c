#pragma once
// The offroad countdown: the level's time from a ten-entry list (by level index modulo 10), the
// clock text, and one time-up per play. It runs on game time, so it stands still while the game
// is paused (time scale 0), and it stops once the level is won.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class TimeController_Offroad : public engine::Component {
public:
    static inline engine::RunStatic<bool> isTimeOver{false};
    static inline engine::RunStatic<bool> isGamePaused{false};
    /// What the time-up banner says.
    static constexpr const char* kTimeUp = "Time's Up You Are Late ";

    engine::Ref<engine::ui::Text> timecounterText;
    /// The time-up message; its parent is the banner it shows.
    engine::Ref<engine::ui::Text> TimeUptext;
    /// Seconds per level index modulo 10.
    std::vector<int> timeToCompleteLevels;
    /// Seconds left.
    float timeToCompleteLevel = 0;
    /// The level index modulo 10.
    int remainder = 0;

    void Start() override;
    void Update() override;
    /// Ten seconds more, and the clock runs again.
    void starton_failtime();
    /// The clock as the player reads it: "0" + minutes + ":" + two-digit seconds (125 s: 02:05).
    static void FormatClock(float t, std::string& out);

private:
    std::string clock_;
};

}  // namespace velmorin
