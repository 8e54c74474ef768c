#pragma once
// The car transport scene "PoliceCarTransportGameplay": every level of data/levels/transport.json
// built at once (one level object, one vehicle and one truck per level index, all switched off
// until the level controller picks the stored level), the shared airport and offroad scenery, the
// vehicle camera and driving controls, the on-foot character with its gun, and the HUD.
#include <string_view>

#include "platform/engine/Engine.h"

namespace velmorin {

inline constexpr std::string_view kTransportSceneName = "PoliceCarTransportGameplay";

/// Builds the scene into the running engine.
void BuildTransportScene(engine::Engine& e);

}  // namespace velmorin
