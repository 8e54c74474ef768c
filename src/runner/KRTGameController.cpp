/*
 * Directs one run of the road game: it lays road ahead of the car, keeps score, raises the speed
 * and pays out at the end. Start prepares the pickup list and the chosen car before the first road
 * is laid; later LateUpdate adds a section whenever the car nears the newest piece. Points enter
 * through ChangeScore, which can lead to a model swap, a level up or Victory. Victory and GameOver
 * meet in EndRun, which pays once. isPaused and isGameOver decide what the buttons do, and
 * gameSpeed holds the time scale to return to after a pause.
 */
#include "runner/KRTGameController.h"

#include "runner/KRTLoadLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "runner/KRTPlayer.h"
#include "runner/RunnerShared.h"
#include "state/Constants.h"

namespace velmorin {

namespace {

using engine::GameObject;
using engine::Vec3;

// Car swaps by score band [from, from + 99]: which model must be shown for the row to apply, which
// one replaces it, and the colour of the sky and fog. The last row keeps model 4 and only brings the
// first colour back.
struct SwapRow {
    int bandStart;
    int fromModel;
    int toModel;
    int color;
};
// The rows form a chain, since each needs the model that an earlier one brought in: at 500 to 599
// points model 0 gives way to model 1, which is what the row at 1000 looks for.
constexpr std::array<SwapRow, 10> kSwaps{{
    {500, 0, 1, 1}, {1000, 1, 2, 2}, {1500, 2, 3, 3}, {2500, 3, 4, 4}, {3500, 4, 0, 0},
    {4500, 0, 1, 1}, {5500, 1, 2, 2}, {6500, 2, 3, 3}, {7500, 3, 4, 4}, {8500, 4, 4, 0},
}};

// Replaces the yaw and keeps the other two angles, so a template's own tilt survives.
engine::Quat WithYaw(const engine::Quat& rotation, float yaw) {
    Vec3 e = engine::ToEulerDegrees(rotation);
    e.y = yaw;
    return engine::EulerDegrees(e);
}

// An empty button name means that the action has no button.
bool Pressed(const std::string& button) {
    return !button.empty() && engine::Input::Get().GetButtonDown(button);
}

}  // namespace

// Lets other objects call these methods by name, as a road block does with "ChangeScore". The
// table is built once, on the first call, and shared by all controllers.
const engine::NamedOps* KRTGameController::Operations() const {
    static const engine::NamedOps ops = engine::NamedOps::Of<KRTGameController>({
        {"ChangeScore", &KRTGameController::ChangeScoreByName},
        {"GameOver", &KRTGameController::GameOver},
        {"Victory", &KRTGameController::Victory},
        {"TurnPlayer", &KRTGameController::TurnPlayer},
        {"Pause", &KRTGameController::Pause},
        {"Unpause", &KRTGameController::Unpause},
        {"LevelUp", &KRTGameController::LevelUp},
        {"OnApplicationPause", &KRTGameController::OnApplicationPause},
    });
    return &ops;
}

void KRTGameController::Awake() {
    // Shown just until Start hides it again.
    runner::SetShown(pauseCanvas.Get(), true);
}

void KRTGameController::Start() {
    Constants::SetPref("Current", 0);
    // Adding nothing still writes the starting score to the text and runs the usual score checks.
    ChangeScore(0);
    runner::SetShown(gameOverCanvas.Get(), false);
    runner::SetShown(victoryCanvas.Get(), false);
    runner::SetShown(pauseCanvas.Get(), false);
    highScore = engine::Engine::Current().store().GetInt("CarZigZagHighScore", 0);

    itemDropList.clear();
    // Each template is entered dropChance times, so a uniform pick becomes a weighted one: chances
    // of 3 and 1 give four entries and odds of 3 in 4 for the first. A chance of 0 leaves the item
    // out.
    for (const ItemDrop& drop : itemDrops)
        for (int i = 0; i < drop.dropChance; ++i) itemDropList.push_back(drop.droppedObject);

    const int stored = engine::Engine::Current().store().GetInt("CurrentPlayer", currentPlayer);
    if (stored >= 0 && stored < static_cast<int>(playerObjects.size()))
        currentPlayer = stored;
    else
        engine::LogWarning("KRTGameController: stored car " + std::to_string(stored) + " of \"CurrentPlayer\" is not one of the " +
                           std::to_string(playerObjects.size()) + " cars; using car " + std::to_string(currentPlayer));
    SetPlayer(currentPlayer);
    if (GameObject* car = CurrentCar()) playerPos = car->transform().position();
    if (!cameraObject) cameraObject = engine::Engine::Current().FindWithTag("MainCamera");
    // Must follow the filling of itemDropList, from which the straight pieces draw their pickups.
    createSection(precreateRoads);
    LevelUpEffect();
}

GameObject* KRTGameController::CurrentCar() const {
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(playerObjects.size())) return nullptr;
    return playerObjects[static_cast<size_t>(currentPlayer)].Get();
}

