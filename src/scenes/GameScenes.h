#pragma once
#include "platform/engine/Engine.h"

namespace velmorin {

/// Registers every scene of the game in build order, and the level templates.
void RegisterScenes(engine::Engine& engine);

/// The engine settings of the game for a user data folder (store seeding, file names).
engine::EngineConfig GameConfig(const std::filesystem::path& userDataDir);

}  // namespace velmorin
