#include "scenes/GameScenes.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/SoundSynth.h"
#include "scenes/FirstScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OffroadScene.h"
#include "scenes/ParkingJamScene.h"
#include "scenes/ParkingTaxiScene.h"
#include "scenes/PlayerSelectionScene.h"
#include "scenes/RunnerScene.h"
#include "scenes/SelectionScene.h"
#include "scenes/StartupScene.h"
#include "scenes/SystemNoticeObject.h"
#include "scenes/TransportScene.h"
#include "state/GameKeys.h"
#include "state/InitialContents.h"

namespace velmorin {

void RegisterScenes(engine::Engine& engine) {
    // The game's generated sounds, looked up by name when the scenes are built.
    engine::RegisterGeneratedClips(engine.GetSystem<engine::Audio>());
    auto& scenes = engine.scenes();
    // Build order: the first screen loads build index 4, the start-up scene, which leads to the menu.
    scenes.Register(kFirstSceneName, BuildFirstScene);            // 0
    scenes.Register("MainMenuVelmorin", BuildMainMenuScene);      // 1
    scenes.Register("SelectionVelmorin", BuildSelectionScene);    // 2
    scenes.Register("Player_selection", BuildPlayerSelectionScene);  // 3
    scenes.Register(kStartupSceneName, BuildStartupScene);        // 4
    scenes.Register(std::string(kTransportSceneName), BuildTransportScene);  // 5
    scenes.Register(std::string(kRunnerSceneName), BuildRunnerScene);        // 6
    scenes.Register(kJamSceneName, BuildParkingJamScene);                    // 7
    scenes.Register(std::string(kOffroadSceneName), BuildOffroadScene);      // 8
    scenes.Register(kParkingTaxiSceneName, BuildParkingTaxiScene);           // 9
    // The game's notices about itself (saves, addresses) ride along with whichever scene comes first.
    scenes.sceneLoaded.push_back([&engine](const std::string&) { EnsureSystemNotice(engine); });
}

engine::EngineConfig GameConfig(const std::filesystem::path& userDataDir) {
    engine::EngineConfig cfg;
    cfg.userDataDir = userDataDir;
    cfg.seedFreshStore = [](engine::PrefStore& store) { SeedFreshInstall(store); };
    cfg.isGameKey = IsGameKey;
    return cfg;
}

}  // namespace velmorin
