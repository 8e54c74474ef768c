#pragma once
#include "platform/engine/Engine.h"

namespace velmorin {

/// The mode cards and the two level lists: scene "SelectionVelmorin".
void BuildSelectionScene(engine::Engine& engine);

/// Name of the parking-jam scene that the mode screen's jam route loads.
inline constexpr const char* kParkingJamScene = "ParkingJam";

}  // namespace velmorin
