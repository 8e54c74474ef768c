#pragma once
#include "platform/engine/Engine.h"

namespace velmorin {

/// The start-up scene at build index 4, which the first screen loads by index.
inline constexpr const char* kStartupSceneName = "GameStart";

/// Registers every scene of the game in build order, and the level templates.
void RegisterScenes(engine::Engine& engine);

/// The engine settings of the game for a user data folder (store seeding, file names).
engine::EngineConfig GameConfig(const std::filesystem::path& userDataDir);

}  // namespace velmorin
