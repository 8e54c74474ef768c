#pragma once
// The car transport scene "PoliceCarTransportGameplay": the played level of
// data/levels/transport.json (its level object, vehicle and truck, switched on by the level
// controller; the other levels keep an empty place in the controller's lists and are built when
// the scene is loaded for them), the shared airport and offroad scenery, the vehicle camera and
// driving controls, the on-foot character with its gun, and the HUD.
#include <string_view>

#include "platform/engine/Engine.h"
#include "scenes/TransportLevels.h"

namespace velmorin {

inline constexpr std::string_view kTransportSceneName = "PoliceCarTransportGameplay";

/// Builds the scene into the running engine from data/levels/transport.json.
void BuildTransportScene(engine::Engine& e);
/// Builds the scene from a given table (the played level is the stored one, kept inside the table).
void BuildTransportSceneFrom(engine::Engine& e, const TransportTable& table);

}  // namespace velmorin