void KRTGameController::Update() {
    if (isGameOver) {
        if (Pressed(confirmButton))
            Restart();
        else if (Pressed(pauseButton))
            MainMenu();
    } else if (isPaused) {
        // Being a separate branch, this keeps one press of the pause button from ending a pause
        // and starting a new one in the same frame.
        if (Pressed(pauseButton) || Pressed(confirmButton)) Unpause();
    } else {
        if (Pressed(turnButton)) TurnPlayer();
        if (Pressed(pauseButton)) Pause();
    }

    GameObject* rig = cameraObject.Get();
    GameObject* ground = groundObject.Get();
    if (rig && ground) {
        const Vec3 at = rig->transform().position();
        Vec3 g = ground->transform().position();
        // The ground travels with the camera in x and z and keeps its own height, so a finite
        // plane is enough for any length of road.
        ground->transform().SetPosition({at.x, g.y, at.z});
        playerPos = at;
        // The texture is shifted by -0.4 times the position to go with the moving plane: at x = 10
        // the offset is -4.
        if (auto* r = ground->GetComponent<engine::Renderer>())
            if (auto m = r->material()) m->SetMainTextureOffset({playerPos.x * -0.4f, playerPos.z * -0.4f});
    }
}

void KRTGameController::LateUpdate() {
    GameObject* car = CurrentCar();
    if (!car) return;
    const Vec3 at = car->transform().position();
    // nextRoadSection is the newest piece laid. Once the car is less than 20 units from it, one
    // more section goes on the end.
    if (GameObject* last = nextRoadSection.Get(); last && glm::distance(at, last->transform().position()) < 20.f)
        createSection(1);
    if (GameObject* rig = cameraObject.Get()) {
        const Vec3 r = rig->transform().position();
        // The camera follows across the ground but keeps its height, so bumps of the car do not
        // move it up and down.
        rig->transform().SetPosition({at.x, r.y, at.z});
    }
}

void KRTGameController::createSection(int sectionCount) {
    for (int s = 0; s < sectionCount; ++s) {
        // Read afresh in each round, because laying a section moves nextRoadSection on to the new
        // end.
        GameObject* last = nextRoadSection.Get();
        if (!last) {
            engine::LogWarning("KRTGameController: no road piece to lay the next section from");
            return;
        }
        // Turns and straights alternate, beginning with whatever previousWasATurn allows. With no
        // turn template the road is made of straights alone.
        if (!previousWasATurn && !roadTurn.empty())
            LayTurn(*last);
        else if (!roadStraight.empty())
            LayStraight(*last);
    }
}

// Places the corner one road size further along the current heading, then flips the heading for
// the straight that follows. Heading 0 runs along +z and 90 along +x.
void KRTGameController::LayTurn(GameObject& last) {
    const float size = static_cast<float>(defaultRoadSize);
    const Vec3 from = last.transform().position();
    GameObject* piece = engine::Engine::Current().scenes().Instantiate(roadTurn);
    // Nothing has changed yet at this point, so the next call can try the same turn again.
    if (!piece) return;
    if (roadDirection == 90.f) {
        piece->transform().SetPosition(from + Vec3(size, 0, 0));
        // The template as made serves the corner from 0 to 90; the corner back to 0 needs it at a
        // yaw of 180.
        piece->transform().SetRotation(WithYaw(piece->transform().rotation(), 180.f));
        roadDirection = 0;
    } else {
        piece->transform().SetPosition(from + Vec3(0, 0, size));
        roadDirection = 90;
    }
    nextRoadSection = piece;
    previousWasATurn = true;
}

