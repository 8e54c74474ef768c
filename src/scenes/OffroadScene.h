#pragma once
// The offroad scene "Offroad_GamePlay": the 4x4 on the played level's start marker, the chase and
// turning cameras, the driving controls, the HUD, the level controller with its countdown, the
// environment look chosen on the mode card (materialinv), and the level templates
// "OffRoadLevels/Level1".."Level20" built from data/levels/offroad.json; the controller builds only
// the played one, under "Levels".
#include <string_view>

#include "platform/engine/Engine.h"
#include "scenes/OffroadLevels.h"

namespace velmorin {

inline constexpr std::string_view kOffroadSceneName = "Offroad_GamePlay";

void BuildOffroadScene(engine::Engine& e);
void BuildOffroadSceneFrom(engine::Engine& e, const OffroadTable& table);
/// Registers one level template per row of the table (BuildOffroadSceneFrom does it too).
void RegisterOffroadTemplates(engine::Engine& e, const OffroadTable& table);

}  // namespace velmorin
