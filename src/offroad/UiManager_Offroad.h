#pragma once
// The offroad HUD and its result panels: level number, clock and pause while driving; the complete
// panel (the level's collected coins: the mode pays none), the fail and time's-up panel, pause,
// restart, home, next level, reset onto the wheels. Pause, a fail and a time-up stop the game by
// time scale 0; Resume, Restart and Next set it back to 1 (the scene Home opens does so itself).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class UiManager_Offroad : public engine::Component {
public:
    /// Set when the object is created.
    static inline engine::RunStatic<engine::Ref<UiManager_Offroad>> instance{};
    /// The scene every Next level loads.
    static constexpr const char* kSceneName = "Offroad_GamePlay";
    static constexpr const char* kLevelKey = "SelectedLevelIndex_Offroad";
    static constexpr const char* kUnlockKey = "UnlockedLevels_Offroad";
    /// Number of offroad levels (indexes 0 to 19).
    static constexpr int kLevels = 20;

    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> PausePannel;
    engine::Ref<engine::GameObject> CompletePannel;
    /// What `cont` shows.
    engine::Ref<engine::GameObject> comp;
    engine::Ref<engine::GameObject> FailPannel;
    engine::Ref<engine::GameObject> ParkingImage;
    /// The clock's panel.
    engine::Ref<engine::GameObject> Timer;
    /// The object carrying the vehicle package's chase camera.
    engine::Ref<engine::GameObject> cam;
    /// Shown for the first 3 s.
    engine::Ref<engine::GameObject> starteffect;
    /// Its audio source plays the button click.
    engine::Ref<engine::GameObject> audio;
    engine::Ref<engine::ui::Text> LevelNumText, totallevelCash, wincoinstext, wincoinstext1;
    /// Why the level was lost, on the fail panel (optional).
    engine::Ref<engine::ui::Text> failReason;
    /// The time left at the finish, on the complete panel (optional).
    engine::Ref<engine::ui::Text> finishTime;

    int LevelIndex_Offroad = 0;
    int selectlevelshow = 1;
    int totalCash = 0;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void SuccessPannel();
    /// A fail zone; `reason` (optional) goes on the fail panel.
    void OnFail(const std::string& reason = "");
    void OnTimesUp();

    void PauseButton();
    void ResumeButton();
    void RestartButton();
    void HomeButton();
    void NextLevelButton();
    void ResetPosition();
    void cont();
    /// Adds `c` to the level's collected coins and shows them.
    void currentcash(int c);
    void HideStartEffect();

    bool succeeded() const { return succeeded_; }
    bool failed() const { return failed_; }

private:
    void Click();
    void ShowCoins();
    void ShowFail(const std::string& reason);
    bool succeeded_ = false;
    bool failed_ = false;
};

/// "<prefix><Mode_Select>_Level_<SelectedLevelIndex_Offroad>", the offroad analytics event names.
std::string OffroadEvent(const char* prefix);

}  // namespace velmorin