void KRTGameController::LayStraight(GameObject& first) {
    const float size = static_cast<float>(defaultRoadSize);
    const float pick = engine::Device::Range(roadSectionLength.x, roadSectionLength.y);
    // A pick of 2.5 gives 2 pieces and 3.5 gives 4.
    const int n = static_cast<int>(std::nearbyint(pick));  // halves go to the even neighbour
    GameObject* last = &first;
    for (int i = 0; i < n; ++i) {
        GameObject* piece = engine::Engine::Current().scenes().Instantiate(roadStraight);
        if (!piece) return;
        const Vec3 from = last->transform().position();
        if (roadDirection == 0.f) {
            piece->transform().SetPosition(from + Vec3(0, 0, size));
        } else {
            piece->transform().SetPosition(from + Vec3(size, 0, 0));
            piece->transform().SetRotation(WithYaw(piece->transform().rotation(), 90.f));
        }
        // Updated for every piece, so that nextRoadSection names the true end of the road even if
        // a later piece cannot be made.
        nextRoadSection = piece;
        last = piece;
        if (!itemDropList.empty()) {
            // The upper end has to be exclusive here, as the result is used directly as an index.
            const int r = engine::Device::Range(0, static_cast<int>(itemDropList.size()));
            runner::Spawn(itemDropList[static_cast<size_t>(r)], piece->transform().position(),
                          piece->transform().rotation());
        }
        // The first and last pieces, next to the corners, get no scenery: of five pieces the
        // middle three are decorated, and of two none.
        if (i > 0 && i < n - 1) Decorate(*piece);
    }
    previousWasATurn = false;
}

void KRTGameController::Decorate(const GameObject& piece) {
    if (groundDetails.empty()) return;
    const int r = engine::Device::Range(0, static_cast<int>(groundDetails.size()));
    GameObject* detail = engine::Engine::Current().scenes().Instantiate(groundDetails[static_cast<size_t>(r)]);
    if (!detail) return;
    const Vec3 at = piece.transform().position();
    const float groundY = groundObject ? groundObject->transform().position().y : 0.f;
    detail->transform().SetPosition({at.x, at.y + groundY, at.z});
    float m = static_cast<float>(defaultRoadSize);
    // Adding the detail's width to the road size keeps wide scenery off the road. With a road size
    // of 10, a width of 4 and a detailsOffset of 6, the distance falls between 14 and 20.
    if (auto* mesh = detail->GetComponentInChildren<engine::Renderer>(true)) m += mesh->bounds().size().x;
    const Vec3 right = piece.transform().right();
    // The side depends on the heading: along the piece's right at 90, against it at 0.
    if (roadDirection == 90.f)
        detail->transform().Translate(right * engine::Device::Range(m, m + detailsOffset), true);
    else if (roadDirection == 0.f)
        detail->transform().Translate(right * engine::Device::Range(-m - detailsOffset, -m), true);
    // A random yaw makes copies of one template look less alike.
    detail->transform().Rotate({0.f, static_cast<float>(engine::Device::Range(0, 360)), 0.f}, true);
}

void KRTGameController::TurnPlayer() {
    GameObject* car = CurrentCar();
    if (isPaused || !car) return;
    // A car that has not been started takes no turns: the press that starts a run is not a turn.
    if (auto* player = car->GetComponent<KRTPlayer>(); player && !player->isPlay) return;
    if (!turnDirections.empty()) {
        // The index moves before it is read and wraps at the end: with three directions, 2 is
        // followed by 0.
        turnDirectionIndex = (turnDirectionIndex + 1) % static_cast<int>(turnDirections.size());
        turnDirection = turnDirections[static_cast<size_t>(turnDirectionIndex)];
    } else {
        // Without a list, each turn switches between the two road headings.
        turnDirection = turnDirection == 0.f ? 90.f : 0.f;
    }
    engine::SendByName(*car, "SetTurn", turnDirection);
}

