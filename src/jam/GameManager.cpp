/*
 * Runs the jam's levels inside one scene. GenerateLevels rebuilds the stage from stored progress,
 * Activate then lets the cars and the swipe input go, and the button handlers combine the two with
 * screen changes. Progress lives in two stored keys: kLevelKey picks the template and wraps, while
 * kLevelNoKey just counts up and feeds the label. A handler that moves progress has to do so
 * before GenerateLevels, which reads both keys.
 */
#include "jam/GameManager.h"

#include "jam/LevelManager.h"
#include "jam/PlayerMovement.h"
#include "jam/UIManagerjam.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"

namespace velmorin {

void GameManager::Awake() {
    // A second manager removes its own object and returns before touching `instance`, so Get()
    // keeps giving the first one.
    if (Get() && Get() != this) {
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    instance = engine::Ref<GameManager>(*this);
}

void GameManager::Start() {
    // UIManagerjam registers itself in its own Awake, so the lookup waits for Start. It comes
    // before GenerateLevels, which needs it to write the level label.
    uIManager = engine::Ref<UIManagerjam>(UIManagerjam::Get());
    if (SoundsManager* sm = SoundsManager::Get()) sm->PlayMusic_Game(0);
    GenerateLevels();
    InvokeRepeating(&GameManager::RotateShine, 0.1f, 0.01f);
}

void GameManager::OnDisable() {
    CancelInvoke();
    StopAllRoutines();
    tween::PauseAll();
}

void GameManager::RotateShine() {
    if (engine::GameObject* shine = shineImg.Get()) shine->transform().Rotate(engine::Vec3(0.f, 0.f, -0.3f));
}

void GameManager::Click() {
    if (engine::AudioSource* s = btnSoundFx.Get()) s->Play();
}

void GameManager::GenerateLevels() {
    int index = Constants::Getprefs(kLevelKey);
    // Templates cover indexes 0 to totalLevels - 1, so an index equal to totalLevels means the
    // last one was just passed. With totalLevels 10 and nextLevel 3, leaving index 9 stores 10,
    // which becomes 3 here and loads "Level 4".
    if (index == totalLevels) {
        Constants::SetPref(kLevelKey, nextLevel);
        index = nextLevel;
    } else if (index < 0 || index > totalLevels) {
        // A stored index with no template would leave an empty lot that can never be won.
        engine::LogWarning("GameManager: level index " + std::to_string(index) + " has no template; playing " +
                           std::to_string(nextLevel + 1));
        Constants::SetPref(kLevelKey, nextLevel);
        index = nextLevel;
    }
    // The loop clears every object with the holder's name. It relies on immediate destruction:
    // with a deferred one, Find would return the same object again and the loop would not end.
    engine::Engine& e = gameObject().engine();
    while (engine::GameObject* old = e.Find(HolderName)) e.DestroyImmediate(old);
    engine::GameObject& holder = e.CreateObject(HolderName, &gameObject());
    StageHolder = engine::Ref<engine::GameObject>(holder);
    // Template names count from 1, so index 0 loads "Level 1".
    level = engine::Ref<engine::GameObject>(
        e.scenes().Instantiate(kTemplatePrefix + std::to_string(index + 1), &holder));
    if (UIManagerjam* ui = uIManager.Get())
        if (engine::ui::Text* t = ui->LevelText.Get())
            t->text = "LEVEL " + std::to_string(Constants::Getprefs(kLevelNoKey) + 1);
    // Swipes are measured through this camera; without it WorldPoint returns zero, which
    // PlayerMovement reads as "no point yet".
    if (PlayerMovement* pm = PlayerMovement::Get())
        if (engine::Camera* cam = engine::Camera::main()) pm->cam = engine::Ref<engine::GameObject>(cam->gameObject());
    if (engine::GameObject* hint = tutorial.Get()) hint->SetActive(true);
}

void GameManager::Activate() {
    Click();
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowInGameScreen();
    if (engine::GameObject* lv = level.Get())
        if (LevelManager* lm = lv->GetComponent<LevelManager>()) lm->Enablecars();
    if (PlayerMovement* pm = PlayerMovement::Get()) pm->play = true;
}

// The level index may step one past the last template here; GenerateLevels does the wrapping when
// it next runs.
void GameManager::AddPlayerPrefValue() {
    Constants::SetPref(kLevelKey, Constants::Getprefs(kLevelKey) + 1);
    Constants::SetPref(kLevelNoKey, Constants::Getprefs(kLevelNoKey) + 1);
}

void GameManager::NextLevel() {
    AddPlayerPrefValue();
    Click();
    if (UIManagerjam* ui = uIManager.Get()) ui->SetFalsePanel();
    GenerateLevels();
    Activate();
}

// Advances like NextLevel, but stops at the start screen instead of calling Activate, so the new
// cars wait.
void GameManager::SkipLevel() {
    Click();
    AddPlayerPrefValue();
    if (UIManagerjam* ui = uIManager.Get()) ui->SetFalsePanel();
    GenerateLevels();
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowStartScreen();
}

// Progress stays as it is, so the same template is built again. The time scale goes back to 1
// because PauseGame may have left it at 0.
void GameManager::RestartGame() {
    engine::GameTime().SetTimeScale(1.f);
    Click();
    if (UIManagerjam* ui = uIManager.Get()) ui->SetFalsePanel();
    GenerateLevels();
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowStartScreen();
}

void GameManager::HomeMode() { RestartGame(); }

// Rebuilds the same level as RestartGame does, but goes straight into play.
void GameManager::Reset() {
    engine::GameTime().SetTimeScale(1.f);
    Click();
    if (UIManagerjam* ui = uIManager.Get()) ui->SetFalsePanel();
    GenerateLevels();
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowInGameScreen();
    Activate();
}

void GameManager::PauseGame() {
    Click();
    engine::GameTime().SetTimeScale(0.f);
    if (PlayerMovement* pm = PlayerMovement::Get()) pm->play = false;
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowPauseScreen();
}

void GameManager::ResumeGame() {
    engine::GameTime().SetTimeScale(1.f);
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowInGameScreen();
    Click();
    if (PlayerMovement* pm = PlayerMovement::Get()) pm->play = true;
}

void GameManager::Home() {
    engine::GameTime().SetTimeScale(1.f);
    Click();
    engine::Device::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    gameObject().engine().scenes().LoadScene("SelectionVelmorin");
}

void GameManager::GameOver() {
    if (PlayerMovement* pm = PlayerMovement::Get()) pm->play = false;
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowFailedPanel();
}

// Progress moves on only in NextLevel or SkipLevel, so the event carries the number of the level
// just won, counted from 0: the level labelled 5 is logged as 4.
void GameManager::LevelComplete() {
    if (UIManagerjam* ui = uIManager.Get()) ui->ShowWinPanel();
    analytics::LogEvent("Success_Mode_" + std::to_string(Constants::Getprefs("Mode_Select")) + "_Level_" +
                        std::to_string(Constants::Getprefs(kLevelNoKey)));
}

void GameManager::RateUs() { Click(); }

void GameManager::Quit() {
    Click();
    engine::Device::Quit();
}

void GameManager::StartGame() { GenerateLevels(); }

}  // namespace velmorin
