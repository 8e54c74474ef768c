#pragma once
// The zigzag runner's one controller: lays the road ahead of the car section by section with a
// pickup on every straight piece and decorations beside it, keeps the score, swaps the car model and
// the sky and fog colour at fixed score bands, speeds the game up every levelUpEveryScore points, and
// runs pause, victory and game over with their panels, the high score and the coin payout.
// Its object is tagged "GameController"; blocks and the car call "ChangeScore" and "GameOver" on it
// by name.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioClip.h"

namespace velmorin {

/// One entry of the drop table: a template and its weight (the copies it gets in the expanded list).
struct ItemDrop {
    std::string droppedObject;
    int dropChance = 1;
};

class KRTGameController final : public engine::Component {
public:
    /// Camera rig that follows the car; the object tagged "MainCamera" when unset.
    engine::Ref<engine::GameObject> cameraObject;
    std::vector<engine::Ref<engine::GameObject>> playerObjects;
    int currentPlayer = 0;
    engine::Vec3 playerPos{0.f};
    std::string turnButton = "Submit";
    /// Ground plane that follows the camera; its height is the decorations' height too.
    engine::Ref<engine::GameObject> groundObject;
    /// Templates of the side decorations.
    std::vector<std::string> groundDetails;
    /// Extra random sideways distance of a decoration, world units.
    float detailsOffset = 4;
    /// The last road piece placed; the next one goes relative to it.
    engine::Ref<engine::GameObject> nextRoadSection;
    /// Heading last sent to the car, degrees.
    float turnDirection = 0;
    std::vector<float> turnDirections{0.f, 90.f};
    int turnDirectionIndex = 0;
    /// Axis the road runs along now: 0 = +z, 90 = +x.
    float roadDirection = 0;
    bool previousWasATurn = false;
    /// Length of one road piece, world units.
    int defaultRoadSize = 2;
    std::string roadStraight;
    std::string roadTurn;
    /// Range of straight pieces in one straight section.
    engine::Vec2 roadSectionLength{0.f, 5.f};
    int precreateRoads = 20;
    std::vector<ItemDrop> itemDrops;
    std::vector<std::string> itemDropList;
    int score = 0;
    engine::Ref<engine::GameObject> scoreText;
    std::string scoreTextSuffix = "$";
    int highScore = 0;
    /// Score that wins the run; 0 or less: the run only ends by game over.
    int scoreToWin = 0;
    std::string moneyPreferenceKey = "Money";
    /// The game's time scale while running.
    float gameSpeed = 1;
    int levelUpEveryScore = 500;
    int increaseCount = 0;
    float levelUpSpeedIncrease = 0.1f;
    std::vector<std::string> levelUpMessages;
    /// Speed-up message; its child "Base/Text" holds the text.
    engine::Ref<engine::GameObject> messageObject;
    engine::Ref<engine::GameObject> gameCanvas;
    engine::Ref<engine::GameObject> pauseCanvas;
    /// Result panels, each with children "Base/TextScore" and "Base/TextHighScore".
    engine::Ref<engine::GameObject> gameOverCanvas;
    engine::Ref<engine::GameObject> victoryCanvas;
    bool isGameOver = false;
    std::string mainMenuLevelName = "MainMenu";
    engine::AudioClipPtr soundLevelUp, soundGameOver, soundVictory;
    std::string soundSourceTag = "GameController";
    std::string confirmButton = "Submit";
    std::string pauseButton = "Cancel";
    bool isPaused = false;
    /// The five models of the player car; exactly one is shown.
    std::vector<engine::Ref<engine::GameObject>> carObjects;
    engine::Ref<engine::ParticleSystem> upgradeParticles;
    /// Camera background and fog colour, one per car model.
    std::vector<engine::Color> BgColors;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void ChangeScore(int changeValue);
    void TurnPlayer();
    void Pause();
    void Unpause();
    void Restart();
    void MainMenu();
    void LevelUp();
    void GameOver(float delay);
    void Victory();
    void SetPlayer(int playerNumber);
    void createSection(int sectionCount);

    /// The app went to the background (1) or came back (0): a running game opens its pause panel
    /// and stays paused until the player resumes.
    void OnApplicationPause(float paused);

    const engine::NamedOps* Operations() const override;

    /// The car in use (entry currentPlayer of playerObjects), or null once it is gone.
    engine::GameObject* CurrentCar() const;

private:
    void ChangeScoreByName(float value) { ChangeScore(static_cast<int>(value)); }
    void LayTurn(engine::GameObject& last);
    void LayStraight(engine::GameObject& last);
    void Decorate(const engine::GameObject& piece);
    void SwapCar();
    void LevelUpEffect();
    void EndRun(engine::GameObject* panel, const char* eventPrefix, const engine::AudioClipPtr& sound);
    engine::Routine GameOverAfter(float delay);
    int ModeSelect() const;

    bool paid_ = false;
};

}  // namespace velmorin
