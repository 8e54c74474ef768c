#pragma once
// The parking and taxi HUD and result panels: level number, coins picked up, pause, the complete
// panel with its payments and unlock, fail and time's up, restart, next level, home, the choice of
// driving controls and the rewarded-video offers. One per scene.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class MediationHandler;

class Ui_Parking_Taxi : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<Ui_Parking_Taxi>> instance{};
    /// The mode's levels: indexes 0 to kLevels - 1.
    static constexpr int kLevels = 25;

    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> PausePannel;
    engine::Ref<engine::GameObject> CompletePannel;
    engine::Ref<engine::GameObject> FailPannel;
    /// The fail panel's line that says why the level was lost.
    engine::Ref<engine::ui::Text> FailReason;
    engine::Ref<engine::GameObject> ParkingImage;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::ui::Text> LevelNumText;
    /// The object that carries the vehicle camera.
    engine::Ref<engine::GameObject> cam;
    /// Shown for 1 s when a big truck runs over a coin marker.
    engine::Ref<engine::GameObject> Trigger_Particles;
    engine::Ref<engine::ui::Text> totallevelCash;
    engine::Ref<engine::ui::Text> wincoinstext;
    engine::Ref<engine::ui::Text> LevelReward;
    engine::Ref<engine::ui::Text> Totalcash;
    engine::Ref<engine::GameObject> GeneralPanel;
    engine::Ref<engine::GameObject> LoadingPannel;
    engine::Ref<engine::GameObject> buttonControl;
    engine::Ref<engine::GameObject> steeringControl;
    engine::Ref<engine::GameObject> tiltControl;
    /// The strike warning: "n STRIKES LEFT", shown a moment after each strike.
    engine::Ref<engine::GameObject> StrikePanel;
    engine::Ref<engine::ui::Text> StrikeText;
    /// The double-offer buttons of the complete panel; each offer pays once and its button hides.
    engine::Ref<engine::GameObject> DoubleCoinButton;
    engine::Ref<engine::GameObject> DoubleLevelCashButton;
    engine::Ref<engine::GameObject> DoubleLevelRewardButton;

    int LevelIndexParking = 0;
    int selectlevelshow = 0;
    int totalCash = 0;
    int levelReward = 0;
    int levelCash = 0;
    int totalReward = 0;
    int doublerewardtype = 0;
    int userselect = 0;
    engine::Ref<MediationHandler> mediation;

    static Ui_Parking_Taxi* Get() { return instance.Get().Get(); }

    void Awake() override;
    void Start() override;

    void currentcash(int c);
    void SuccessPannel();
    void OnTimesUp();
    void OnFail();
    /// The strike warning after strike `strikes` (four fail).
    void ShowStrikes(int strikes);

    void PauseButton();
    void ResumeButton();
    void RestartButton();
    void HomeButton();
    void NextLevelButton();
    void ResetPosition();
    void ShowRewardedDoubleCoins();
    void ShowRewardedDoubleCoin_levelreward(int _val);
    void rewarded_video_Coins();
    void rewarded_video_Skiplvl();
    void rewarded_video();
    void SetRCCControls(int index);
    void Offloading();

    void GiveDoubleCoin();
    void GiveDoublelvlreward();
    void rewardcoins();
    void rewardskiplvl();
    void rewardcontrols();

    void SetMobileController(int index);
    void Sceneload();
    void HideStrikes();

    bool succeeded() const { return succeeded_; }
    bool failed() const { return failed_; }
    /// Won, lost or timed out: the level is over.
    bool over() const { return succeeded_ || failed_ || timedOut_; }

private:
    MediationHandler* Ads();
    static void SetText(const engine::Ref<engine::ui::Text>& text, int value);
    static std::string EventName(const std::string& prefix);
    static void UnlockIfCurrent();
    void PayCash(int amount, const char* why);
    void HideControls();
    void ShowFail(const std::string& reason);
    void EndLevel();

    bool succeeded_ = false;
    bool failed_ = false;
    bool timedOut_ = false;
    bool loading_ = false;
    bool doubleCoinPaid_ = false;
    bool doubleLevelCashPaid_ = false;
    bool doubleLevelRewardPaid_ = false;
};

}  // namespace velmorin
