#pragma once
#include "platform/engine/Engine.h"

namespace velmorin {

/// The outfit screen with the police car's paint colours: scene "Player_selection".
void BuildPlayerSelectionScene(engine::Engine& engine);

/// The shared paint material of the police car (the transport scene draws the car with it).
inline constexpr const char* kPoliceCarPaint = "PoliceCarPaint";

}  // namespace velmorin
