#pragma once
// The seven-day reward of the main menu. A claim is due once the wait since the last claim has
// passed; each claim takes the next day's reward, plays the reward pop-up and restarts the wait,
// which the panel counts down in the meantime. The claim time is kept in local clock ticks
// (DailyRewardClock) as decimal text under "LastRewarded".
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class DailyReward : public engine::Component {
public:
    /// The first one created (while none is live).
    static inline engine::RunStatic<engine::Ref<DailyReward>> instance{};

    /// Reward days there are; "Day" counts the ones claimed.
    static constexpr int RewardDays = 7;

    int secondsToWait = 10;
    bool canGetReward = true;
    /// Element d is the button of reward day d; its first child is the "claimed" mark, and an
    /// engine::Animation on it pulses while that day can be claimed.
    std::vector<engine::Ref<engine::ui::Button>> rewardButton;
    engine::Ref<engine::ui::Text> displayText;
    uint64_t lastRewarded = 0;
    uint64_t difference = 0;
    uint64_t milisec = 0;
    float milisecToWait = 0;
    float secondsLeft = 0;
    engine::Ref<engine::GameObject> DailyRewardPanel;
    engine::Ref<engine::GameObject> RewardTemplate;
    engine::Ref<engine::GameObject> particles;
    /// The level template that builds one copy of the reward pop-up (registered by the scene).
    std::string rewardTemplateName;
    /// Where the pop-up shows (the main menu's panel); at the root when unset.
    engine::Ref<engine::GameObject> popupParent;
    /// Called after every claim (the menu shows the new balance).
    std::function<void()> onClaimed;

    void Awake() override;
    void Start() override;
    void Update() override;

    void GetReward();
    bool CanGetReward();
    void MyFun();
    void offreward();

    /// The countdown text for `seconds` left: 3725.6 gives "01h 02m 06s".
    static std::string FormatTimeLeft(float seconds);

private:
    void GiveDayReward(int day);
    void SetButtonLive(int day, bool live);
    // What the panel shows now, so that the text and the button are only touched when it changes.
    int shownDue_ = -1;
    int64_t shownSecond_ = -1;
    int shownDay_ = -1;
};

}  // namespace velmorin
