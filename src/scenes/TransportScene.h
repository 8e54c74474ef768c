#pragma once
// The car transport scene "PoliceCarTransportGameplay": every level of data/levels/transport.json
// built at once (one level object, one vehicle and one truck per level index, all switched off
// until the level controller picks the stored level), the shared airport and offroad scenery, the
// vehicle camera and driving controls, the on-foot character with its gun, and the HUD.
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
