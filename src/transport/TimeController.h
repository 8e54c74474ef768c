#pragma once
// The level's countdown: the clock text, the single time-up event, and the rewarded offer of more
// time. The pause flag is static so the HUD and the level intro can hold the clock.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class MediationHandler;

class TimeController : public engine::Component {
public:
    /// The first one created.
    static inline engine::RunStatic<engine::Ref<TimeController>> instance{};
    /// The time-up event has fired in this play.
    static inline engine::RunStatic<bool> isTimeOver{false};
    /// The clock stands still.
    static inline engine::RunStatic<bool> isGamePaused{false};
    /// Cleared at start; no effect in this mode.
    static inline engine::RunStatic<bool> isAttackMode{false};

    /// Seconds allowed per level.
    std::vector<float> timeToCompleteLevels;
    /// Seconds left.
    float timeToCompleteLevel = 0;
    /// The level index, copied at start.
    int remainder = 0;
    engine::Ref<engine::ui::Text> timecounterText;
    /// The time-up message; its parent is the banner.
    engine::Ref<engine::ui::Text> TimeUptext;
    engine::Ref<MediationHandler> mediation;
    /// The clock and the player's vehicle wait for the engine start (EngineStarted); otherwise the
    /// clock runs from Start.
    bool waitForEngine = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    /// The player started the engine: the clock runs from now on (unless paused) and the vehicle
    /// takes the driving controls.
    void EngineStarted();
    /// The clock counts (started, and the level is neither won nor lost).
    bool clockStarted() const { return clockStarted_; }

    void rewarded_video_Gettime();
    void rewardsGettime();
    void starton_failtime();
    engine::Routine Delay(float t);

    /// The clock as the player reads it: "0" + minutes + ":" + two-digit seconds (125 s: 02:05).
    static void FormatClock(float t, std::string& out);

private:
    bool clockStarted_ = true;
    int shownMinutes_ = -1;
    int shownSeconds_ = -1;
    std::string clock_;
};

}  // namespace velmorin
