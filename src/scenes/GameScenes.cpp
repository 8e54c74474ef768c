#include "scenes/GameScenes.h"

#include "state/InitialContents.h"

namespace velmorin {

void RegisterScenes(engine::Engine& /*engine*/) {
    // Scenes are added here in build order as the game's modes and screens are built.
}

engine::EngineConfig GameConfig(const std::filesystem::path& userDataDir) {
    engine::EngineConfig cfg;
    cfg.userDataDir = userDataDir;
    cfg.seedFreshStore = [](engine::PrefStore& store) { SeedFreshInstall(store); };
    return cfg;
}

}  // namespace velmorin
