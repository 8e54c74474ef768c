#pragma once
// The transport mode's heads-up display and result panels: the level number and coins picked up,
// pause, success with its coin payments and level unlock, fail and time's up, restart, next level,
// home, the driving-control choice and the rewarded-video offers. One per play of a level.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"
#include "state/CoinsManager.h"

namespace velmorin {

class MediationHandler;

class CarTransUiManager : public engine::Component {
public:
    /// The live HUD, set when the scene objects are created.
    static inline engine::RunStatic<engine::Ref<CarTransUiManager>> instance{};

    int LevelIndex = 0;
    /// LevelIndex + 1, the level number the player sees.
    int selectlevelshow = 0;
    /// Coins picked up in this play.
    int levelCash = 0;
    /// The level's coin reward.
    int levelReward = 0;
    /// What the success panel pays: levelReward + levelCash, raised by the double offers.
    int totalReward = 0;
    /// "levelCash" as read at creation (always 0).
    int totalCash = 0;
    /// The double offer running: 1 picked-up coins, 2 level reward.
    int doublerewardtype = 0;
    /// The driving control last chosen (0 to 3).
    int userselect = 0;

    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::GameObject> PausePannel;
    engine::Ref<engine::GameObject> CompletePannel;
    engine::Ref<engine::GameObject> FailPannel;
    /// The fail panel's line that says why the level was lost.
    engine::Ref<engine::ui::Text> FailReason;
    /// The fail panel's +30 s offer: shown only when the clock ran out.
    engine::Ref<engine::GameObject> MoreTimeButton;
    engine::Ref<engine::GameObject> LoadingPannel;
    engine::Ref<engine::GameObject> ParkingImage;
    /// The vehicle camera object.
    engine::Ref<engine::GameObject> cam;
    /// A camera switched on for the success panel.
    engine::Ref<engine::GameObject> renderCamera;
    /// The canvas of the panels; drawn by renderCamera once the level is won.
    engine::Ref<engine::GameObject> PanelCanvas;
    engine::Ref<engine::ui::Text> totallevelCash;
    engine::Ref<engine::ui::Text> LevelNumText;
    engine::Ref<engine::ui::Text> LevelReward;
    engine::Ref<engine::ui::Text> wincoinstext;
    engine::Ref<engine::ui::Text> Totalcash;
    /// The control-choice buttons; the first child of each is its selected mark.
    engine::Ref<engine::GameObject> buttonControl;
    engine::Ref<engine::GameObject> steeringControl;
    engine::Ref<engine::GameObject> tiltControl;
    engine::Ref<engine::GameObject> healthimg;
    engine::Ref<engine::GameObject> coinimg;
    /// Coins that fly from the car to the coin badge on each pickup.
    engine::Ref<CoinsManager> pickupCoins;
    engine::Ref<engine::GameObject> powerparticles;
    engine::Ref<engine::GameObject> powerparticles1;
    engine::Ref<MediationHandler> mediation;

    /// The double-offer buttons of the success panel. Each offer pays once; its button hides then.
    engine::Ref<engine::GameObject> DoubleCoinButton;
    engine::Ref<engine::GameObject> DoubleLevelCashButton;
    engine::Ref<engine::GameObject> DoubleLevelRewardButton;

    void Awake() override;
    void Start() override;

    // Called by the pickups, the delivery bay, the countdown and the fail triggers.
    void currentcash(int c);
    void SuccessPannel();
    /// The clock ran out: the fail panel with the +30 s offer.
    void OnTimesUp();
    /// The level is lost for `reason` (shown on the fail panel); more time cannot revive it.
    void OnFail(const std::string& reason = "");

    // Buttons.
    void PauseButton();
    void ResumeButton();
    void RestartButton();
    void HomeButton();
    void NextLevelButton();
    void ResetPosition();
    void ShowRewardedDoubleCoin();
    void ShowRewardedDoubleCoin_levelreward(int val);
    void rewarded_video_Coins();
    void rewarded_video_Skiplvl();
    void rewarded_video();
    void SetRCCControls(int index);
    void ShowInterOnLoad();

    // Rewards, granted only from inside the ad façade's callback.
    void GiveDoubleCoin();
    void GiveDoublelvlreward();
    void rewardcoins();
    void rewardskiplvl();
    void rewardcontrols();

    // Steps.
    void SetMobileController(int index);
    void Sceneload();
    void SceneSwitch();
    void NextSceneSwitch();

    /// The level has been won in this play (the success panel has paid).
    bool succeeded() const { return succeeded_; }
    /// The level has been lost in this play other than by the clock.
    bool failed() const { return failed_; }

private:
    MediationHandler* Ads();
    static void SetText(const engine::Ref<engine::ui::Text>& text, int value);
    /// "<prefix><Mode_Select>_Level_<SelectedLevelIndex>".
    static std::string EventName(const std::string& prefix);
    static void UnlockIfCurrent();
    void PayCash(int amount, const char* why);

    void ShowFail(const std::string& reason, bool moreTime);

    bool succeeded_ = false;
    bool failed_ = false;
    bool doubleCoinPaid_ = false;
    bool doubleLevelCashPaid_ = false;
    bool doubleLevelRewardPaid_ = false;
};

}  // namespace velmorin
