#pragma once
// The jam's level manager: builds the current level template under its holder, keeps the two
// progress keys, and runs the buttons of the jam's screens. One scene serves every level.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace engine {
class AudioSource;
}

namespace velmorin {

class UIManagerjam;

class GameManager : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<GameManager>> instance{};
    static GameManager* Get() { return instance.Get().Get(); }

    static constexpr const char* kLevelKey = "ParkingJamlevel";
    static constexpr const char* kLevelNoKey = "LevelNo";
    static constexpr const char* kTemplatePrefix = "ParkingJamLevels/Level ";

    engine::Ref<UIManagerjam> uIManager;
    std::string HolderName = "GenerateLevels";
    engine::Ref<engine::GameObject> StageHolder;
    engine::Ref<engine::GameObject> level;
    int totalLevels = 0;
    int nextLevel = 0;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::AudioSource> btnSoundFx;
    engine::Ref<engine::GameObject> shineImg;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void GenerateLevels();
    void Activate();
    void NextLevel();
    void SkipLevel();
    void RestartGame();
    void PauseGame();
    void ResumeGame();
    void Home();
    void HomeMode();
    void Reset();
    void GameOver();
    void LevelComplete();
    void RateUs();
    void Quit();
    void StartGame();
    void AddPlayerPrefValue();

private:
    void Click();
    void RotateShine();
};

}  // namespace velmorin
