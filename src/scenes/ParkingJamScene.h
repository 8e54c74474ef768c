#pragma once
#include "jam/JamLevels.h"
#include "platform/engine/Engine.h"

namespace velmorin {

inline constexpr const char* kJamSceneName = "ParkingJam";

/// The parking-jam scene: camera over the lot, screens, the level manager and swipe input; the
/// level templates "ParkingJamLevels/Level 1".. are registered from the level table.
void BuildParkingJamScene(engine::Engine& e);
/// Registers one level template per row of the table (also done by BuildParkingJamScene).
void RegisterJamTemplates(engine::Engine& e);
void RegisterJamTemplates(engine::Engine& e, const jam::JamTable& table);

}  // namespace velmorin