void KRTGameController::ChangeScore(int changeValue) {
    score += changeValue;
    if (GameObject* t = scoreText.Get()) {
        runner::SetText(t, std::to_string(score) + scoreTextSuffix);
        if (auto* anim = t->GetComponent<engine::Animation>()) anim->Play();
    }
    // Progress to the next level is counted apart from the score, and a loss of points lowers
    // both.
    increaseCount += changeValue;
    SwapCar();
    // A scoreToWin of 0 or less switches winning off. A win returns early, so it does not also
    // level up.
    if (scoreToWin > 0 && score >= scoreToWin) {
        Victory();
        return;
    }
    if (increaseCount >= levelUpEveryScore) {
        // Subtracting instead of zeroing carries the surplus over: with a level every 1000,
        // reaching 1050 leaves 50. One call gives at most one level, and what remains counts at
        // the next change.
        increaseCount -= levelUpEveryScore;
        LevelUp();
    }
}

void KRTGameController::SwapCar() {
    // The table refers to models 0 to 4, so fewer than five entries would be indexed out of range.
    if (carObjects.size() < 5) return;
    for (const SwapRow& row : kSwaps) {
        if (score < row.bandStart || score > row.bandStart + 99) continue;
        GameObject* from = carObjects[static_cast<size_t>(row.fromModel)].Get();
        GameObject* to = carObjects[static_cast<size_t>(row.toModel)].Get();
        // Once a row has hidden its model, further points in the same band no longer match it.
        if (!from || !from->activeSelf()) continue;
        // A missing colour skips the recolouring, but the model swap still goes ahead.
        if (static_cast<size_t>(row.color) < BgColors.size()) {
            const engine::Color c = BgColors[static_cast<size_t>(row.color)];
            if (GameObject* cam = engine::Engine::Current().FindWithTag("MainCamera"))
                if (auto* camera = cam->GetComponent<engine::Camera>()) camera->backgroundColor = c;
            engine::RenderSettings::Get().fogColor = c;
        }
        if (upgradeParticles) upgradeParticles->Play();
        // Hide first, then show: in the last row both are the same object, which would end up
        // hidden the other way round.
        from->SetActive(false);
        if (to) to->SetActive(true);
        Constants::SetPref("Current", row.toModel);
        if (!playerObjects.empty())
            if (GameObject* first = playerObjects[0].Get())
                if (auto* player = first->GetComponent<KRTPlayer>()) player->speed += 1.f;
        return;
    }
}

void KRTGameController::LevelUp() {
    gameSpeed += levelUpSpeedIncrease;
    // The speed-up works through the time scale, so everything that runs on scaled time gets
    // faster together.
    engine::Engine::Current().time().SetTimeScale(gameSpeed);
    LevelUpEffect();
}

// Also run by Start, so a run opens with a message and the sound. The sound does not depend on the
// message object.
void KRTGameController::LevelUpEffect() {
    if (GameObject* message = messageObject.Get()) {
        if (auto* anim = message->GetComponent<engine::Animation>()) anim->Play();
        if (!levelUpMessages.empty()) {
            const int r = engine::Device::Range(0, static_cast<int>(levelUpMessages.size()));
            runner::SetText(message, levelUpMessages[static_cast<size_t>(r)], "Base/Text");
        }
    }
    runner::PlayOnTagged(soundSourceTag, soundLevelUp);
}

void KRTGameController::Victory() {
    isGameOver = true;
    if (GameObject* car = CurrentCar()) engine::SendByName(*car, "Victory");
    EndRun(victoryCanvas.Get(), "Success_Mode_", soundVictory);
}

// The ending waits in a routine. Until the delay is over isGameOver stays false, and points gained
// meanwhile still count, because EndRun reads the score afterwards.
void KRTGameController::GameOver(float delay) {
    StartRoutine(GameOverAfter(delay));
}

engine::Routine KRTGameController::GameOverAfter(float delay) {
    co_await engine::WaitSeconds(delay);
    isGameOver = true;
    EndRun(gameOverCanvas.Get(), "Failed_Mode_", soundGameOver);
}

void KRTGameController::EndRun(GameObject* panel, const char* eventPrefix, const engine::AudioClipPtr& sound) {
    // One payout per run, however many kill zones the car touched on its way out.
    if (paid_) return;
    paid_ = true;
    engine::Engine& e = engine::Engine::Current();
    if (GameObject* p = pauseCanvas.Get()) e.Destroy(p);
    if (GameObject* g = gameCanvas.Get()) e.Destroy(g);
    // A balance near the top of the store's range stays at the top rather than wrapping round.
    const int64_t paid = static_cast<int64_t>(Constants::Getprefs(moneyPreferenceKey)) + score;
    // For example, a balance of 2147483600 plus 100 points is stored as 2147483647.
    Constants::SetPref(moneyPreferenceKey, static_cast<int>(std::min<int64_t>(paid, std::numeric_limits<int32_t>::max())));
    // The payout is already stored here. Without a panel the high score and the analytics event
    // are skipped.
    if (panel) {
        panel->SetActive(true);
        runner::SetText(panel, "SCORE " + std::to_string(score), "Base/TextScore");
        if (score > highScore) {
            highScore = score;
            Constants::SetPref("CarZigZagHighScore", highScore);
        }
        runner::SetText(panel, "HIGH SCORE " + std::to_string(highScore), "Base/TextHighScore");
        analytics::LogEvent(eventPrefix + std::to_string(ModeSelect()));
    }
    runner::PlayOnTagged(soundSourceTag, sound);
}

void KRTGameController::Pause() {
    if (KRTLoadLevel::LoadPending()) return;  // the screen is already on its way out
    isPaused = true;
    engine::Engine::Current().time().SetTimeScale(0);
    runner::SetShown(pauseCanvas.Get(), true);
    runner::SetShown(gameCanvas.Get(), false);
}

void KRTGameController::OnApplicationPause(float paused) {
    // By-name calls carry a float, so 0.5 splits it into yes and no. A low value does nothing:
    // returning to the game leaves it paused until the player resumes.
    if (paused >= 0.5f && !isGameOver && !isPaused) Pause();
}

void KRTGameController::Unpause() {
    isPaused = false;
    // Goes back to gameSpeed instead of 1, which keeps the speed gained from level ups.
    engine::Engine::Current().time().SetTimeScale(gameSpeed);
    runner::SetShown(pauseCanvas.Get(), false);
    runner::SetShown(gameCanvas.Get(), true);
}

// Both loads put the time scale back to 1, so the next scene does not run at the run's speed (or
// stand still after a pause).
void KRTGameController::Restart() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    // The result panel's button and the confirm key can both ask in one frame: one restart.
    if (scenes.loadPending()) return;
    // Set after the check above, so a refused request leaves the time scale alone.
    engine::Engine::Current().time().SetTimeScale(1);
    scenes.LoadScene(scenes.activeSceneName());
    analytics::LogEvent("Restart_Mode_" + std::to_string(ModeSelect()));
}

void KRTGameController::MainMenu() {
    engine::Engine::Current().time().SetTimeScale(1);
    engine::Engine::Current().scenes().LoadScene(mainMenuLevelName);
}

void KRTGameController::SetPlayer(int playerNumber) {
    // At most one car is active afterwards; a number outside the list hides them all.
    for (size_t i = 0; i < playerObjects.size(); ++i)
        if (GameObject* p = playerObjects[i].Get()) p->SetActive(static_cast<int>(i) == playerNumber);
}

// Read from the store on each call and added to event names, so mode 2 reports "Restart_Mode_2".
int KRTGameController::ModeSelect() const { return Constants::Getprefs("Mode_Select"); }

}  // namespace velmorin
